// Stock postings in the store database: write-offs, the retry queue shared by
// the tills, stock per company and automatic production.
#include "base/dialogos.h"
#include "base/erros.h"
#include "base/relogio.h"
#include "data/dtm_merkal.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"
#include "util/estoque_mercadoria.h"

#include <gtest/gtest.h>

// Changes come in triples of column, value and operator. "+" and "-" build coalesce arithmetic and
// "=" assigns a quoted text. Every change to qtd_est is summed into variacaoQtdEst.
TEST(MontaSetEstoque, NumbersReformattedTextsQuotedColumnsChecked)
{
    // A triple with an empty value, qtd_est_2 here, is left out of the assignments.
    const ListaSetEstoque venda = Monta_Set_Estoque(
        {"qtd_est", "2", "-", "Data_UltVen", "01/15/2024", "=", "qtd_est_2", "", "+", "qtd_est", "1,5"});
    EXPECT_EQ(venda.atribuicoes, "qtd_est=coalesce(qtd_est,0)-(2),Data_UltVen='01/15/2024'");
    EXPECT_EQ(venda.variacaoQtdEst, -2);

    // " 1,5" is trimmed and its comma becomes a point. Subtracting -0.25 adds 0.25, so
    // variacaoQtdEst is 1.5 + 0.25 = 1.75, and the quote inside d'x is doubled.
    const ListaSetEstoque soma = Monta_Set_Estoque({"QTD_EST", " 1,5", "+", "qtd_est", "-0.25", "-", "obs", "d'x", "="});
    EXPECT_EQ(soma.atribuicoes, "QTD_EST=coalesce(QTD_EST,0)+(1.5),qtd_est=coalesce(qtd_est,0)-(-0.25),obs='d''x'");
    EXPECT_EQ(soma.variacaoQtdEst, 1.75);

    // Each is refused with an Exception: a column name containing "=", a value with parentheses,
    // the operator "*", and a text with a double quote.
    const QStringList invalidas[] = {
        {"qtd_est=0,x", "1", "+"},
        {"qtd_est", "1)+(1", "+"},
        {"qtd_est", "1", "*"},
        {"Data_UltVen", "a\"b", "="},
    };
    for (const QStringList& alteracoes : invalidas)
        EXPECT_THROW(Monta_Set_Estoque(alteracoes), Exception) << alteracoes.join('|').toStdString();
}

namespace {

// Each test gets a new store database from merkal.sql with products 5 to 12; product 10 is made
// from 11 and 12. Scripted dialogs and a fake clock are installed before the connection is made.
class EstoqueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        instalaRelogio(&relogioFalso);
        ASSERT_TRUE(loja.dtmConectBanco(true, banco));
        // 6 is a service, 7 is linked to product 5, 8 has stock control off, and 10 is a composite
        // of 11 and 12.
        Executa_Script(loja.ibtMerkal, R"(
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST, QTD_EST_2) VALUES (5, 10, 10);
            INSERT INTO MERCADORIAS (COD_RED, PRO_SERVICO) VALUES (6, 'T');
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST, COD_PRO_CAS) VALUES (7, 1, 5);
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST, PRO_EST) VALUES (8, 0, 'F');
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (10, 4);
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (11, 10);
            INSERT INTO MERCADORIAS (COD_RED, QTD_EST) VALUES (12, 10);
            INSERT INTO PRODUTOCOMPOSTO VALUES (10, 3, 11, 2);
            INSERT INTO PRODUTOCOMPOSTO VALUES (10, 3, 12, 1);
        )");
    }
    void TearDown() override
    {
        // Uninstalled here, so nothing later still reaches the fixture's clock and dialogs after
        // they are destroyed.
        instalaRelogio(nullptr);
        Instala_Dialogos(nullptr);
    }
    // Writes one Config_Geral row, with the key upper-cased, and commits it so that later calls
    // read it.
    void configura(const QString& chave, const QString& valor)
    {
        loja.INSERTFILE("Config_Geral", {"Campo_Ref", chave.toUpper(), "Campo_Valor", valor});
        ASSERT_TRUE(loja.dtmCommit());
    }
    QStringList linhas(const QString& sql) { return Primeira_Coluna(loja.ibtMerkal, sql); }
    // "qtd_est qtd_est_2" of the product, or an empty string when it has no row.
    QString estoque(int produto)
    {
        return linhas(QString("select qtd_est||' '||qtd_est_2 from mercadorias where cod_red=%1").arg(produto)).value(0);
    }
    // The retry queue as "product status command" rows, in a fixed order so lists can be compared.
    QStringList fila()
    {
        return linhas("select cod_mer||' '||status||' '||coalesce(comando,'') from log_at_estoque "
                      "order by cod_mer, status, comando");
    }
    // A second till on the same store database.
    std::unique_ptr<TdtmMerkal> outroCaixa()
    {
        auto outro = std::make_unique<TdtmMerkal>();
        EXPECT_TRUE(outro->dtmConectBanco(true, banco));
        return outro;
    }
    // Passes true then false, the pair that in the first test moves qtd_est only.
    void venda(qint64 produto, double quantidade, const QString& empresa = "0", const QString& sinal = "-")
    {
        Baixa_Mercadoria(loja, "03", produto, 123, empresa, sinal, "Cliente", true, false, QDate(2024, 1, 15), quantidade);
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    // 10:00 on the fake clock is the hora_alt 36000 (10 × 3600 seconds) read back from the history
    // and the queue.
    RelogioFalso relogioFalso{QDateTime(QDate(2024, 1, 16), QTime(10, 0, 0))};
    // Declared after pasta, whose path it uses, and before loja, which SetUp connects to it.
    QString banco = Cria_Banco_Fixture(pasta.caminho("merkal.kzt"), {"merkal.sql"});
    TdtmMerkal loja;
};

}  // namespace

TEST_F(EstoqueTest, SaleAndReversalMoveStocksDateAndHistory)
{
    const QString cliente = "Maria, da Silva " + QString(60, 'x');
    // The comma in the name becomes a point in the history. "C.F. " is put in front and the text
    // is cut to 60 characters.
    Baixa_Mercadoria(loja, "03", 5, 123, "0", "-", cliente, true, true, QDate(2024, 1, 15), 2.5);
    EXPECT_EQ(estoque(5), "7.500 7.500");
    EXPECT_EQ(linhas("select data_ultven from mercadorias where cod_red=5"), QStringList{"15/01/2024"});

    // A reversal ("+") with the pair true/false moves qtd_est only, and its history text starts
    // with "Est.C.F. ".
    Baixa_Mercadoria(loja, "03", 5, 124, "0", "+", "Maria", true, false, QDate(2024, 1, 16), 1);
    EXPECT_EQ(estoque(5), "8.500 7.500");
    // With both flags false the stocks stay as they were.
    Baixa_Mercadoria(loja, "03", 5, 125, "0", "-", "Maria", false, false, QDate(2024, 1, 16), 1);  // nothing to move
    EXPECT_EQ(estoque(5), "8.500 7.500");

    EXPECT_EQ(linhas("select data_alt||'|'||hora_alt||'|'||nro_doc||'|'||his_log||'|'||oper||'|'||qtd_est_log||'|'||"
                     "qtd_est_pro||'|'||cod_mer from logestoque order by nro_doc"),
              (QStringList{"2024-01-15|36000|123|" + ("C.F. Maria. da Silva " + QString(60, 'x')).left(60) + "|-|2.500|0.000|5",
                           "2024-01-16|36000|124|Est.C.F. Maria|+|1.000|0.000|5"}));
    // With every update applied, nothing goes to the queue.
    EXPECT_TRUE(fila().isEmpty());
}

// A service and a product without stock control end at zero stock. A sale of 7 moves product 5
// instead (10 - 3 = 7) and leaves 7 at 1, yet the history names 6, 7 and 8 and never 5.
TEST_F(EstoqueTest, ServicesKeepZeroStockAndALinkedProductMovesTheOther)
{
    venda(6, 3);
    venda(8, 3);  // no stock control
    EXPECT_EQ(estoque(6), "0.000 0.000");
    EXPECT_EQ(estoque(8), "0.000 0.000");

    venda(7, 3);
    EXPECT_EQ(estoque(7), "1.000 0.000");
    EXPECT_EQ(estoque(5), "7.000 10.000");
    EXPECT_EQ(linhas("select cod_mer from logestoque order by cod_mer"), (QStringList{"6", "7", "8"}));
}

TEST_F(EstoqueTest, CompositeProducedAutomaticallyKeepsItsStockAndConsumesComponents)
{
    // Production off: the composite only loses the 2 sold, going from 4 to 2, and its components
    // stay as they were.
    venda(10, 2);  // production off
    EXPECT_EQ(estoque(10), "2.000 0.000");
    EXPECT_EQ(estoque(11), "10.000 0.000");

    // Both settings are needed, and "SIM" and "sim" are both accepted.
    configura("chkBotaoFichaProduto", "SIM");
    configura("chkBaixaautProduto", "sim");
    venda(10, 2);
    // Production adds the 2 about to be sold, so the composite's stock stays at 2.
    EXPECT_EQ(estoque(10), "2.000 0.000");
    // factor 1/3 -> 0.33333333: 2 x 2 x factor = 1.333, 2 x 1 x factor = 0.667
    EXPECT_EQ(estoque(11), "8.667 0.000");
    EXPECT_EQ(estoque(12), "9.333 0.000");
    // The production entries carry document number 0.
    EXPECT_EQ(linhas("select cod_mer||' '||oper||' '||qtd_est_log||' '||nro_doc||' '||his_log from logestoque "
                     "where his_log starting 'Producao' order by cod_mer"),
              (QStringList{"10 + 2.000 0 Producao de Estoque Automatica", "11 - 1.333 0 Producao de Estoque Automatica",
                           "12 - 0.667 0 Producao de Estoque Automatica"}));
}

// Stock per company is kept only once chkCtrl_x_Estoque is on, and never for a service.
TEST_F(EstoqueTest, StockPerCompanyWhenTheStoreControlsIt)
{
    venda(5, 1);
    EXPECT_TRUE(linhas("select cod_mer from estoque_empresa").isEmpty());

    configura("chkCtrl_x_Estoque", "SIM");
    // Both "0" and "" post to company 3: -2 - 1 = -3. Company 7 gets -4 + 0.5 = -3.5.
    venda(5, 2);          // "0": the shop's company
    venda(5, 1, "");
    venda(5, 4, "7");
    venda(5, 0.5, "7", "+");
    venda(6, 1);          // a service has none
    EXPECT_EQ(linhas("select cod_mer||'/'||cod_emp||': '||qtd_est from estoque_empresa order by cod_emp"),
              (QStringList{"5/3: -3.000", "5/7: -3.500"}));
}

// Another till holds product 5 uncommitted, so the sale's update cannot apply. It is queued once
// with status 0 and the clock's 36000, and the other till's -3 leaves 7.
TEST_F(EstoqueTest, ChangeThatCannotBeAppliedIsQueuedOnceAndNothingIsLost)
{
    auto outro = outroCaixa();
    Ajusta_Mercadoria(*outro, 5, {"qtd_est", "3", "-"}, "3");  // holds product 5, not yet committed

    Baixa_Mercadoria(loja, "03", 5, 123, "0", "-", "Cliente", true, false, QDate(2024, 1, 15), 2);
    ASSERT_TRUE(loja.dtmCommit());
    // Queued with the date in double quotes; the queue reader gives it back in single quotes.
    EXPECT_EQ(fila(), QStringList{"5 0 qtd_est=coalesce(qtd_est,0)-(2),Data_UltVen=\"01/15/2024\""});
    EXPECT_EQ(linhas("select timer from log_at_estoque"), QStringList{"36000"});
    ASSERT_TRUE(outro->dtmCommit());
    EXPECT_EQ(estoque(5), "7.000 10.000");

    // The next change replays the queue first.
    Ajusta_Mercadoria(loja, 5, {"qtd_est", "1", "-"}, "3");
    ASSERT_TRUE(loja.dtmCommit());
    EXPECT_EQ(estoque(5), "4.000 10.000");
    EXPECT_EQ(linhas("select status from log_at_estoque"), QStringList{"2"});
    EXPECT_EQ(linhas("select data_ultven from mercadorias where cod_red=5"), QStringList{"15/01/2024"});
}

// An update with an unknown column is queued whole and changes nothing. When only the later
// zero-stock step for services fails, the stock moves and nothing is queued.
TEST_F(EstoqueTest, OnlyAFailedMainUpdateIsQueued)
{
    Ajusta_Mercadoria(loja, 5, {"qtd_est", "1", "-", "coluna_que_nao_existe", "1", "+"}, "3");
    EXPECT_EQ(fila(), QStringList{"5 0 qtd_est=coalesce(qtd_est,0)-(1),coluna_que_nao_existe=coalesce(coluna_que_nao_existe,0)+(1)"});
    EXPECT_EQ(estoque(5), "10.000 10.000");
    Executa_Script(loja.ibtMerkal, "delete from log_at_estoque");

    // The change went in; only the zero-stock rule for services fails.
    Executa_Script(loja.ibtMerkal, "alter table mercadorias drop pro_est");
    Ajusta_Mercadoria(loja, 5, {"qtd_est", "1", "-"}, "3");
    EXPECT_EQ(estoque(5), "9.000 10.000");
    EXPECT_TRUE(fila().isEmpty());
}

// Only status-0 rows are read. The first till to claim a row applies it, so the other till's
// replay of the same row is refused and the -2 lands once (10 - 2 = 8).
TEST_F(EstoqueTest, TwoTillsReplayingTheSameQueueApplyItOnce)
{
    Executa_Script(loja.ibtMerkal, R"(
        INSERT INTO LOG_AT_ESTOQUE (COD_MER, STATUS, COMANDOMEMO) VALUES (5, 0, 'qtd_est=coalesce(qtd_est,0)-(2),Data_UltVen="01/15/2024"');
        INSERT INTO LOG_AT_ESTOQUE (COD_MER, STATUS, COMANDOMEMO) VALUES (11, 0, '');
        INSERT INTO LOG_AT_ESTOQUE (COD_MER, STATUS, COMANDOMEMO) VALUES (12, 40, 'qtd_est=0');
    )");
    auto outro = outroCaixa();
    const auto lidasAntes = Fila_Estoque_Pendente(*outro);
    ASSERT_EQ(lidasAntes.size(), 2u);
    EXPECT_EQ(lidasAntes[0].atribuicoes, "qtd_est=coalesce(qtd_est,0)-(2),Data_UltVen='01/15/2024'");

    EXPECT_EQ(Ajusta_Mercadoria_do_Log(loja), 1);
    // The first till's claim, still uncommitted, keeps this till from applying the row.
    EXPECT_EQ(Ajusta_Mercadoria_do_Log(*outro), 0);  // claimed by the first till, not yet committed
    ASSERT_TRUE(outro->dtmCommit());
    ASSERT_TRUE(loja.dtmCommit());
    EXPECT_FALSE(Reaplica_Da_Fila(*outro, lidasAntes[0]));  // read while pending, replayed since
    EXPECT_EQ(Ajusta_Mercadoria_do_Log(*outro), 0);
    ASSERT_TRUE(outro->dtmCommit());

    EXPECT_EQ(estoque(5), "8.000 10.000");
    // The row with status 40 is never read, so its qtd_est=0 is not applied.
    EXPECT_EQ(estoque(12), "10.000 0.000");
    EXPECT_EQ(fila(), QStringList{"5 2 "});  // the empty row deleted, the old one aged out
}

// The queue row stays at status 0 while another till holds the product, whether the lock is
// checked first or the update itself fails; once the product is released it replays, 10 - 2 = 8.
TEST_F(EstoqueTest, QueueRowStaysPendingWhileItsProductIsLocked)
{
    configura("blockRecnoMercadoria", "SIM");
    Executa_Script(loja.ibtMerkal,
                   "INSERT INTO LOG_AT_ESTOQUE (COD_MER, STATUS, COMANDOMEMO) VALUES (5, 0, 'qtd_est=coalesce(qtd_est,0)-(2)')");
    for (bool comBloqueio : {true, false}) {
        auto outro = outroCaixa();
        if (!comBloqueio)
            Executa_Script(loja.ibtMerkal, "update config_geral set campo_valor='NAO'");  // the update itself fails
        // A no-op update that holds product 5's row until this till commits.
        outro->UPDATEFILE("MERCADORIAS", "COD_RED=COD_RED", "COD_RED=5");

        EXPECT_EQ(Ajusta_Mercadoria_do_Log(loja), 0);
        ASSERT_TRUE(loja.dtmCommit());
        EXPECT_EQ(linhas("select status from log_at_estoque"), QStringList{"0"});
        ASSERT_TRUE(outro->dtmCommit());
    }
    EXPECT_EQ(Ajusta_Mercadoria_do_Log(loja), 1);
    ASSERT_TRUE(loja.dtmCommit());
    EXPECT_EQ(estoque(5), "8.000 10.000");
}

// Both rows for product 5 replay in one pass (10 - 2 - 3 = 5). The row already claimed by the
// other till is skipped, and that till's -1 leaves 9.
TEST_F(EstoqueTest, QueueRowsOfOneProductAllReplayAndARowClaimedByAnotherTillIsSkipped)
{
    Executa_Script(loja.ibtMerkal, R"(
        INSERT INTO LOG_AT_ESTOQUE (COD_MER, STATUS, COMANDOMEMO) VALUES (5, 0, 'qtd_est=coalesce(qtd_est,0)-(2)');
        INSERT INTO LOG_AT_ESTOQUE (COD_MER, STATUS, COMANDOMEMO) VALUES (11, 0, 'qtd_est=coalesce(qtd_est,0)-(1)');
        INSERT INTO LOG_AT_ESTOQUE (COD_MER, STATUS, COMANDOMEMO) VALUES (5, 0, 'qtd_est=coalesce(qtd_est,0)-(3)');
    )");
    auto outro = outroCaixa();
    const auto lidas = Fila_Estoque_Pendente(*outro);
    ASSERT_EQ(lidas.size(), 3u);
    ASSERT_EQ(lidas[1].produto, 11);
    EXPECT_TRUE(Reaplica_Da_Fila(*outro, lidas[1]));  // claimed and applied, not yet committed

    EXPECT_EQ(Ajusta_Mercadoria_do_Log(loja), 2);
    ASSERT_TRUE(loja.dtmCommit());
    ASSERT_TRUE(outro->dtmCommit());
    EXPECT_EQ(Ajusta_Mercadoria_do_Log(loja), 0);
    ASSERT_TRUE(loja.dtmCommit());

    EXPECT_EQ(estoque(5), "5.000 10.000");
    EXPECT_EQ(estoque(11), "9.000 0.000");
    EXPECT_EQ(fila(), (QStringList{"5 2 ", "5 2 ", "11 1 "}));
}

// A queue that cannot be read throws ErroFirebird instead of passing for an empty queue. A sale
// then throws too, and a rollback leaves the stock as it was.
TEST_F(EstoqueTest, AQueueThatCannotBeReadIsReportedNotTakenForEmpty)
{
    // The shape of the shop's table is not what the till reads.
    Executa_Script(loja.ibtMerkal, R"(
        INSERT INTO LOG_AT_ESTOQUE (COD_MER, STATUS, COMANDOMEMO) VALUES (5, 0, 'qtd_est=coalesce(qtd_est,0)-(2)');
        ALTER TABLE LOG_AT_ESTOQUE DROP COMANDOMEMO;
    )");
    EXPECT_THROW(Ajusta_Mercadoria_do_Log(loja), fb::ErroFirebird);
    EXPECT_THROW(venda(5, 1), fb::ErroFirebird);  // the caller's transaction learns it
    loja.dtmRollback();
    EXPECT_EQ(estoque(5), "10.000 10.000");
}

// A key of the wrong length, with a non-hex character, or with extra text after it throws
// EConvertError, and neither the stock nor the queue changes.
TEST_F(EstoqueTest, AQueueKeyThatIsNotSixteenHexDigitsIsRefused)
{
    Executa_Script(loja.ibtMerkal,
                   "INSERT INTO LOG_AT_ESTOQUE (COD_MER, STATUS, COMANDOMEMO) VALUES (5, 0, 'qtd_est=coalesce(qtd_est,0)-(2)')");
    for (const QString chave : {"", "00000000000000", "000000000000000G", "0000000000000000' or '1'='1"})
        EXPECT_THROW(Reaplica_Da_Fila(loja, {chave, 5, "qtd_est=0"}), EConvertError) << chave.toStdString();
    EXPECT_EQ(estoque(5), "10.000 10.000");
    EXPECT_EQ(fila(), QStringList{"5 0 "});
}
