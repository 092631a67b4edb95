/*
 * Tests for date helpers: formatting by a fixed table of keys, extracting parts, Portuguese month
 * and weekday names, turning day/month/year text into month/day/year, and counting seconds since
 * midnight. The last test installs a fake clock, so the current year and time are fixed. It
 * removes the clock at the end so later tests see the real one.
 */
#include "base/datas.h"
#include "base/erros.h"
#include "base/relogio.h"

#include <gtest/gtest.h>

TEST(Datas, FormatByKey)
{
    const QDateTime quando(QDate(2024, 3, 7), QTime(9, 5, 4));
    struct Caso { const char* chave; const char* texto; };
    const Caso casos[] = {
        {"HHMMSS", "090504"},
        {"HH:MM:SS", "09:05:04"},
        {"HH:MM", "09:05"},
        {"AAAAMMDD", "20240307"},
        {"DDMMAAAA", "07032024"},
        {"DDMM", "0703"},
        {"AAMM", "2403"},
        {"MMDD", "0307"},
        {"DDMMAA", "070324"},
        {"MMAAAA", "032024"},
        {"DD/MM/AAAA", "07/03/2024"},
        {"DD/MM/AA", "07/03/24"},
        {"MM/DD/AAAA", "03/07/2024"},
        {"AAAA-MM-DD", "2024-03-07"},
        {"dd/mm/aaaa", "07/03/2024"},   // key compared upper-cased
        {"hh:mm", "09:05"},
        {"DD-MM-AAAA", ""},             // not in the table
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Formata_Data(c.chave, quando), QString::fromLatin1(c.texto)) << c.chave;
    // A bare QDate is formatted as midnight. The zero date prints as 30/12/1899.
    EXPECT_EQ(Formata_Data("HH:MM:SS", QDate(2024, 3, 7)), "00:00:00");
    EXPECT_EQ(Formata_Data("DD/MM/AAAA", Data_Zero()), "30/12/1899");
}

TEST(Datas, PartsNamesAndWeekdays)
{
    const QDate d(2024, 3, 9);  // a Saturday
    EXPECT_EQ(Parte_Data("Dia", d), 9);
    EXPECT_EQ(Parte_Data("mes", d), 3);
    EXPECT_EQ(Parte_Data("ANO", d), 2024);
    // An unknown part name falls back to the day.
    EXPECT_EQ(Parte_Data("outro", d), 9);

    EXPECT_EQ(Nome_Mes(1), "Janeiro");
    EXPECT_EQ(Nome_Mes(3), "Março");
    EXPECT_EQ(Nome_Mes(12), "Dezembro");
    // Month numbers outside 1..12 give an empty name or abbreviation.
    EXPECT_EQ(Nome_Mes(13), "");
    EXPECT_EQ(Mes_Abreviado(2), "Fev");
    EXPECT_EQ(Mes_Abreviado(0), "");

    // The start date is a Saturday, and addDays(i) walks the week in order, so the list starts
    // with Sab. An invalid date gives an empty name.
    const char* esperados[] = {"Sab", "Dom", "Seg", "Ter", "Qua", "Qui", "Sex"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Dia_Semana(d.addDays(i)), esperados[i]) << i;
    EXPECT_EQ(Dia_Semana(QDate()), "");

    EXPECT_EQ(Data_Zero(), QDate(1899, 12, 30));
}

TEST(Datas, AmericanDateAndSecondsThroughTheClock)
{
    RelogioFalso relogioFalso(QDateTime(QDate(2024, 6, 15), QTime(13, 2, 3)));
    instalaRelogio(&relogioFalso);
    struct Caso { const char* entrada; const char* saida; };
    // Two-digit years fall in the hundred years from 2024-50 to 2024+49: 74 gives 1974 and 73
    // gives 2073. A missing year takes the fake clock's 2024. Single-digit parts and surrounding
    // spaces are accepted.
    const Caso casos[] = {
        {"07/03/2024", "03/07/2024"},
        {"7/3/2024", "03/07/2024"},
        {" 31/12/1999 ", "12/31/1999"},
        {"29/02/2024", "02/29/2024"},
        {"01/02/24", "02/01/2024"},
        {"01/02/80", "02/01/1980"},   // within 50 years of 2024
        {"01/02/74", "02/01/1974"},   // the window starts at 2024 - 50
        {"01/02/73", "02/01/2073"},
        {"05/08", "08/05/2024"},      // current year
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Data_Americana(c.entrada), QString::fromLatin1(c.saida)) << c.entrada;
    // Impossible dates, ISO order, a time suffix, extra parts and a month over 12 all throw
    // EConvertError.
    for (const char* ruim : {"", "abc", "31/02/2024", "2024-03-07", "07/03/2024 10:00", "1/2/3/4", "07/13/2024"})
        EXPECT_THROW(Data_Americana(ruim), EConvertError) << ruim;
    try {
        Data_Americana("31/02/2024");
        FAIL();
    } catch (const EConvertError& e) {
        // The message quotes the text as it was given.
        EXPECT_EQ(e.mensagem(), QStringLiteral("'31/02/2024' não é uma data válida"));
    }

    // 13:02:03 from the fake clock is 46923 seconds.
    EXPECT_EQ(Segundos_Do_Dia(), 13 * 3600 + 2 * 60 + 3);
    // Puts the real clock back so that later tests do not see the fixed time.
    instalaRelogio(nullptr);
}
