// Reading the emitter's response texts.
#include "nfce/retorno_emissor.h"

#include <gtest/gtest.h>

// Each row is parsed once with its own request kind, and every parsed field is compared, so one
// row fixes the whole expected result for one response text.
TEST(RetornoEmissor, ReadsEachKey)
{
    // tipo is the request kind handed to the parser; curta, mensagem and memo are the expected
    // short message, message and memo, and invalido the expected flag for an unreadable RESULTADO.
    struct Caso {
        const char* descricao;
        const char* tipo;
        const char* texto;
        int resultado;
        const char* curta;
        const char* mensagem;
        const char* memo;
        bool invalido;
    };
    // Worked rules: keys match in any case ("resultado", "Mensagem"); the short message "Rejeicao"
    // appears for 204 only when MENSAGEM comes after RESULTADO; a NOTA memo keeps its inner "="
    // and turns "^" into CRLF, while a CONSULTA memo stops at the second "="; a junk RESULTADO
    // leaves 0 and sets the flag.
    const Caso casos[] = {
        {"second = cuts the value", "NOTA", "RESULTADO=100\nMENSAGEM=Autorizado o uso=x\n", 100, "",
         "Autorizado o uso", "", false},
        {"MEMO takes the rest, ^ is a line break", "NOTA", "MEMO=a=b^certificado:ok\r\nRESULTADO=100\r\n", 100, "",
         "", "a=b\r\ncertificado:ok", false},
        {"quotes removed, rejection after RESULTADO", "NOTA", "resultado=204\r\nMensagem='Duplicidade' \"de NF-e\"\r\n",
         204, "Rejeicao", "Duplicidade de NF-e", "", false},
        {"MENSAGEM before RESULTADO leaves the short message", "NOTA", "MENSAGEM=Rejeicao x\nRESULTADO=204\n", 204, "",
         "Rejeicao x", "", false},
        {"110 is a denial for a note", "NOTA", "RESULTADO=110\nMENSAGEM=Uso Denegado\n", 110, "Uso denegado",
         "Uso Denegado", "", false},
        {"110 is not a denial for a consultation", "CONSULTA", "RESULTADO=110\nMENSAGEM=m\n", 110, "", "m", "", false},
        {"999 is a rejection", "CONSULTA", "RESULTADO=999\nMENSAGEM=m\n", 999, "Rejeicao", "m", "", false},
        {"a consultation's MEMO stops at the second =", "CONSULTA", "MEMO=a=b^c\n", 0, "", "", "a", false},
        {"cancellation reads no short message nor memo", "CANCELAMENTO", "RESULTADO=204\nMENSAGEM=m\nMEMO=x\n", 204,
         "", "m", "", false},
        {"junk RESULTADO is not a success and keeps the message", "NOTA", "MENSAGEM=Falha\nRESULTADO=ERRO\n", 0, "",
         "Falha", "", true},
        {"junk RESULTADO without a message says so", "NOTA", "RESULTADO=1O0\n", 0, "", "RESULTADO invalido: 1O0", "",
         true},
        {"lines without = and unknown keys are ignored", "NOTA", "lixo\nXYZ=1\nRESULTADO=4012\n", 4012, "", "", "",
         false},
    };
    // Each expectation carries the row's description, so a failure names the case that broke.
    for (const Caso& c : casos) {
        // The C strings are UTF-8, converted before parsing.
        const RetornoEmissor r = Le_Retorno_Emissor(QString::fromUtf8(c.texto), c.tipo);
        EXPECT_EQ(r.resultado, c.resultado) << c.descricao;
        EXPECT_EQ(r.mensagemCurta, c.curta) << c.descricao;
        EXPECT_EQ(r.mensagem, c.mensagem) << c.descricao;
        EXPECT_EQ(r.memo, c.memo) << c.descricao;
        EXPECT_EQ(r.resultadoInvalido, c.invalido) << c.descricao;
    }
}

// The lowercase kind "nota" and CRLF line ends are accepted, and each key fills its own field as
// plain text.
TEST(RetornoEmissor, OtherFieldsOfANote)
{
    const RetornoEmissor r = Le_Retorno_Emissor(
        "RESULTADO=100\r\nRECIBO=351\r\nCHAVENFE=3524\r\nNUMEROLOTE=9\r\nNPROTOCOLO=1352\r\nNPROTOCOLONFSE=77\r\n", "nota");
    EXPECT_EQ(r.recibo, "351");
    EXPECT_EQ(r.chave, "3524");
    EXPECT_EQ(r.lote, "9");
    EXPECT_EQ(r.protocolo, "1352");
    EXPECT_EQ(r.protocoloNfse, "77");
}

// 110 (denial), 204 (rejection) and 999 fall outside the success set, as do 0 and 4013, the
// neighbour of 4012 and 4014.
TEST(RetornoEmissor, SuccessCodes)
{
    for (int codigo : {100, 101, 102, 111, 112, 4012, 4014, 4016, 4017, 4021, 4024})
        EXPECT_TRUE(Resultado_De_Sucesso(codigo)) << codigo;
    for (int codigo : {0, 110, 204, 301, 998, 999, 4013})
        EXPECT_FALSE(Resultado_De_Sucesso(codigo)) << codigo;
}
