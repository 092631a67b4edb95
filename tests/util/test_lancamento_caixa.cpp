// Cash movements posted into the open counter-cash period.
#include "base/dialogos.h"
#include "base/erros.h"
#include "base/relogio.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"
#include "util/lancamento_caixa.h"

#include <gtest/gtest.h>

namespace {

// Period 1 is closed ('F') with 50 opening, period 7 is open ('T') with 100; the clock fixes the
// date and time written to the history.
class LancamentoCaixaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        instalaRelogio(&relogioFalso);
        pdv.dtmConectBanco(true);
        Executa_Script(pdv.ibtPDV, R"(
            CREATE TABLE CX_MOVIMENTO (CX_ID INTEGER DEFAULT 0, CX_ATIVO VARCHAR(1),
              CX_VLR_ABE NUMERIC(18,4) DEFAULT 0, CX_VLR_ENT NUMERIC(18,4) DEFAULT 0,
              CX_VLR_SAI NUMERIC(18,4) DEFAULT 0, CX_VLR_FEC NUMERIC(18,4) DEFAULT 0,
              CX_VLR_PARC NUMERIC(18,4) DEFAULT 0, CX_VLR_TRO NUMERIC(18,4) DEFAULT 0);
            CREATE TABLE CX_PAGAMENTO (PAG_CX_ID INTEGER DEFAULT 0, PAG_FOR_COD INTEGER DEFAULT 0,
              PAG_VLR_ENT NUMERIC(18,4) DEFAULT 0, PAG_VLR_SAI NUMERIC(18,4) DEFAULT 0);
            CREATE TABLE CX_HISTORICO (HIS_CX_ID INTEGER DEFAULT 0, HIS_DESC VARCHAR(100), HIS_DATA DATE,
              HIS_HORA VARCHAR(8), HIS_VLR_ENT NUMERIC(18,4) DEFAULT 0, HIS_VLR_SAI NUMERIC(18,4) DEFAULT 0);
            INSERT INTO CX_MOVIMENTO (CX_ID, CX_ATIVO, CX_VLR_ABE) VALUES (1, 'F', 50);
            INSERT INTO CX_MOVIMENTO (CX_ID, CX_ATIVO, CX_VLR_ABE) VALUES (7, 'T', 100);
        )");
    }
    void TearDown() override
    {
        instalaRelogio(nullptr);
        Instala_Dialogos(nullptr);
    }
    void caixaBalcao(bool ligado)
    {
        // Writes the counter-cash switch and commits it, so each case starts from a stored
        // setting.
        Grava_Valor_Referencia(pdv, "edtCaixaBalcao", "B", ligado);
        ASSERT_TRUE(pdv.dtmPdvCommit());
    }
    QStringList linhas(const QString& sql) { return Primeira_Coluna(pdv.ibtPDV, sql); }
    // abe ent sai tro parc fec of every period, in id order.
    QStringList movimentos()
    {
        return linhas("select cx_id||': '||cx_vlr_abe||' '||cx_vlr_ent||' '||cx_vlr_sai||' '||cx_vlr_tro||' '||"
                      "cx_vlr_parc||' '||cx_vlr_fec from cx_movimento order by cx_id");
    }
    QStringList pagamentos()
    {
        return linhas("select pag_cx_id||'/'||pag_for_cod||': '||pag_vlr_ent||' '||pag_vlr_sai from cx_pagamento "
                      "order by pag_for_cod");
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    RelogioFalso relogioFalso{QDateTime(QDate(2024, 1, 15), QTime(10, 30, 5))};
    TdtmPDV pdv{Cria_Banco_Fixture(pasta.caminho("caixa.kzt"), {"local.sql"})};
};

}  // namespace

TEST_F(LancamentoCaixaTest, NothingPostedWithoutCounterCashOrOpenPeriod)
{
    const struct {
        bool balcao;
        const char* preparo;
    } casos[] = {
        {false, ""},
        {true, "update cx_movimento set cx_ativo='F'"},
        {true, "update cx_movimento set cx_id=0, cx_ativo='T' where cx_id=7"},  // cases run in order
    };
    // The cases build on each other: switch off; switch on with all periods closed; then period 7
    // reopened under id 0.
    for (const auto& c : casos) {
        caixaBalcao(c.balcao);
        if (*c.preparo)
            Executa_Script(pdv.ibtPDV, c.preparo);
        // The call returns 0 whenever nothing is posted.
        EXPECT_EQ(Lanca_mov_caixa(pdv, {"1", "DINHEIRO", "10", "N", "0"}, 2, "E", {"Suprimento", "5"}), 0) << c.preparo;
        EXPECT_TRUE(pagamentos().isEmpty());
        EXPECT_TRUE(linhas("select his_desc from cx_historico").isEmpty());
        // All movement columns summing to 0 shows no period was touched, the open one included.
        EXPECT_EQ(linhas("select sum(cx_vlr_ent + cx_vlr_sai + cx_vlr_tro + cx_vlr_parc + cx_vlr_fec) from cx_movimento"),
                  QStringList{"0"});
    }
}

TEST_F(LancamentoCaixaTest, SaleAndItsCancellingMovePaymentFormsOnAccountAndChange)
{
    caixaBalcao(true);
    // Two whole groups; the incomplete third one is ignored.
    EXPECT_EQ(Lanca_mov_caixa(pdv, {"1", "DINHEIRO", "30.50", "N", "0", "4", "CREDIARIO", "20", "S", "0", "9", "X", "99"},
                              4.5, "E", {}),
              7);
    // Period 7: cash 30.50 goes to entries, the on-account 20 to parc and the 4.5 change to tro;
    // the closing 126 is 100 + 30.5 − 4.5, so parc does not count.
    EXPECT_EQ(movimentos(), (QStringList{"1: 50.0000 0.0000 0.0000 0.0000 0.0000 0.0000",
                                         "7: 100.0000 30.5000 0.0000 4.5000 20.0000 126.0000"}));
    EXPECT_EQ(pagamentos(), (QStringList{"7/1: 30.5000 0.0000", "7/4: 20.0000 0.0000"}));

    EXPECT_EQ(Lanca_mov_caixa(pdv, {"1", "DINHEIRO", "10", "N", "0"}, 0, "E", {}), 7);
    // A second cash sale of 10 adds to the same row of form 1: 30.5 + 10 = 40.5.
    EXPECT_EQ(pagamentos(), (QStringList{"7/1: 40.5000 0.0000", "7/4: 20.0000 0.0000"}));

    // The first sale cancelled: money out, the account sale taken back.
    EXPECT_EQ(Lanca_mov_caixa(pdv, {"4", "CREDIARIO", "20", "S", "0", "1", "DINHEIRO", "30.50", "N", "0"}, 4.5, "S", {}),
              7);
    // Cancelling with "S": 30.5 goes out, parc and tro drop back to 0, and the closing is 100 +
    // 40.5 − 30.5 = 110; each form's amount goes to its out column.
    EXPECT_EQ(movimentos()[1], "7: 100.0000 40.5000 30.5000 0.0000 0.0000 110.0000");
    EXPECT_EQ(pagamentos(), (QStringList{"7/1: 40.5000 30.5000", "7/4: 20.0000 20.0000"}));
}

TEST_F(LancamentoCaixaTest, EntriesGoToTheHistoryCutAt100Characters)
{
    caixaBalcao(true);
    const QString observacao = "d'Ávila " + QString(120, 'x');
    EXPECT_EQ(Lanca_mov_caixa(pdv, {}, 0, "S", {"Sangria de caixa: " + observacao, "15.25", "sem valor"}), 7);
    EXPECT_EQ(linhas("select his_cx_id||'|'||his_desc||'|'||his_vlr_ent||'|'||his_vlr_sai||'|'||his_data||'|'||his_hora "
                     "from cx_historico"),
              QStringList{"7|" + ("Sangria de caixa: " + observacao).left(100) + "|0.0000|15.2500|2024-01-15|10:30:05"});
    // Closing 84.75 is 100 − 15.25; the supply of 40 below brings it to 124.75.
    EXPECT_EQ(movimentos()[1], "7: 100.0000 0.0000 15.2500 0.0000 0.0000 84.7500");

    EXPECT_EQ(Lanca_mov_caixa(pdv, {}, 0, "E", {"Suprimento de caixa: troco", "40"}), 7);
    EXPECT_EQ(movimentos()[1], "7: 100.0000 40.0000 15.2500 0.0000 0.0000 124.7500");
}

TEST_F(LancamentoCaixaTest, TextsThatAreNotAmountsOrCodesChangeNothing)
{
    caixaBalcao(true);
    const QStringList antes = movimentos();
    // The bad amount is in the second group, yet the valid first group must not be posted either,
    // as the empty payments below show.
    EXPECT_THROW(Lanca_mov_caixa(pdv, {"1", "DINHEIRO", "10", "N", "0", "2", "X", "1)+(1", "N", "0"}, 0, "E", {}),
                 EConvertError);
    EXPECT_THROW(Lanca_mov_caixa(pdv, {"1 or 1=1", "DINHEIRO", "10", "N", "0"}, 0, "E", {}), EConvertError);
    EXPECT_THROW(Lanca_mov_caixa(pdv, {}, 0, "E", {"Suprimento", "5;delete from cx_movimento"}), EConvertError);
    // None of the rejected calls may leave any change behind.
    EXPECT_EQ(movimentos(), antes);
    EXPECT_TRUE(pagamentos().isEmpty());
}
