// Closing a sale from the till: the payment screen over the keys, the coupon
// closed on the simulated fiscal printer and the sale recorded.
#include "../checkout/tela_pdv_teste.h"
#include "closing/fluxo_fechamento.h"
#include "data/dtm_receber.h"
#include "data/script_sql.h"

#include <QFile>

namespace {

// Two payment forms are configured, cash (1) and cheque (2). The closing service is installed
// before the base SetUp builds the screen.
class TelaFechamentoTest : public TelaPdvTest {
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
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
              VALUES (2, 'Cheque', 'N', 'CHEQUE', 2, 'N', 1, 'T');
        )");
    }

    FechamentoVenda fechamento;
};

TEST_F(TelaFechamentoTest, F4PagaComTrocoEGravaAVenda)
{
    digita("7891000100103");
    digita("20");
    ASSERT_EQ(total->text(), "28,35");

    // Cancelled once: the sale stays; the amounts typed are kept for the next try.
    quandoModal([this](QWidget* d) { tecla(d, Qt::Key_Escape); });
    // Esc on the payment screen leaves the sale open: the total stays and the printer stays "Em
    // venda", with the coupon still open on the device.
    tecla(barras, Qt::Key_F4);
    EXPECT_EQ(total->text(), "28,35");
    EXPECT_EQ(Status_Impressora(), "Em venda");

    QString troco;
    // Typing 50 replaces the total in the cash row, and Return updates the change: 50,00 − 28,35 =
    // 21,65.
    quandoModal([&](QWidget* d) {
        // The cash row holds the total; typing replaces it.
        for (const QChar c : QString("50"))
            tecla(QApplication::focusWidget(), c.unicode(), QString(c));
        tecla(QApplication::focusWidget(), Qt::Key_Return);
        troco = d->findChild<QLabel*>("lblTroco")->text();
        tecla(d, Qt::Key_F9);
    });
    tecla(barras, Qt::Key_F4);
    EXPECT_EQ(troco, "21,65");
    EXPECT_EQ(total->text(), "0,00");
    EXPECT_EQ(Status_Impressora(), "Livre");
    // A closed sale leaves no recovery rows behind.
    EXPECT_TRUE(recuperacao().isEmpty());
    // Total, amount paid, change and the sent mark 1 are all recorded on the coupon.
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cup_vlr_tot || ':' || cup_vlr_pag || ':' || cup_vlr_tro || ':' || cup_sinc "
                                           "from ecf_cupom"),
              QStringList({"28.3500:50.0000:21.6500:1"}));
    // Both items reached the store's database.
    EXPECT_EQ(Primeira_Coluna(merkal->ibtMerkal, "select count(*) from itenscupom"), QStringList({"2"}));
    // The journal went with the sale's "sent" mark.
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from pdv_diario_venda"), QStringList({"0"}));

    // The next sale starts on a fresh coupon.
    digita("20");
    // 7,45 alone shows that nothing from the closed sale carried over.
    EXPECT_EQ(total->text(), "7,45");
}

// The coupon's footer names the operator of the open cash period.
class TelaFechamentoOperadorTest : public TelaFechamentoTest {
protected:
    void configura() override
    {
        TelaFechamentoTest::configura();
        // The footer holds a placeholder. The test expects it printed as "Operador: MARIA", taken
        // from the active cash period inserted below.
        Grava_Valor_Referencia(*pdv, "memoRodape", "M", "Caixa: ^x.operadorcx^");
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO CX_MOVIMENTO (CX_ID, CX_OPERADOR, CX_ATIVO) VALUES (1, 'MARIA', 'T');
        )");
    }
};

TEST_F(TelaFechamentoOperadorTest, ORodapeDoCupomTrazOOperadorDoCaixaAberto)
{
    digita("7891000100103");
    quandoModal([this](QWidget* d) { tecla(d, Qt::Key_F9); });
    tecla(barras, Qt::Key_F4);
    ASSERT_EQ(Status_Impressora(), "Livre");
    // porta is where the simulated printer writes its paper.
    QFile papel(porta);
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    EXPECT_TRUE(papel.readAll().contains("Caixa: Operador: MARIA"));
}

TEST_F(TelaFechamentoTest, DescontoNaTelaDePagamentoEntraNoValorEmDinheiro)
{
    digita("7891000100103");
    digita("20");
    QString totalPagamento;
    // A dialog opened from the payment screen is handled inside the outer handler. Ctrl+F9 opens
    // it, three Returns pass the surcharge fields and the discount %, and 10 goes in as the
    // discount value. 28,35 − 10 = 18,35, and the change is 0 because the cash row follows the new
    // total.
    quandoModal([&](QWidget* pagamento) {
        quandoModal([&](QWidget* d) {
            ativaJanela(d);
            for (int i = 0; i < 3; ++i)  // surcharge %, surcharge, discount %
                ::tecla(d, Qt::Key_Return);
            for (const QChar c : QString("10"))
                ::tecla(d, c.unicode(), QString(c));
            ::tecla(d, Qt::Key_Return);
            ::tecla(d, Qt::Key_Return);  // leaving the total confirms
        });
        QKeyEvent ctrlF9(QEvent::KeyPress, Qt::Key_F9, Qt::ControlModifier);
        QCoreApplication::sendEvent(pagamento, &ctrlF9);
        totalPagamento = pagamento->findChild<QLabel*>("lblTotalF")->text();
        tecla(pagamento, Qt::Key_F9);
    });
    tecla(barras, Qt::Key_F4);
    EXPECT_EQ(totalPagamento, "18,35");
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cup_vlr_des || ':' || cup_vlr_tot || ':' || cup_vlr_tro from ecf_cupom"),
              QStringList({"10.0000:18.3500:0.0000"}));
}

// Adds an installment form with a 30-day due date, a credit profile and a receivables database
// holding customer 7, with a limit of 500, in the test folder.
class TelaVendaAPrazoTest : public TelaFechamentoTest {
protected:
    void configura() override
    {
        TelaFechamentoTest::configura();
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_PRAZO_VENC)
              VALUES (4, 'A prazo', 'S', 'CREDIARIO', 3, 'N', 1, 'T', 30);
            INSERT INTO PESSOACREDITO (CRE_COD, CRE_NOM, CRE_VD_LIB, CRE_VD_AVISO, CRE_VD_BLO, CRE_VD_SNH, CRE_AVISO_SALDO)
              VALUES (1, 'NORMAL', 'T', 'F', 'F', 'F', 'F');
        )");
        ASSERT_TRUE(modulo.dtmConectBanco(true, Cria_Banco_Fixture(pasta.caminho("receber.kzt"), {"receber.sql"})));
        Executa_Script(modulo.ibtReceber, R"(
            INSERT INTO PESSOA (PES_COD, PES_NOM, PES_TIPO, PES_CPF, PES_CID, PES_UF, PES_ATV, PES_LIM_CRE, PES_CRE_COD)
              VALUES (7, 'MARIA DA SILVA', 'F', '529.982.247-25', 'CAMPINAS', 'SP', 'T', 500, 1);
        )");
        ASSERT_TRUE(modulo.dtmReceberCommit());
        // The screen reaches receivables through receber. The module belongs to the fixture and
        // lives as long as the test.
        receber = &modulo;
    }
    TdtmReceber modulo;
};

TEST_F(TelaVendaAPrazoTest, F3PedeOClienteEGravaOTitulo)
{
    digita("7891000100103");
    QString semCliente;
    quandoModal([&](QWidget* d) {
        // With no customer, F9 is refused and the message is the last dialog text. The same screen
        // then takes the customer code.
        tecla(d, Qt::Key_F9);  // no customer: refused, the screen stays
        semCliente = dialogos.textos().last();
        auto* codigo = d->findChild<QLineEdit*>("edtCodigoCliente");
        codigo->setText("7");
        tecla(d, Qt::Key_Return);  // leaving the code selects the customer
        tecla(d, Qt::Key_F9);
    });
    // F3 opens the payment screen that asks for the customer.
    tecla(barras, Qt::Key_F3);
    EXPECT_EQ(semCliente, "Cliente deve ser informado para forma de pagamento parcelada.");
    EXPECT_EQ(total->text(), "0,00");
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cup_pes_cli || ':' || cup_sinc from ecf_cupom"), QStringList({"7:1"}));
    // One installment, 1 of 1, for the whole 20.90 sale, recorded for customer 7.
    EXPECT_EQ(Primeira_Coluna(modulo.ibtReceber, "select cod_cli || ':' || nro_par || '/' || tot_par || ':' || vlr_par "
                                                 "from contasareceber"),
              QStringList({"7:1/1:20.90"}));
}

TEST_F(TelaFechamentoTest, VendaNaoGravadaNoBancoLocalEGravadaNoFechamentoSeguinte)
{
    // The local coupon table refuses rows while a flag row exists.
    Trava_Tabela_Teste(pdv->ibtPDV, "ECF_CUPOM", "INSERT");
    // The sale is closed on the printer, but recording it fails. The first queued answer retries,
    // which fails again, and the second gives up, hence the message shown twice.
    digita("20");
    dialogos.responde(true);   // try again: still refused
    dialogos.responde(false);  // give up
    quandoModal([this](QWidget* d) { tecla(d, Qt::Key_F9); });
    tecla(barras, Qt::Key_F4);
    EXPECT_EQ(dialogos.textos().count("A venda foi fechada na impressora, mas não foi gravada no banco de dados do PDV."
                                      "\r\nTentar gravar novamente?"),
              2);
    EXPECT_TRUE(Primeira_Coluna(pdv->ibtPDV, "select count(*) from ecf_cupom") == QStringList{"0"});
    // The sale given up stays journaled with its items, out of the next sale's way.
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select dia_estado || dia_coo from pdv_diario_venda where dia_parte = 0"),
              QStringList{"D1"});
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select pre_id || ':' || pre_pro_cod from tmp_prevenda_item"),
              QStringList{"-1:20"});

    // Once the database takes it, the next closing records it first, then its own sale.
    Executa_Script(pdv->ibtPDV, "DELETE FROM TRAVA_TESTE;");
    // With the lock removed, the new sale's item takes pre_id 0 beside the parked one.
    digita("7891000100103");
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select pre_id || ':' || pre_pro_cod from tmp_prevenda_item order by 1"),
              (QStringList{"-1:20", "0:10"}));
    quandoModal([this](QWidget* d) { tecla(d, Qt::Key_F9); });
    tecla(barras, Qt::Key_F4);
    EXPECT_TRUE(dialogos.textos().contains("Venda COO 1 recuperada e gravada."));
    // The recovered sale is written first under COO 1, then the new sale under COO 2.
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cup_coo || ':' || cup_vlr_tot from ecf_cupom order by cup_coo"),
              (QStringList{"1:7.4500", "2:20.9000"}));
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select ite_coo || ':' || ite_pro_cod from ecf_item order by ite_coo"),
              (QStringList{"1:20", "2:10"}));
    // Both sales were sent, so the journal and the recovery list are empty.
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from pdv_diario_venda"), QStringList{"0"});
    EXPECT_EQ(recuperacao(), QStringList{});
}

}  // namespace


TEST_F(TelaFechamentoTest, VendaEmAndamentoQuandoALojaCaiEFechadaQuandoElaVolta)
{
    // Dropping the store's connection needs the external test server.
    if (Servidor_Teste().isEmpty())
        GTEST_SKIP() << "needs the test server";
    // The store's path is written and committed so the till can connect to it again after each
    // drop.
    Grava_Valor_Referencia(*pdv, "edt_path_BD_Merkal", "S", merkal->dtbMerkal.nome());
    ASSERT_TRUE(pdv->dtmPdvCommit());
    digita("7891000100103");
    // The server restarts during the sale: the next scan and the closing go on.
    Derruba_Anexo(merkal->dtbMerkal);
    digita("20");
    ASSERT_EQ(total->text(), "28,35");
    // The second drop happens just before the closing, which must still record the items in the
    // store.
    Derruba_Anexo(merkal->dtbMerkal);
    quandoModal([this](QWidget* d) { tecla(d, Qt::Key_F9); });
    tecla(barras, Qt::Key_F4);
    EXPECT_EQ(total->text(), "0,00");
    // The closing reconnected without asking the operator anything.
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join("\n").toStdString();
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cup_sinc from ecf_cupom"), QStringList({"1"}));
    EXPECT_EQ(Primeira_Coluna(merkal->ibtMerkal, "select count(*) from itenscupom"), QStringList({"2"}));
}
