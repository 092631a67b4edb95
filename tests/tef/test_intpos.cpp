// The INTPOS codec: writing requests, reading responses strictly.
#include "tef/intpos.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(Intpos, RequisicaoComCrLfETerminador)
{
    // Each line is written as code and index in three digits each, then " = ", the value and CR
    // LF, with the terminator appended.
    EXPECT_EQ(Texto_Intpos({Linha_Intpos(0, 0, "CRT"), Linha_Intpos(1, 0, "093005"), Linha_Intpos(3, 0, "1050")}),
              QByteArray("000-000 = CRT\r\n001-000 = 093005\r\n003-000 = 1050\r\n999-999 = 0\r\n"));
}

TEST(Intpos, CentavosDoValor)
{
    // Values are whole cents with no leading zeros, so 0.29 gives "29" and 0 gives "0".
    const struct { double valor; const char* centavos; } casos[] = {
        {10.50, "1050"}, {25.30, "2530"}, {0.29, "29"}, {1234.56, "123456"}, {0, "0"}};
    for (const auto& c : casos)
        EXPECT_EQ(Valor_Centavos_Intpos(c.valor), c.centavos) << c.valor;
}

TEST(Intpos, LeituraComOuSemCrELinhasCurtas)
{
    // This reader is lenient: bare LF is accepted, "030-000" without '=' reads as empty, and 029
    // lines may come out of order.
    const RespostaIntpos r = Le_Intpos("000-000 = CRT\r\n001-000 = 93005\n"
                                       "029-002 = \"LINHA 2\"\r\n029-001 = \"LINHA 1\"\r\n"
                                       "030-000\r\n010-000 = \r\n825-000 = " + QByteArray(100, 'x') + "\r\n"
                                       "600-000 = " + QByteArray(90, 'y') + "\r\n999-999 = 0\r\n");
    EXPECT_EQ(Valor_Intpos(r, "000"), "CRT");
    EXPECT_EQ(Valor_Intpos(r, "030"), "");
    EXPECT_EQ(Valor_Intpos(r, "010"), "");
    EXPECT_EQ(Valor_Intpos(r, "029", "001"), "\"LINHA 1\"");
    EXPECT_EQ(Valor_Intpos(r, "029"), "\"LINHA 2\"");  // first of the code
    EXPECT_EQ(Valor_Intpos(r, "825").size(), 100);
    // Field 600 is cut to 80 characters, while field 825 keeps all 100.
    EXPECT_EQ(Valor_Intpos(r, "600").size(), 80);
    // Receipt lines come back in index order with their quotes removed. The two extra arguments
    // bound the range of indexes taken.
    EXPECT_EQ(Comprovante_Intpos(r), QStringList({"LINHA 1", "LINHA 2"}));
    EXPECT_EQ(Comprovante_Intpos(r, 0, 1), QStringList({"LINHA 1"}));  // customer copy up to N = 1
    EXPECT_EQ(Comprovante_Intpos(r, 2, LLONG_MAX), QStringList({"LINHA 2"}));
    // The file's "93005" matches "093005", so identifiers are compared as numbers.
    EXPECT_TRUE(Identificador_Confere(r, "093005"));
    EXPECT_FALSE(Identificador_Confere(r, "093006"));
    EXPECT_TRUE(Resposta_Completa(r));
    EXPECT_FALSE(Resposta_Completa(Le_Intpos("000-000 = CRT\r\n001-000 = 1\r\n")));
}

// Fields that must be numbers: anything else is never our identifier, never
// an approval, and counts as 0.
TEST(Intpos, CamposNumericosEstritos)
{
    const struct {
        const char* valor;
        bool identificadorConfere;  // against "100000"
        bool aprovada;              // as "009"
        int numero;                 // as "028", "003", "601"
    } casos[] = {
        {"100000", true, false, 100000},
        {"0", false, true, 0},
        {"00", false, true, 0},
        {"05", false, false, 5},
        {"", false, false, 0},
        {"abc", false, false, 0},
        {"1O", false, false, 0},
        {"-0", false, false, 0},
        {"2,5", false, false, 0},
        {"99999999999999999999", false, false, 0},
    };
    for (const auto& c : casos) {
        const QByteArray v(c.valor);
        // There is no 000 line and no terminator, yet the text still reads.
        const RespostaIntpos r = Le_Intpos("001-000 = " + v + "\r\n009-000 = " + v + "\r\n028-000 = " + v
                                           + "\r\n003-000 = " + v + "\r\n601-000 = " + v + "\r\n");
        // Only "0" and "00" are approvals. "-0", "2,5" and a 20-digit number all count as 0, and
        // "05" is the number 5 but not an approval.
        EXPECT_EQ(Identificador_Confere(r, "100000"), c.identificadorConfere) << c.valor;
        EXPECT_EQ(Transacao_Aprovada(r), c.aprovada) << c.valor;
        EXPECT_EQ(Linhas_Do_Comprovante(r), c.numero) << c.valor;
        EXPECT_EQ(Numero_Intpos_Ou_Zero(Valor_Intpos(r, "003")), c.numero) << c.valor;
        EXPECT_EQ(Bandeira_Intpos(r), c.numero) << c.valor;
    }
    EXPECT_FALSE(Transacao_Aprovada(Le_Intpos("000-000 = CRT\r\n")));  // no status at all
}

} // namespace
