// Names and folders of the files exchanged with the emitter, and the choice
// of company and folder by CNPJ and model.
#include "nfce/emitente_nfe.h"
#include "nfce/nomes_troca.h"
#include "troca_apoio.h"

#include <gtest/gtest.h>

// The middle part is the last 3 digits of the series and the last 9 of the number. Series 1234 and
// number 1234567890123 give "234" + "567890123". The kind is lower-cased.
TEST(NomesTroca, MiddlePartAndFileName)
{
    struct Caso {
        qint64 numero, serie;
        const char* nome;
        const char* esperado;
    };
    const Caso casos[] = {
        {123, 1, "nfce", "nfce001000000123#12345678000195.txt"},
        {1234567890123, 1234, "nfce", "nfce234567890123#12345678000195.txt"},  // last 3 and 9 digits
        {0, 0, "Restart", "restart000000000000#12345678000195.txt"},
        {7, 2, "RESP-NOTA", "resp-nota002000000007#12345678000195.txt"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Nome_Arquivo_Troca(c.nome, Meio_Nome_Troca(c.numero, c.serie), "12345678000195"), c.esperado)
            << c.numero;
}

TEST(NomesTroca, PathsInTheMappedFolderKeepItsCase)
{
    AmbienteTroca amb;
    // There is one local folder per month, and December 2024 becomes "Dez2024".
    const QString local = Pasta_Local_Troca(QDate(2024, 12, 10));
    EXPECT_EQ(local, amb.programa() + "/NFE/Dez2024/");
    Cria_Pasta_Local_Troca(local);

    // The Windows path is mapped onto the emitter folder. The same "-FIL" argument comes out as
    // "-fil" in the remote path and "-Fil" in the local one.
    const CaminhosTroca pedido =
        Caminhos_Troca("C:\\NFE\\NFCE\\", local, "-FIL", "nfce", 123, 1, "12345678000195");
    EXPECT_EQ(pedido.remoto, amb.emissor() + "/-fil/nfce001000000123#12345678000195.txt");
    // The alternative name drops the three-digit series.
    EXPECT_EQ(pedido.alternativo, amb.emissor() + "/-fil/nfce000000123#12345678000195.txt");
    EXPECT_EQ(pedido.local, amb.programa() + "/NFE/Dez2024/-Fil/nfce001000000123#12345678000195.txt");

    // A response the emitter wrote in capitals is found under the computed name.
    AmbienteTroca::escreve(amb.emissor() + "/-resp/RESP-NOTA000000123#12345678000195.TXT", "RESULTADO=100");
    const CaminhosTroca resposta =
        Caminhos_Troca("C:\\NFE\\NFCE", local, "-resp", "resp-nota", 123, 1, "12345678000195");
    // The alternative path resolves to the existing file spelled in capitals, while the local copy
    // keeps the computed lower-case name.
    EXPECT_EQ(resposta.alternativo, amb.emissor() + "/-resp/RESP-NOTA000000123#12345678000195.TXT");
    EXPECT_EQ(resposta.local, amb.programa() + "/NFE/Dez2024/-Resp/resp-nota001000000123#12345678000195.txt");
}

TEST(EmitenteTroca, CompanyByDigitsAndFolderByKind)
{
    QList<EmitenteNFE> emitentes(2);
    emitentes[0].cnpj = "11.111.111/0001-91";
    emitentes[0].pathComunicacao = "C:\\NFE";
    emitentes[0].pathNfce = "C:";  // a bare drive falls back
    emitentes[1].cnpj = "12.345.678/0002-95";
    emitentes[1].pathComunicacao = "C:\\NFE";
    emitentes[1].pathNfce = "C:\\NFE\\NFCE";
    emitentes[1].pathNfse = "";

    // Emitters are matched by digits only, so "12.345.678/0002-95" matches "12345678000295".
    EXPECT_EQ(Procura_Emitente(emitentes, "12345678000295"), 1);
    // Leading zeros do not matter.
    EXPECT_EQ(Procura_Emitente(emitentes, "0011111111000191"), 0);  // equal as numbers
    EXPECT_EQ(Procura_Emitente(emitentes, "99999999000199"), -1);
    EXPECT_EQ(Procura_Emitente(emitentes, "000"), -1);

    // NFCE uses pathNfce with a trailing backslash. NFE uses pathComunicacao, and so does NFSE
    // when pathNfse is empty.
    EXPECT_EQ(Pasta_Comunicacao(emitentes[1], "NFCE"), "C:\\NFE\\NFCE\\");
    EXPECT_EQ(Pasta_Comunicacao(emitentes[1], "NFE"), "C:\\NFE\\");
    EXPECT_EQ(Pasta_Comunicacao(emitentes[1], "NFSE"), "C:\\NFE\\");
    EXPECT_EQ(Pasta_Comunicacao(emitentes[0], "NFCE"), "C:\\NFE\\");
    // The branch is the last six digits of the CNPJ.
    EXPECT_EQ(Filial_Do_Cnpj("12345678000295"), "000295");
}
