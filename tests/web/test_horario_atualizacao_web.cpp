// The hours and days the checkout looks for web updates.
#include "util/horario_atualizacao_web.h"

#include <gtest/gtest.h>

// Both periods are half-open, checked one second either side of each edge: 08:30:00 opens and
// 11:30:00 closes, 14:00:00 opens and 17:30:00 closes, and 12:00 falls in the gap.
TEST(HorarioAtualizacaoWeb, WeekdaysOutsideHolidaysInTheTwoPeriods)
{
    struct Caso {
        QDate dia;
        QTime hora;
        bool aberta;
    };
    const QDate segunda(2024, 1, 15);
    // Saturday and Sunday are closed at 10:00. The other weekday cases expected closed fall inside
    // a period, so the function must close them by date alone.
    const Caso casos[] = {
        {segunda, QTime(8, 29, 59), false},
        {segunda, QTime(8, 30, 0), true},
        {segunda, QTime(11, 29, 59), true},
        {segunda, QTime(11, 30, 0), false},
        {segunda, QTime(12, 0, 0), false},
        {segunda, QTime(13, 59, 59), false},
        {segunda, QTime(14, 0, 0), true},
        {segunda, QTime(17, 29, 59), true},
        {segunda, QTime(17, 30, 0), false},
        {QDate(2024, 1, 13), QTime(10, 0, 0), false},  // Saturday
        {QDate(2024, 1, 14), QTime(10, 0, 0), false},  // Sunday
        {QDate(2024, 9, 20), QTime(10, 0, 0), false},  // a Friday, holiday
        {QDate(2024, 2, 28), QTime(15, 0, 0), false},
        {QDate(2023, 12, 25), QTime(9, 0, 0), false},  // a Monday
        {QDate(2024, 11, 15), QTime(9, 0, 0), false},
        {QDate(2024, 1, 2), QTime(9, 0, 0), true},
        {QDate(2024, 9, 19), QTime(16, 0, 0), true},
    };
    // The failure message prints the ISO date and the time, so the failing row can be found in the
    // table.
    for (const Caso& c : casos)
        EXPECT_EQ(eDia_que_pode_coletar_atualizacao(QDateTime(c.dia, c.hora)), c.aberta)
            << c.dia.toString(Qt::ISODate).toStdString() << " " << c.hora.toString().toStdString();
}
