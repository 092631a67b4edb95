// Reading what was scanned or typed at the till, before any look-up.
#include "checkout/codigo_lido.h"

#include <gtest/gtest.h>

// Traced on "00001234": the leading zeros come off one at a time down to "1234", then the code as
// read, then zeros are added one at a time until thirteen characters, "0000000001234" being nine
// zeros and four digits.
TEST(VariantesZeros, LeadingZerosDroppedThenAddedUpToThirteenCharacters)
{
    EXPECT_EQ(Variantes_Zeros("00001234"),
              QStringList({"0001234", "001234", "01234", "1234", "00001234", "000001234", "0000001234",
                           "00000001234", "000000001234", "0000000001234"}));
    EXPECT_EQ(Variantes_Zeros("1234").last(), "0000000001234");
    // "1234" has no zeros to drop, so the list is the code itself plus the padded forms of lengths
    // 5 to 13: nine of them, ten in all.
    EXPECT_EQ(Variantes_Zeros("1234").size(), 10);
    // A code that is already thirteen characters long gets no variants.
    EXPECT_EQ(Variantes_Zeros("7891234567890"), QStringList({"7891234567890"}));
    EXPECT_EQ(Variantes_Zeros("07891234567890"), QStringList({"7891234567890"}));  // 14: only the shorter one
    // Dropping stops at one character, so "00" gives "0" and never an empty string.
    EXPECT_EQ(Variantes_Zeros("00").mid(0, 3), QStringList({"0", "00", "000"}));
    EXPECT_TRUE(Variantes_Zeros("").isEmpty());
}

TEST(TemPosicaoSeparador, FirstSlashFromOne)
{
    // The position counts from 1, so a leading slash gives 1 and 0 is free to mean no slash.
    EXPECT_EQ(Tem_posicao_Separador("1234/550"), 5);
    EXPECT_EQ(Tem_posicao_Separador("/1/2"), 1);
    EXPECT_EQ(Tem_posicao_Separador("1234"), 0);
}

// On a label, the product is the tamanho digits after the first digit, and the digits between it
// and the last digit are the value in cents. With 4, "2 1234 0012345 9" gives 123,45. With 5 the
// product takes a zero and "012345" still gives 123,45.
TEST(InterpretaCodigo, ScaleLabelsCodeValueAndPlainCodes)
{
    using F = CodigoLido::Forma;
    // After a slash the digits are cents, so "550" gives 5,50 and "1" gives 0,01. The part before
    // the slash is kept whole, leading zeros included. An empty value, a comma or a sign makes the
    // read invalid.
    const struct {
        const char* codigo;
        int tamanho;
        F forma;
        const char* produto;
        double valor;
        bool valido;
    } casos[] = {
        {"2123400123459", 4, F::Etiqueta, "1234", 123.45, true},
        {"2123400123459", 0, F::Etiqueta, "1234", 123.45, true},   // 0 means 4
        {"2123400123459", 5, F::Etiqueta, "12340", 123.45, true},  // value 0123,45
        {"2123400000009", 4, F::Etiqueta, "1234", 0, true},
        {"212340012A459", 4, F::Etiqueta, "1234", 0, false},
        {"21234", 4, F::Etiqueta, "1234", 0, false},               // no value digits
        {"2", 4, F::Etiqueta, "", 0, false},
        {"1234/550", 4, F::CodigoValor, "1234", 5.50, true},
        {"1234/1000", 4, F::CodigoValor, "1234", 10.00, true},
        {"0042/1", 4, F::CodigoValor, "0042", 0.01, true},
        {"1234/", 4, F::CodigoValor, "1234", 0, false},
        {"1234/5,50", 4, F::CodigoValor, "1234", 0, false},
        {"1234/-5", 4, F::CodigoValor, "1234", 0, false},
        {"/550", 4, F::CodigoValor, "", 0, false},
        {"21234/550", 4, F::CodigoValor, "21234", 5.50, true},      // a slash wins over the label
        {"00001234", 4, F::Codigo, "00001234", 0, true},
    };
    // Product and value are compared only for valid cases; for invalid ones the table's product
    // and value are not checked.
    for (const auto& c : casos) {
        const CodigoLido lido = Interpreta_Codigo(c.codigo, c.tamanho);
        EXPECT_EQ(lido.forma, c.forma) << c.codigo;
        EXPECT_EQ(lido.valido, c.valido) << c.codigo;
        if (c.valido) {
            EXPECT_EQ(lido.codigoProduto, c.produto) << c.codigo;
            EXPECT_DOUBLE_EQ(lido.valor, c.valor) << c.codigo;
        }
    }
}

// Comma and point both mark decimals, and the number is rounded to three places before the checks.
// So "100000,0004" rounds to exactly the limit and passes, "100000,001" stays above it, and
// "0,0004" rounds to zero and is invalid.
TEST(LeQuantidadeDigitada, CommaOrPointRoundedToThreePlacesUpToTheLimit)
{
    using S = QuantidadeDigitada::Situacao;
    const struct {
        const char* texto;
        S situacao;
        double quantidade;
    } casos[] = {
        {"2,5", S::Aceita, 2.5},
        {"2.5", S::Aceita, 2.5},
        {"1,2345", S::Aceita, 1.234},  // plain rounding, ties to even
        {"100000", S::Aceita, 100000},
        {"100000,0004", S::Aceita, 100000},
        {"100000,001", S::AcimaDoLimite, 0},
        {"0", S::Invalida, 0},
        {"0,0004", S::Invalida, 0},
        {"-1", S::Invalida, 0},
        {"x", S::Invalida, 0},
        {"", S::Invalida, 0},
    };
    // Every situation but Aceita comes with quantity 0.
    for (const auto& c : casos) {
        const QuantidadeDigitada q = Le_Quantidade_Digitada(c.texto);
        EXPECT_EQ(q.situacao, c.situacao) << c.texto;
        EXPECT_DOUBLE_EQ(q.quantidade, c.quantidade) << c.texto;
    }
}
