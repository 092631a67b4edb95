// A sale with the store's promotions closed at the till on the simulated
// fiscal printer: the items are priced by the promotions at closing, the
// payment screen lists the discounts and the device gives them at its close,
// so the coupon, the payment and the recorded items agree.
#include "../checkout/tela_pdv_teste.h"
#include "closing/fluxo_fechamento.h"
#include "closing/tmov_pdv_fechamento.h"

#include <QPlainTextEdit>

namespace {

class FechamentoPromocoesTest : public TelaPdvTest {
protected:
    void SetUp() override
    {
        Instala_Servico_Fechamento(&fechamento);
        TelaPdvTest::SetUp();
    }
    void TearDown() override
    {
        TelaPdvTest::TearDown();
        Instala_Servico_Fechamento(nullptr);
    }
    void configura() override
    {
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
              VALUES (1, 'Dinheiro', 'N', 'DINHEIRO', 1, 'N', 1, 'T');
        )");
        Executa_Script(merkal->ibtMerkal, Texto_Fixture("merkal_promocoes.sql"));
        // Beans: 6,99 from 3 units. Rice: take 3, pay 2 (Scantech).
        Executa_Script(merkal->ibtMerkal, R"(
            UPDATE PRODUTO SET PRO_VLR_PROM=6.99, PRO_EM_PROM='T', PRO_EM_PROM_TIPO='Q', PRO_QTD_PROM=3 WHERE PRO_COD=20;
            INSERT INTO CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) VALUES ('CHKCLUBESCANTECH', 'SIM');
            INSERT INTO SCANTECH_PROMO (ID_PROM, ATV_PROM, TIPO_PROM, TIT_PROM, LIM_POR_TICKET)
              VALUES (5, 'T', 'leva_paga', 'ARROZ LEVE 3 PAGUE 2', 0);
            INSERT INTO SCANTECH_ITEM (ID_PROM, COD_BAR_PROM, QTD_PROM, PRECO_PROM, DESC_PROM, PAGA_PROM, TIPO_ITEM)
              VALUES (5, '7891000100103', 3, 0, 0, 2, 'c');
        )");
    }
    // F4, and the payment screen read and confirmed (or left with Esc).
    QStringList fechaEmDinheiro(Qt::Key confirma = Qt::Key_F9)
    {
        QStringList lista;
        quandoModal([&](QWidget* d) {
            auto* tela = static_cast<Tmov_PDV_Fechamento*>(d);
            lista = tela->memoListadecontos1->toPlainText().split('\n');
            lista += tela->memoListadecontos2->toPlainText().split('\n');
            QKeyEvent k(QEvent::KeyPress, confirma, Qt::NoModifier);
            QCoreApplication::sendEvent(d, &k);
        });
        tecla(barras, Qt::Key_F4);
        return lista;
    }

    FechamentoVenda fechamento;
};

}  // namespace

TEST_F(FechamentoPromocoesTest, DescontosDasPromocoesNoCupomENaVenda)
{
    for (int i = 0; i < 3; ++i) {
        digita("20");
        digita("7891000100103");
    }
    EXPECT_EQ(total->text(), "85,05");  // registered prices while selling
    const QStringList lista = fechaEmDinheiro();
    EXPECT_TRUE(lista.contains("FEIJAO PRETO")) << lista.join('|').toStdString();
    EXPECT_TRUE(lista.contains("ARROZ LEVE 3 PAGUE 2")) << lista.join('|').toStdString();
    EXPECT_TRUE(lista.contains("3 = 1,38(-)")) << lista.join('|').toStdString();
    EXPECT_TRUE(lista.contains("3 = 20,90(-)")) << lista.join('|').toStdString();
    EXPECT_TRUE(lista.contains("(-)  22,28")) << lista.join('|').toStdString();

    EXPECT_EQ(total->text(), "0,00") << dialogos.textos().join('|').toStdString();
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cast(cup_vlr_tot as numeric(9,2)) from ecf_cupom"),
              QStringList{"62.77"});
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cast(sum(ite_vlr_tot) as numeric(9,2)) from ecf_item"),
              QStringList{"62.77"});
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cast(sum(ite_des_acr) as numeric(9,2)) from ecf_item"),
              QStringList{"20.9"});
    EXPECT_EQ(Status_Impressora(), "Livre");  // the device closed with the discount
}

// A closing given up: the Scantech discount goes, the total is the
// registered prices' again (the quantity promotion stays settled).
TEST_F(FechamentoPromocoesTest, PagamentoCanceladoDesfazODescontoScantech)
{
    for (int i = 0; i < 3; ++i)
        digita("7891000100103");
    fechaEmDinheiro(Qt::Key_Escape);
    EXPECT_EQ(total->text(), "62,70");
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from ecf_cupom"), QStringList{"0"});
    // Closed again: the same discount.
    fechaEmDinheiro();
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cast(cup_vlr_tot as numeric(9,2)) from ecf_cupom"),
              QStringList{"41.8"});
}
