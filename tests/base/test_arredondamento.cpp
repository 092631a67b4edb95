#include "base/arredondamento.h"
#include "base/erros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

enum Regra { Decimal, Plana, Truncada };

struct Caso {
    Regra regra;
    double valor;
    int casas;
    double esperado;  // compared exactly with the literal
};

double aplica(Regra r, double v, int casas)
{
    switch (r) {
    case Decimal: return Arredonda_Decimal(v, casas);
    case Plana: return Arredonda(v, casas);
    case Truncada: return Trunca(v, casas);
    }
    return 0;
}

const char* nome(Regra r) { return r == Decimal ? "Arredonda_Decimal" : r == Plana ? "Arredonda" : "Trunca"; }

}  // namespace

TEST(Arredondamento, TableOfCasesComparedExactly)
{
    const Caso casos[] = {
        // Decimal rounding: half to even on the two guard digits cut from the double.
        {Decimal, 0.125, 2, 0.12},
        {Decimal, 0.135, 2, 0.14},   // divided once: exactly the literal, not 0.13999...
        {Decimal, 0.375, 2, 0.38},
        {Decimal, 0.126, 2, 0.13},
        {Decimal, 0.1251, 2, 0.12},  // cut to 1250, later digits ignored
        {Decimal, 1.005, 2, 1.00},   // stored as 1.00499...
        {Decimal, 2.345, 2, 2.34},
        {Decimal, -0.125, 2, -0.12},  // symmetric
        {Decimal, -0.135, 2, -0.14},
        {Decimal, 0.005, 2, 0.00},   // cut integer "50": missing kept digit is 0, even
        {Decimal, 0.015, 2, 0.02},
        {Decimal, 0.004, 2, 0.00},
        {Decimal, 0.006, 2, 0.01},
        {Decimal, 2.5, 0, 2},
        {Decimal, 3.5, 0, 4},
        {Decimal, 1.2345, 3, 1.234},
        {Decimal, 0.57, 2, 0.57},
        {Decimal, 19.99 * 3, 2, 59.97},
        {Decimal, 1234.5678, 3, 1234.568},
        {Decimal, 0, 2, 0},
        {Decimal, 7, -1, 7},          // places below 0 count as 0
        // Plain rounding: ties to even on the scaled double.
        {Plana, 2.345, 2, 2.35},     // 2.345*10*10 = 234.50000000000003
        {Plana, 2.5, 0, 2},
        {Plana, 3.5, 0, 4},
        {Plana, -2.5, 0, -2},
        {Plana, -3.5, 0, -4},
        {Plana, 0.125, 2, 0.12},     // exact tie -> even
        {Plana, 0.135, 2, 0.14},
        {Plana, 1.23456, 3, 1.235},
        {Plana, 0.4999, 0, 0},
        // Truncation toward zero, through the 15-significant-digit form.
        {Truncada, 1.239, 2, 1.23},
        {Truncada, 0.57, 2, 0.57},   // 0.57*100 = 56.999999999999993
        {Truncada, 1.13, 2, 1.13},   // 1.13*100 = 112.99999999999999
        {Truncada, -1.239, 2, -1.23},
        {Truncada, -0.57, 2, -0.57},
        {Truncada, 0.999, 2, 0.99},
        {Truncada, 2.9999999, 3, 2.999},
        {Truncada, 123456.789, 0, 123456},
        {Truncada, 0.001, 2, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(aplica(c.regra, c.valor, c.casas), c.esperado)
            << nome(c.regra) << "(" << c.valor << ", " << c.casas << ")";
}

TEST(Arredondamento, NonFiniteAndHugeValuesComeBackUnchanged)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Arredonda_Decimal(inf, 2), inf);
    EXPECT_TRUE(std::isnan(Arredonda(std::nan(""), 2)));
    EXPECT_EQ(Arredonda_Decimal(1e20, 2), 1e20);
    EXPECT_EQ(Trunca(1e20, 2), 1e20);
    EXPECT_FALSE(std::signbit(Arredonda(-0.001, 2)));  // no negative zero
}

TEST(Arredondamento, IntegerRoundingAndDivision)
{
    EXPECT_EQ(Arredonda_Inteiro(2.5), 2);
    EXPECT_EQ(Arredonda_Inteiro(3.5), 4);
    EXPECT_EQ(Arredonda_Inteiro(-7.6), -8);
    EXPECT_EQ(Arredonda_Inteiro(123456789012.4), 123456789012LL);
    EXPECT_THROW(Arredonda_Inteiro(std::numeric_limits<double>::infinity()), EConvertError);

    EXPECT_EQ(Divide(10, 4), 2.5);
    EXPECT_EQ(Divide(0, 4), 0);
    EXPECT_EQ(Divide(10, 0), 0);
    EXPECT_EQ(Divide(1e308, 1e-308), 0);  // overflow counts as a failed division
}
