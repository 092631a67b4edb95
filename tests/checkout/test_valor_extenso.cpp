// Amounts in words for the coupon messages.
#include "checkout/valor_extenso.h"
#include "support/impressao_qt.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs an amount with the exact words expected, and a failure prints the amount. The
// rows pin the singular forms "um real" and "um centavo", "cem" for exactly 100 but "cento" above
// it, and "de reais" after a round million or billion. A negative amount is spelled as its
// absolute value. Amounts round to the cent, so 19.999 reads "vinte reais".
TEST(ValorExtenso, TabelaDeValores)
{
    const struct {
        double valor;
        const char* texto;
    } casos[] = {
        {1.00, "um real"},
        {2.50, "dois reais e cinquenta centavos"},
        {0.01, "um centavo"},
        {0.50, "cinquenta centavos"},
        {0, "zero reais"},
        {100, "cem reais"},
        {101, "cento e um reais"},
        {115.15, "cento e quinze reais e quinze centavos"},
        {1000, "mil reais"},
        {1001, "mil e um reais"},
        {1200, "mil e duzentos reais"},
        {1234.56, "mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {21000, "vinte e um mil reais"},
        {1000000, "um milhão de reais"},
        {2000000.50, "dois milhões de reais e cinquenta centavos"},
        {1500000, "um milhão e quinhentos mil reais"},
        {1234567, "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete reais"},
        {3000000000.0, "três bilhões de reais"},
        {1.005, "um real"},       // decimal rounding: 1.005 is stored below the half
        {19.999, "vinte reais"},
        {-2.5, "dois reais e cinquenta centavos"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Valor_Extenso(c.valor), QString::fromUtf8(c.texto)) << c.valor;
}

// The currency words passed in replace real and centavo, lowercased in the text. One unit and one
// cent take the singular forms "dólar" and "cent".
TEST(ValorExtenso, PalavrasDaMoedaInformadas)
{
    MoedaExtenso dolar{"Dólar", "Dólares", "Cent", "Cents"};
    EXPECT_EQ(Valor_Extenso(1.01, dolar), QString::fromUtf8("um dólar e um cent"));
}

} // namespace
