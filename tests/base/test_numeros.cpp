/*
 * Tests for number text: general formatting with a point or a comma, parsing that accepts either
 * separator, and the 15-significant-digit decimal form. The format masks use # and 0 placeholders,
 * thousands groups, literal text, and separate sections for negative and zero values. Each mask is
 * rendered with a comma decimal for the screen and with a point decimal and no grouping for files.
 */
#include "base/erros.h"
#include "base/numeros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Numeros, GeneralTextWithPointAndComma)
{
    struct Caso { double valor; const char* ponto; };
    // Values keep at most 15 significant digits, so 0.1+0.2 prints 0.3 and 1/3 prints fifteen 3s.
    // Exponent form, with a capital E, takes over from 1e15 upward and below 0.0001. Negative zero
    // prints as 0.
    const Caso casos[] = {
        {1.5, "1.5"},
        {0.1 + 0.2, "0.3"},
        {100, "100"},
        {0, "0"},
        {-0.0, "0"},
        {-2.75, "-2.75"},
        {1e20, "1E20"},
        {1.5e20, "1.5E20"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.25e-7, "-1.25E-7"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {19.99 * 3, "59.97"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {std::nan(""), "NAN"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Valor_Com_Ponto(c.valor), QString::fromLatin1(c.ponto)) << c.valor;
        // The comma form is the point form with the separator swapped, so one table checks both.
        EXPECT_EQ(Valor_Com_Virgula(c.valor), QString::fromLatin1(c.ponto).replace('.', ',')) << c.valor;
    }
}

TEST(Numeros, TextToValueTakesPointOrComma)
{
    struct Caso { const char* texto; double valor; };
    // Surrounding spaces, a sign, a missing integer or fraction part, and an exponent are all
    // accepted.
    const Caso bons[] = {
        {"1.5", 1.5}, {"1,5", 1.5}, {"  -2,25 ", -2.25}, {"+3", 3}, {"0", 0},
        {",5", 0.5}, {"5,", 5}, {"1E3", 1000}, {"1,5e-2", 0.015}, {"0.3", 0.3},
    };
    for (const Caso& c : bons)
        EXPECT_EQ(Texto_Para_Valor(QString::fromLatin1(c.texto)), c.valor) << c.texto;

    // Grouped thousands, inner spaces, a lone sign or separator, a bare exponent, trailing letters
    // and an out-of-range exponent all throw EConvertError.
    for (const char* ruim : {"abc", "", "   ", "1.234,5", "1 5", "-", ",", "1e", "12a", "1e999"})
        EXPECT_THROW(Texto_Para_Valor(QString::fromLatin1(ruim)), EConvertError) << ruim;

    try {
        Texto_Para_Valor(QStringLiteral("abc"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("'abc' não é um valor numérico válido"));
    }
}

TEST(Numeros, FormatMasks)
{
    struct Caso { const char* mascara; double valor; const char* tela; const char* arquivo; };
    // Rounding is half away from zero on the 15-digit form, so 1.005 and 2.675 round up even
    // though they are stored slightly below. A second section formats negatives without the sign,
    // and an empty second section falls back to the first with a sign. A third section is used for
    // values that round to zero. An empty mask gives the general form.
    const Caso casos[] = {
        {"#0.00", 1.5, "1,50", "1.50"},
        {"#0.00", 0.5, "0,50", "0.50"},
        {"#0.00", 0, "0,00", "0.00"},
        {"#0.00", -1.5, "-1,50", "-1.50"},
        {"#0.00", -0.001, "0,00", "0.00"},        // rounds to zero: no sign
        {"0.00", 1.005, "1,01", "1.01"},          // half away from zero on 1.00500000000000
        {"0.00", 2.675, "2,68", "2.68"},
        {"0.00", -2.675, "-2,68", "-2.68"},
        {"0.00", 0.995, "1,00", "1.00"},          // carry into the integer part
        {"#,##0.00", 1234.5, "1.234,50", "1234.50"},
        {"#,##0.00", 1234567.891, "1.234.567,89", "1234567.89"},
        {"#,##0.00", 999.999, "1.000,00", "1000.00"},
        {"#,##0.00", 12.3, "12,30", "12.30"},
        {"###,##0.00", -1234567, "-1.234.567,00", "-1234567.00"},
        {"#,##0.", 1234.5, "1.235", "1235"},
        {"#0.", 1.5, "2", "2"},
        {"#0.", 2.5, "3", "3"},
        {"#0.000", 1.2345, "1,235", "1.235"},
        {"#0.0000", 0.1, "0,1000", "0.1000"},
        {"###0.00", 12345.678, "12345,68", "12345.68"},
        {"0", 7, "7", "7"},
        {"0", 0.5, "1", "1"},
        {"000", 7, "007", "007"},
        {"00000000", 1234, "00001234", "00001234"},
        {"#", 0, "", ""},
        {"#", 42, "42", "42"},
        {"#.##", 0.5, ",5", ".5"},
        {"0.0#", 1.5, "1,5", "1.5"},
        {"0.0#", 1.257, "1,26", "1.26"},
        {"0.##", 3, "3", "3"},
        {"R$ #,##0.00", 1234.5, "R$ 1.234,50", "R$ 1234.50"},
        {"0.00 \"Kg\"", 1.25, "1,25 Kg", "1.25 Kg"},
        {"#0.00;(#0.00)", -1.5, "(1,50)", "(1.50)"},
        {"#0.00;(#0.00);zero", 0.001, "zero", "zero"},
        {"#0.00;;zero", -1.5, "-1,50", "-1.50"},
        {"#,##0.00", 1e20, "100.000.000.000.000.000.000,00", "100000000000000000000.00"},
        {"", 1.5, "1,5", "1.5"},
    };
    for (const Caso& c : casos) {
        const QString m = QString::fromUtf8(c.mascara);
        EXPECT_EQ(Formata_Numero(m, c.valor), QString::fromUtf8(c.tela)) << c.mascara << " " << c.valor;
        EXPECT_EQ(Formata_Numero_Ponto(m, c.valor), QString::fromUtf8(c.arquivo)) << c.mascara << " " << c.valor;
    }
}

TEST(Numeros, FifteenDigitForm)
{
    // The value equals 0.digits × 10^expoente: -1.005 is 0.1005×10^1 with the sign set, and 0.0125
    // is 0.125×10^-1. Zero has no digits.
    const Decimal15 d = Forma_Decimal_15(-1.005);
    EXPECT_TRUE(d.negativo);
    EXPECT_EQ(d.digitos, "1005");
    EXPECT_EQ(d.expoente, 1);
    EXPECT_EQ(Forma_Decimal_15(0.0125).expoente, -1);
    EXPECT_TRUE(Forma_Decimal_15(0).digitos.empty());
}
