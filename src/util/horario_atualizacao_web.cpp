/*
 * Decides whether update collection may run. It is never allowed on a weekday abbreviated "SAB" or
 * "DOM" or on a day and month listed in the table. Otherwise it is allowed only inside two daily
 * windows, compared as seconds since midnight. The overload without arguments uses the program
 * clock.
 */
#include "util/horario_atualizacao_web.h"

#include "base/datas.h"
#include "base/relogio.h"

namespace {

bool Feriado(const QDate& dia)
{
    struct DiaMes {
        int dia, mes;
    };
    // Pairs of day and month, matched in every year.
    static constexpr DiaMes feriados[] = {{1, 1},  {28, 2},  {21, 4},  {24, 6},  {7, 9},  {20, 9}, {12, 10},
                                          {2, 11}, {15, 11}, {8, 12}, {24, 12}, {25, 12}, {31, 12}};
    for (const DiaMes& f : feriados)
        if (dia.day() == f.dia && dia.month() == f.mes)
            return true;
    return false;
}

}  // namespace

bool eDia_que_pode_coletar_atualizacao(const QDateTime& quando)
{
    const QString semana = Dia_Semana(quando.date()).toUpper();
    if (semana == QLatin1String("SAB") || semana == QLatin1String("DOM") || Feriado(quando.date()))
        return false;
    const QTime hora = quando.time();
    // Seconds since midnight with inclusive bounds: 30600 = 8×3600 + 30×60 is 08:30:00, and 41399
    // is 11:29:59.
    const int segundos = hora.hour() * 3600 + hora.minute() * 60 + hora.second();
    return (segundos >= 30600 && segundos <= 41399) || (segundos >= 50400 && segundos <= 62999);
}

bool eDia_que_pode_coletar_atualizacao()
{
    return eDia_que_pode_coletar_atualizacao(relogio().agora());
}
