// The local module on a real embedded Firebird database.
#include "base/dialogos.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/script_sql.h"
#include "data/sql_texto.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

// Each test runs on a new local database built from local.sql plus an ITENS table, with scripted
// dialogs so that any message shown can be checked.
class DtmPdvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        Cria_Banco_Fixture(pasta.caminho("pdv.kzt"), {"local.sql"});
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        Executa_Script(pdv->ibtPDV, "create table ITENS (ID integer, NOME varchar(40), VALOR numeric(15,2));");
    }
    void TearDown() override
    {
        // The module is destroyed first, which ends its connection before the dialog hook is
        // removed.
        pdv.reset();
        Instala_Dialogos(nullptr);
    }
    // Counts ITENS rows that match a raw SQL condition through the module's own transaction, so
    // its uncommitted rows are counted too.
    int conta(const QString& condicao)
    {
        fb::Consulta q(pdv->ibtPDV);
        q.SQL = {"select count(*) from ITENS where " + condicao};
        q.abre();
        return int(q.campo(0).asInteger());
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
};

}  // namespace

TEST_F(DtmPdvTest, ConnectCreatesTheGeneratorTableAndItsRowNextTime)
{
    fb::Consulta q(pdv->ibtPDV);
    q.SQL = {"select count(*) from GERADOR"};
    q.abre();
    EXPECT_EQ(q.campo(0).asInteger(), 0);  // created empty on the first connection
    q.fecha();
    // A second connection call finds the table already there and adds its single row.
    pdv->dtmConectBanco(true);
    q.abre();
    EXPECT_EQ(q.campo(0).asInteger(), 1);
}

TEST_F(DtmPdvTest, GeneratorNumbersAndLastPlusOne)
{
    // Reconnecting gives GERADOR its row, and the generator query below sums over that row.
    pdv->dtmConectBanco(true);
    Executa_Script(pdv->ibtPDV, "create generator GEN_TESTE;");
    EXPECT_EQ(pdv->BuscaGerador("GEN_TESTE"), 1);
    // The name is lower-cased in the statement, and each call advances the generator by one.
    EXPECT_EQ(pdv->BuscaGerador("gen_teste"), 2);
    EXPECT_EQ(pdv->qryprocesso.SQL,
              (QStringList{"Select gen_id(gen_teste,1) codigo from", "( Select sum(codigo) codigo from gerador )"}));

    EXPECT_EQ(pdv->BuscaUltimo("ITENS", "ID"), 1);  // empty table
    pdv->INSERTFILE("ITENS", {"ID", "041", "NOME", "a"});
    // The literal "041" is stored as 41, so last plus one gives 42.
    EXPECT_EQ(pdv->BuscaUltimo("ITENS", "ID"), 42);
    // A name that carries extra SQL text throws EDatabaseError instead of running as part of the
    // query.
    EXPECT_THROW(pdv->BuscaGerador("GEN_TESTE,1) codigo from rdb$database union select 1"), EDatabaseError);
}

TEST_F(DtmPdvTest, SlotsSelectAndCloseAndInjectedValuesStayLiterals)
{
    // This value closes the quote and adds an always-true condition.
    const QString malicioso = "x') or ('1'='1";
    // Every value is written as a quoted literal, number columns included.
    pdv->INSERTFILE("ITENS", {"ID", "01", "NOME", malicioso, "VALOR", "1.5"});
    pdv->INSERTFILE("ITENS", {"ID", "02", "NOME", "outro", "VALOR", "2"});
    EXPECT_EQ(pdv->qryprocesso.SQL,
              (QStringList{"Insert into ITENS", "( ID,NOME,VALOR )  ", " Values ( '02','outro','2' )  "}));

    // Aspas doubles each apostrophe, so the whole value is compared as one string and only the
    // first row matches.
    ASSERT_TRUE(pdv->SelectFile("1", "ITENS", "NOME=" + Aspas(malicioso)));
    EXPECT_EQ(pdv->qrySelect1.SQL, QStringList{"Select * From ITENS Where ( NOME='x'') or (''1''=''1' )"});
    EXPECT_EQ(pdv->qrySelect1.campo("nome").asString(), malicioso);
    EXPECT_EQ(pdv->qrySelect1.campo("VALOR").asFloat(), 1.5);
    pdv->qrySelect1.proximo();
    EXPECT_TRUE(pdv->qrySelect1.eof());

    // Sorting by ID descending puts row 2 first in the mrg slot.
    EXPECT_TRUE(pdv->SelectFileOrdemCampo("mrg", "ITENS", "1=1", "ID desc", "ID"));
    EXPECT_EQ(pdv->qrySelectMrg.campo("ID").asInteger(), 2);
    // A slot whose query finds no row returns false.
    EXPECT_FALSE(pdv->SelectFile("2", "ITENS", "ID=99"));
    EXPECT_FALSE(pdv->SelectFile("9", "ITENS", "1=1"));  // unknown slot
    // "close" shuts every slot and returns false.
    EXPECT_FALSE(pdv->SelectFile("close", "", ""));
    EXPECT_FALSE(pdv->qrySelect1.ativa());
    EXPECT_FALSE(pdv->qrySelectMrg.ativa());
}

TEST_F(DtmPdvTest, UpdateMatrixSetsEveryFieldEvenEmpty)
{
    pdv->INSERTFILE("ITENS", {"ID", "01", "NOME", "a"});
    pdv->UPDATEFILE_Matriz("ITENS", "ID=1", {"NOME", ""});
    // An empty value is written as '' instead of being skipped.
    EXPECT_EQ(pdv->qryprocesso.SQL, (QStringList{"UPDATE ITENS SET", "NOME=''", "WHERE", "( ID=1 )"}));
    EXPECT_EQ(conta("NOME = ''"), 1);
    pdv->DeleteRegistro("ITENS", "ID=1");
    EXPECT_EQ(conta("1=1"), 0);
}

TEST_F(DtmPdvTest, BatchOverflowExecutesFirstAndEmptyCloseRunsNothing)
{
    // Sets the block limit to 200 characters.
    Grava_Valor_Referencia(*pdv, "edtBufferAtualizar", "I", 200);
    pdv->INSERTFILE_EM_BLOCO("Fecha Bloco", {});  // nothing open: nothing runs
    pdv->INSERTFILE_EM_BLOCO("ABRE BLOCO", {});
    EXPECT_EQ(pdv->limiteBloco(), 200);
    for (int i = 1; i <= 5; ++i)
        pdv->INSERTFILE_EM_BLOCO("ITENS", {"ID", QString::number(i), "NOME", QString(20, 'x'), "VALOR", " "});
    // Two 73-character statements fit a 200-character block: the third and the
    // fifth each found it full, so it ran twice and holds the fifth alone.
    EXPECT_EQ(conta("1=1"), 4);
    EXPECT_EQ(pdv->statementsNoBloco(), 1);
    // The update is queued behind the pending fifth insert and runs with it when the block closes.
    pdv->UPDATEFILE_EM_BLOCO("ITENS", "ID=5", {"NOME", "ultimo"});
    pdv->INSERTFILE_EM_BLOCO("fecha bloco", {});
    EXPECT_EQ(conta("1=1"), 5);
    EXPECT_EQ(conta("NOME='ultimo'"), 1);
    EXPECT_EQ(conta("VALOR is null"), 5);  // blank values were left out

    pdv->INSERTFILE_EM_BLOCO("Abre Bloco", {});
    pdv->INSERTFILE_EM_BLOCO("ITENS", {"ID", " ", "NOME", ""});  // no filled pair: no statement
    EXPECT_EQ(pdv->statementsNoBloco(), 0);
    pdv->INSERTFILE_EM_BLOCO("Fecha Bloco", {});
    EXPECT_EQ(conta("1=1"), 5);

    // A stored limit of 0 falls back to 6000 characters.
    Grava_Valor_Referencia(*pdv, "edtBufferAtualizar", "I", 0);
    pdv->INSERTFILE_EM_BLOCO("Abre Bloco", {});
    EXPECT_EQ(pdv->limiteBloco(), 6000);
}

TEST_F(DtmPdvTest, FailedCommitRollsBackReportsAndReturnsFalse)
{
    // This insert is uncommitted and must not survive the failed commit.
    pdv->INSERTFILE("ITENS", {"ID", "07", "NOME", "perdido"});
    // Another attachment ends ours, as a dropped connection would.
    {
        // This separate connection deletes every other attachment, the module's included, and
        // closes at the end of the block before the commit is tried.
        fb::Banco outro;
        outro.setNome(pasta.caminho("pdv.kzt"));
        outro.conecta();
        fb::Transacao t(outro);
        fb::Consulta q(t);
        q.SQL = {"delete from mon$attachments where mon$attachment_id <> current_connection"};
        q.executa();
        t.commit();
    }
    // The failed commit is rolled back, shows exactly one message and returns false.
    EXPECT_FALSE(pdv->dtmPdvCommit());
    ASSERT_EQ(dialogos.mostrados().size(), 1u);
    EXPECT_EQ(dialogos.mostrados()[0].texto, "Transação não efetuada, será revertida, favor tentar novamente.");

    // A new connection confirms that the insert was not kept.
    fb::Banco leitor;
    leitor.setNome(pasta.caminho("pdv.kzt"));
    leitor.conecta();
    fb::Transacao t(leitor);
    fb::Consulta q(t);
    q.SQL = {"select count(*) from ITENS"};
    q.abre();
    EXPECT_EQ(q.campo(0).asInteger(), 0);
}

TEST_F(DtmPdvTest, CommitKeepsTheTransactionAndOpenCursors)
{
    pdv->INSERTFILE("ITENS", {"ID", "01"});
    pdv->INSERTFILE("ITENS", {"ID", "02"});
    // The select cursor is left open across the commit.
    ASSERT_TRUE(pdv->SelectFileOrdemCampo("1", "ITENS", "1=1", "ID", ""));
    EXPECT_TRUE(pdv->dtmPdvCommit());
    // After the commit the cursor still moves on to the second row.
    pdv->qrySelect1.proximo();
    EXPECT_EQ(pdv->qrySelect1.campo("ID").asInteger(), 2);
    EXPECT_TRUE(dialogos.mostrados().empty());
}
