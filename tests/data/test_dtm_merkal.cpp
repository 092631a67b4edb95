// The store module: settings, product row lock and cash-book posting.
#include "base/dialogos.h"
#include "data/dtm_merkal.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh folder with a store database and a cash-book database side by side, and
// two product rows, COD_RED 5 and 6, to lock.
class DtmMerkalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        Cria_Banco_Fixture(pasta.caminho("merkal.kzt"), {"merkal.sql"});
        // The cash-book file is created next to the store file as caixaKzt.kzt, the path
        // caminhoCaixa is expected to return.
        Cria_Banco_Fixture(pasta.caminho("caixaKzt.kzt"), {"caixa.sql"});
        ASSERT_TRUE(loja.dtmConectBanco(true, pasta.caminho("merkal.kzt")));
        Executa_Script(loja.ibtMerkal, "insert into MERCADORIAS (COD_RED) values (5); insert into MERCADORIAS (COD_RED) values (6);");
    }
    void TearDown() override { Instala_Dialogos(nullptr); }
    // Writes a Config_Geral row with the key upper-cased and commits it, so later reads and a
    // second connection such as outroCaixa can see the setting.
    void configura(const QString& chave, const QString& valor)
    {
        loja.INSERTFILE("Config_Geral", {"Campo_Ref", chave.toUpper(), "Campo_Valor", valor});
        ASSERT_TRUE(loja.dtmCommit());
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    TdtmMerkal loja;
};

}  // namespace

TEST_F(DtmMerkalTest, StoreSettingsAndMatrixSkippingEmptyValues)
{
    configura("chk4CaixaGeral", "sim");
    EXPECT_EQ(loja.Busca_Valor_Referencia_merkal("chk4caixageral"), "sim");
    // The lower-case key reaches the query upper-cased, so it matches the key configura stored.
    EXPECT_EQ(loja.qrytmp.SQL, QStringList{"Select * From Config_Geral Where ( Campo_Ref='CHK4CAIXAGERAL' )"});
    EXPECT_TRUE(loja.Configuracao_Sim("chk4CaixaGeral"));
    // A key with no row reads as an empty string instead of failing.
    EXPECT_EQ(loja.Busca_Valor_Referencia_merkal("nenhuma"), "");

    // A marker statement shows whether the update below replaces the statement text.
    loja.qryprocesso.SQL = QStringList{"nada"};
    // Empty values are skipped, and with none left no UPDATE is built; the local module's matrix
    // update writes empty values instead.
    loja.UPDATEFILE_Matriz("Config_Geral", "1=1", {"Campo_Valor", ""});
    EXPECT_EQ(loja.qryprocesso.SQL, QStringList{"nada"});  // nothing executed
    EXPECT_EQ(loja.Busca_Valor_Referencia_merkal("chk4caixageral"), "sim");
}

TEST_F(DtmMerkalTest, NoWaitRowLockFailsAtOnceWhenAnotherTransactionHoldsTheRow)
{
    EXPECT_TRUE(loja.blockRecnoMercadoria(5));  // setting off: the database is not touched
    // From here on, each call tries a row lock that does not wait.
    configura("blockRecnoMercadoria", "SIM");

    TdtmMerkal outroCaixa;
    ASSERT_TRUE(outroCaixa.dtmConectBanco(true, pasta.caminho("merkal.kzt")));
    // The no-op update takes a write lock on row 5 in outroCaixa's transaction, which stays open
    // until the rollback below.
    outroCaixa.UPDATEFILE("MERCADORIAS", "COD_RED=COD_RED", "COD_RED=5");  // holds row 5, uncommitted

    // The lock attempt fails at once instead of waiting, and the lock query is left closed.
    EXPECT_FALSE(loja.blockRecnoMercadoria(5));
    EXPECT_EQ(loja.qryBloqueio.SQL,
              (QStringList{"Select cod_red from mercadorias ", "where cod_red = 05", "with  lock "}));
    EXPECT_FALSE(loja.qryBloqueio.ativa());
    // Only the contested row is refused; row 6 is free.
    EXPECT_TRUE(loja.blockRecnoMercadoria(6));
    outroCaixa.dtmRollback();
    // Once the other transaction ends, row 5 can be locked again.
    EXPECT_TRUE(loja.blockRecnoMercadoria(5));
}

TEST_F(DtmMerkalTest, CashBookPostingWritesTheMovement)
{
    configura("chk4CaixaGeral", "SIM");
    ASSERT_EQ(loja.caminhoCaixa(), pasta.caminho("caixaKzt.kzt"));
    ASSERT_TRUE(loja.dtmConectBancoCx(true));
    // This chart row has 1 and 2 as its fourth and fifth values; the posting to "1.2.0.0.0.0" is
    // expected to take its code 17, type 'D' and second level 2.
    Executa_Script(loja.ibtCaixa, "insert into CONTASC values (17, 'D', 'Vendas', 1, 2, 0, 0, 0, 0);");

    // The history is 85 characters long: the first 40 go to HISTORICO, the next 40 go to
    // HISTORICO2, and the last 5 'b's are dropped.
    const QString historico = QString(40, 'a') + QString(45, 'b');
    EXPECT_TRUE(loja.LancaCaixaGeral("1.2.0.0.0.0", historico, 3, QDate(2024, 5, 7), 12.5));
    // This posting still reports success but writes no movement, so only one row follows.
    EXPECT_TRUE(loja.LancaCaixaGeral("9.9", "conta inexistente", 3, QDate(2024, 5, 7), 1));  // not in the chart

    ASSERT_TRUE(loja.SelectFile("CX", "Mov_Caixa", "1=1"));
    fb::Consulta& m = loja.qryselectCx;
    EXPECT_EQ(m.campo("NRO_MOV").asInteger(), 1);
    EXPECT_EQ(m.campo("CONTA").asInteger(), 17);
    EXPECT_EQ(m.campo("HISTORICO").asString(), QString(40, 'a'));
    EXPECT_EQ(m.campo("HISTORICO2").asString(), QString(40, 'b'));
    EXPECT_EQ(m.campo("DATA").asDate(), QDate(2024, 5, 7));
    EXPECT_EQ(m.campo("VALOR").asFloat(), 12.5);
    EXPECT_EQ(m.campo("TIPO").asString(), "D");
    // Month 5 and year 2024 give 5 * 10000 + 2024 = 52024.
    EXPECT_EQ(m.campo("MES").asInteger() * 10000 + m.campo("ANO").asInteger(), 52024);
    EXPECT_EQ(m.campo("COD_N2").asInteger(), 2);
    m.proximo();
    EXPECT_TRUE(m.eof());
}

TEST_F(DtmMerkalTest, EmptyGeneratorTableIsAnErrorNotZero)
{
    ASSERT_TRUE(loja.dtmConectBancoCx(true));
    // A fresh cash-book generator yields 1 on its first call.
    EXPECT_EQ(loja.BuscaGerador_CX("GEN_NRO_MOVCAIXA"), 1);
    loja.DeleteRegistro("MERCADORIAS", "1=0");  // store side untouched
    // With GERADOR emptied, the generator look-up throws instead of returning a number.
    Executa_Script(loja.ibtCaixa, "delete from GERADOR;");
    EXPECT_THROW(loja.BuscaGerador_CX("GEN_NRO_MOVCAIXA"), EDatabaseError);
}

TEST_F(DtmMerkalTest, ConnectionFailuresReturnFalseAndThePathIsDerivedOnce)
{
    TdtmMerkal m;
    // A missing file fails the connection, but the cash-book path is still set from that file's
    // folder.
    EXPECT_FALSE(m.dtmConectBanco(true, pasta.caminho("nao_existe.kzt")));
    EXPECT_EQ(m.caminhoCaixa(), pasta.caminho("caixaKzt.kzt"));
    EXPECT_TRUE(m.dtmConectBanco(true, pasta.caminho("merkal.kzt")));
    // Once connected, a new path is ignored and the derived cash-book path stays the same.
    EXPECT_TRUE(m.dtmConectBanco(true, "/outro/lugar/m.kzt"));  // already connected
    EXPECT_EQ(m.caminhoCaixa(), pasta.caminho("caixaKzt.kzt"));
    // Passing false disconnects and returns false.
    EXPECT_FALSE(m.dtmConectBanco(false));
    EXPECT_FALSE(m.dtbMerkal.conectado());
}
