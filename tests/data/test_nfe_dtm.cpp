// The invoice data module: its database path, slots and helpers on its three databases.
#include "data/banco_nfe_inicial.h"
#include "data/dtm_nfe.h"
#include "data/script_sql.h"
#include "test_nfe_apoio.h"

#include <gtest/gtest.h>

// Each case pairs a checkout database connection string with the invoice database expected beside
// it. The text after the last backslash, slash or host colon is replaced by Danfe_PDV.kzt, and
// everything before it is kept: "srv:x.kzt" keeps "srv:" and gives "srv:Danfe_PDV.kzt". A bare
// name, or the empty string, gives Danfe_PDV.kzt alone.
TEST(CaminhoBancoNfe, SiblingOfTheCheckoutDatabase)
{
    const std::pair<const char*, const char*> casos[] = {
        {"localHost:C:\\PDV\\BD\\PDV.FDB", "localHost:C:\\PDV\\BD\\Danfe_PDV.kzt"},
        {"/var/pdv/pdv.kzt", "/var/pdv/Danfe_PDV.kzt"},
        {"127.0.0.1:/srv/a/b.kzt", "127.0.0.1:/srv/a/Danfe_PDV.kzt"},
        {"srv:x.kzt", "srv:Danfe_PDV.kzt"},
        {"PDV.FDB", "Danfe_PDV.kzt"},
        {"", "Danfe_PDV.kzt"},
    };
    for (const auto& [pathBd, esperado] : casos)
        EXPECT_EQ(Caminho_Banco_NFE(pathBd), esperado) << pathBd;
}

namespace {

// Each test gets a fresh folder holding two fixture databases and an invoice module that is
// already connected to its main database.
class DtmNfeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The emitter and store databases are only created here. They are attached later, by the
        // tests that set their names.
        Cria_Banco_Fixture(pasta.caminho("emissor.kzt"), {"nfe_emissor.sql"});
        Cria_Banco_Fixture(pasta.caminho("danfe_loja.kzt"), {"nfe_merkal.sql"});
        // The unique_ptr lets the module be built after the fixture files exist, on a test
        // database made in the same folder.
        nfe = std::make_unique<TdtmNFE>(Cria_Banco_NFE_Teste(pasta));
        // The result is not checked: every test simply starts with the main database open.
        nfe->dtmConectBanco(true);
    }

    // Members are destroyed in reverse order, so the folder outlives the module and its
    // attachments. The dialog collector outlives the module too, and records the texts that later
    // checks read through textos().
    PastaTeste pasta;
    DialogosDoTeste dialogos;
    std::unique_ptr<TdtmNFE> nfe;
};

}  // namespace

TEST_F(DtmNfeTest, CreatedFromConfigPdvChecksThatTheDatabaseAnswers)
{
    // The default constructor reads PATH_BD from the Config_PDV.ini written in this program
    // folder.
    PastaProgramaNfe programa(false);
    // The name is resolved through the sibling rule tested above. The fixture's own database sits
    // at that sibling path, so the probe connection answers and the module is left disconnected
    // afterwards.
    programa.escreve("Config_PDV.ini", "[CONFIG]\r\nPATH_BD=" + QFile::encodeName(pasta.caminho("PDV.FDB")) + "\r\n");
    TdtmNFE criado;  // Danfe_PDV.kzt beside PDV.FDB exists: it answers
    EXPECT_EQ(criado.dtbNFE.nome(), pasta.caminho("Danfe_PDV.kzt"));
    EXPECT_FALSE(criado.dtbNFE.conectado());

    programa.escreve("Config_PDV.ini", "[CONFIG]\r\nPATH_BD=" + QFile::encodeName(pasta.caminho("nada/PDV.FDB")) + "\r\n");
    // With no database at the derived path, construction throws ErroFirebird rather than giving a
    // disconnected module.
    EXPECT_THROW(TdtmNFE{}, fb::ErroFirebird);
}

TEST_F(DtmNfeTest, SlotsAndCloseOfTheFirstThree)
{
    // Arguments are alternating field name and value pairs. The apostrophe in the value checks
    // that it is quoted into the generated SQL.
    nfe->INSERTFILE("CONFIGNFE", {"NOM_EMI", "Loja d'Esquina", "COD_UF_EMI", "35"});
    ASSERT_TRUE(nfe->dtmNFECommit());
    ASSERT_TRUE(nfe->SelectFile("1", "CONFIGNFE", "1=1"));
    ASSERT_TRUE(nfe->SelectFileOrdem("2", "CONFIGNFE", "NOM_EMI", "COD_UF_EMI=35"));
    // The condition is wrapped in parentheses on the first line, and the ordering goes on a second
    // line.
    EXPECT_EQ(nfe->qrySelect2.SQL, (QStringList{"Select * From CONFIGNFE Where ( COD_UF_EMI=35 )", "Order By NOM_EMI"}));
    // An empty ordering field gives no Order By line at all.
    ASSERT_TRUE(nfe->SelectFileOrdemCampo("3", "CONFIGNFE", "", "", "1=1"));
    EXPECT_EQ(nfe->qrySelect3.SQL, QStringList{"Select * From CONFIGNFE Where ( 1=1 )"});
    EXPECT_EQ(nfe->qrySelect1.campo("NOM_EMI").asString(), "Loja d'Esquina");

    // "close" shuts slots 1 to 3 together and reports false, because nothing was selected.
    EXPECT_FALSE(nfe->SelectFile("close", "", ""));
    EXPECT_FALSE(nfe->qrySelect1.ativa());
    EXPECT_FALSE(nfe->qrySelect2.ativa());
    EXPECT_FALSE(nfe->qrySelect3.ativa());
    EXPECT_FALSE(nfe->SelectFileOrdemCampo("E", "CONFIGNFE", "", "", "1=1"));  // slots 1-3 only
}

TEST_F(DtmNfeTest, MatrixUpdateConvertsValuesAndSkipsEmptyOnes)
{
    // Empty values are skipped, along with their field (RECIBO here). Commas become dots, double
    // quotes and apostrophes become spaces, and each value is quoted. So "1,5 \"x\"" turns into
    // "1.5  x ", with two spaces after 1.5.
    EXPECT_EQ(Atribuicoes_Matriz_NFE({"MENSAGEM", "Rejeicao: 1,5 \"x\" d'y", "RECIBO", "", "STATUS_NFE", "2"}),
              "MENSAGEM='Rejeicao: 1.5  x  d y',STATUS_NFE='2'");
    // A sentinel SQL text shows whether UPDATEFILE_Matriz built a query at all.
    nfe->qryprocesso.SQL = QStringList{"nada"};
    nfe->UPDATEFILE_Matriz("DANFENFE", "1=1", {"MENSAGEM", "", "RECIBO", ""});
    EXPECT_EQ(nfe->qryprocesso.SQL, QStringList{"nada"});  // no assignment: nothing ran
}

TEST_F(DtmNfeTest, EmitterHelpersAndGenerator)
{
    nfe->dtbNfeEmissor.setNome(pasta.caminho("emissor.kzt"));
    ASSERT_TRUE(nfe->dtmConectBancoEmissor(true));
    // A pair whose field name is empty is dropped together with its value ("ignorado").
    nfe->INSERTFILE_emissor("NOTAS_TXT", {"CNPJ", "123", "", "ignorado", "NNOTA", "7", "STATUS", "0"});
    nfe->qryprocessoEmissor.SQL = QStringList{"nada"};
    // When only an empty-named pair is given, no insert is built and the sentinel stays.
    nfe->INSERTFILE_emissor("NOTAS_TXT", {"", "so valor"});
    EXPECT_EQ(nfe->qryprocessoEmissor.SQL, QStringList{"nada"});
    nfe->UPDATEFILE_Matriz_Emissor("NOTAS_TXT", "NNOTA=7", {"TXT_NOTA", "a,b"});
    ASSERT_TRUE(nfe->dtmNFECommit_emissor());
    ASSERT_TRUE(nfe->SelectFile("E", "NOTAS_TXT", "NNOTA=7"));
    EXPECT_EQ(nfe->qrySelectE.campo("CNPJ").asString(), "123");
    EXPECT_EQ(nfe->qrySelectE.campo("TXT_NOTA").asString(), "a.b");

    // Each call advances the generator by one, starting from 1 in the fixture database. The query
    // reads the value through a derived table aliased gerador.
    EXPECT_EQ(nfe->BuscaGerador_Emissor("gera_id_nota"), 1);
    EXPECT_EQ(nfe->BuscaGerador_Emissor("gera_id_nota"), 2);
    EXPECT_EQ(nfe->qryprocessoEmissor.SQL,
              (QStringList{"Select gen_id(gera_id_nota,1) codigo from ", "(Select Sum(codigo) codigo From gerador )"}));
    EXPECT_TRUE(nfe->dtmConectBancoEmissor(false));
    EXPECT_FALSE(nfe->dtbNfeEmissor.conectado());

    nfe->dtbNfeEmissor.setNome(pasta.caminho("nao_existe.kzt"));
    EXPECT_FALSE(nfe->dtmConectBancoEmissor(true));
}

TEST_F(DtmNfeTest, StoreCopyInsertsThenUpdatesTheNoteRow)
{
    // An empty path shows a message and returns false without trying to attach.
    EXPECT_FALSE(nfe->dtmConectBanco_Merkal(true, ""));
    EXPECT_EQ(dialogos.textos().value(0), "Banco de dados do danfe não configurado.");
    ASSERT_TRUE(nfe->dtmConectBanco_Merkal(true, pasta.caminho("danfe_loja.kzt")));

    // The condition spells the numbers with leading zeros, while the fields carry them plain. The
    // second sync must still find the row the first one wrote.
    const QString condicao = "nro_nota=012 and serie_nota='1' and modelo_nf=065 and cod_filial=0";
    nfe->SincDanfe_Merkal(condicao, {"NRO_NOTA", "12", "SERIE_NOTA", "1", "MODELO_NF", "65", "COD_FILIAL", "0",
                                     "MENSAGEM", "enviada", "MEMO_RESP", ""});
    ASSERT_TRUE(nfe->dtmNFECommit_Merkal());
    nfe->SincDanfe_Merkal(condicao, {"NRO_NOTA", "12", "SERIE_NOTA", "1", "MODELO_NF", "65", "COD_FILIAL", "0",
                                     "MENSAGEM", "autorizada, ok", "MEMO_RESP", ""});
    ASSERT_TRUE(nfe->dtmNFECommit_Merkal());

    ASSERT_TRUE(nfe->SelectFile("S", "DanfeNfe", "1=1"));
    // Two syncs of the same key leave a single row.
    EXPECT_EQ(nfe->qrySelectS.totalLinhas(), 1);
    nfe->qrySelectS.primeiro();
    // The sync passes values through the same matrix conversion, so the comma turned into a dot.
    EXPECT_EQ(nfe->qrySelectS.campo("MENSAGEM").asString(), "autorizada. ok");  // the matrix conversion
    EXPECT_TRUE(nfe->dtmConectBanco_Merkal(false));
}

TEST_F(DtmNfeTest, TablesByNameAndTheirFailureMessages)
{
    nfe->INSERTFILE("CONFIGNFE", {"NOM_EMI", "B"});
    nfe->INSERTFILE("CONFIGNFE", {"NOM_EMI", "A"});
    ASSERT_TRUE(nfe->dtmNFECommit());
    // A missing table shows its own message, and the other names in the list still open.
    nfe->dtmNFEOpen({"ConfigNFE", "NcmImposto"});  // NcmImposto does not exist in the first form
    ASSERT_TRUE(nfe->tblConfigNFE.ativa());
    EXPECT_EQ(nfe->tblConfigNFE.campo("NOM_EMI").asString(), "A");
    EXPECT_EQ(dialogos.textos(), QStringList{"Sera necessário criar o arquivo NCM Imposto."});
    // A table with no message of its own lets the Firebird error propagate to the caller.
    EXPECT_THROW(nfe->dtmNFEOpen({"DanfeCte"}), fb::ErroFirebird);  // no message of its own: raised

    nfe->INSERTFILE("CONFIGNFE", {"NOM_EMI", "0"});
    ASSERT_TRUE(nfe->dtmNFECommit());
    // The row committed after opening appears only once the table is refreshed.
    nfe->dtmNFERefresh();
    EXPECT_EQ(nfe->tblConfigNFE.campo("NOM_EMI").asString(), "0");
    // The name "all" closes every table of the module.
    nfe->dtmNFEClose({"all"});
    EXPECT_FALSE(nfe->tblConfigNFE.ativa());
}
