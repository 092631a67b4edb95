// Closing a sale paid by card through the file-exchange card manager (the
// simulated manager program), on the simulated fiscal printer: approved,
// the coupon closes, the linked receipt prints and the transaction is
// confirmed; refused, the sale stays and nothing is closed.
#include "../checkout/tela_pdv_teste.h"
#include "closing/fluxo_fechamento.h"

#include <QProcess>
#include <QPushButton>
#include <QThread>

namespace {

class FechamentoCartaoTest : public TelaPdvTest {
protected:
    virtual QByteArray cenario() const { return {}; }

    void SetUp() override
    {
        drivesAntes_ = qgetenv("MERKAL_PDV_DRIVES");
        qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(pasta.caminho("drives")));
        QDir().mkpath(gerenciadorPasta() + "/REQ");
        QDir().mkpath(gerenciadorPasta() + "/RESP");
        const QString arquivo = pasta.caminho("cenario_tef.txt");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cenario());
        f.close();
        gerenciador.start(MERKAL_GERENCIADOR_TEF,
                          {"--pasta", gerenciadorPasta(), "--cenario", arquivo, "--intervalo", "20"});
        ASSERT_TRUE(gerenciador.waitForStarted());
        Instala_Servico_Fechamento(&fechamento);
        TelaPdvTest::SetUp();
    }
    void TearDown() override
    {
        TelaPdvTest::TearDown();
        Instala_Servico_Fechamento(nullptr);
        gerenciador.terminate();
        gerenciador.waitForFinished(3000);
        qputenv("MERKAL_PDV_DRIVES", drivesAntes_);
    }
    void configura() override
    {
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV)
              VALUES (1, 'Dinheiro', 'N', 'DINHEIRO', 1, 'N', 1, 'T');
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_CF_VINC)
              VALUES (5, 'Cartão Crédito', 'N', 'CARTAO', 11, 'C', 1, 'T', 'S');
        )");
        // The file-exchange manager serves this till's card forms.
        Grava_Valor_Referencia(*pdv, "ecfTefCb1", "I", 3);
        Grava_Valor_Referencia(*pdv, "ecfPrintVinculado1", "B", true);
    }

    QString gerenciadorPasta() const { return pasta.caminho("drives") + "/c/TEF_DIAL"; }
    QString pedidos() const
    {
        QFile f(gerenciadorPasta() + "/gerenciador.log");
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // Ctrl+F2 puts the whole total on the card row; F9 confirms.
    void pagaNoCartao()
    {
        quandoModal([](QWidget* d) {
            QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
            QCoreApplication::sendEvent(d, &f9);
        });
        QKeyEvent ctrlF2(QEvent::KeyPress, Qt::Key_F2, Qt::ControlModifier);
        QCoreApplication::sendEvent(barras, &ctrlF2);
    }

    FechamentoVenda fechamento;
    QProcess gerenciador;
    QByteArray drivesAntes_;
};

class CartaoRecusadoTest : public FechamentoCartaoTest {
protected:
    QByteArray cenario() const override { return "crt;resultado=recusada;030=CARTAO SEM SALDO\n"; }
};

}  // namespace

TEST_F(FechamentoCartaoTest, CartaoAprovadoFechaOCupomImprimeOComprovanteEConfirma)
{
    digita("20");
    ASSERT_EQ(total->text(), "7,45");
    pagaNoCartao();
    EXPECT_EQ(total->text(), "0,00") << dialogos.textos().join("|").toStdString();
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cast(cup_vlr_tot as numeric(9,2)) from ecf_cupom"),
              QStringList{"7.45"});
    // The confirmation is handed over without waiting for the manager: it
    // reaches the manager's log a moment later.
    QString log = pedidos();
    for (int vez = 0; vez < 100 && !log.contains("000-000 = CNF"); ++vez) {
        QThread::msleep(50);
        log = pedidos();
    }
    EXPECT_TRUE(log.contains("000-000 = CRT")) << log.toStdString();
    EXPECT_TRUE(log.contains("003-000 = 745")) << log.toStdString();
    EXPECT_TRUE(log.contains("000-000 = CNF")) << dialogos.textos().join("|").toStdString();
    EXPECT_FALSE(log.contains("000-000 = NCN"));
    // Nothing is left for a recovery to find.
    EXPECT_FALSE(QFile::exists(gerenciadorPasta() + "/RESP/INTPOS.001"));
}

TEST_F(CartaoRecusadoTest, CartaoRecusadoDeixaAVendaNaTela)
{
    digita("20");
    pagaNoCartao();
    EXPECT_EQ(total->text(), "7,45");
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from ecf_cupom"), QStringList{"0"});
    EXPECT_TRUE(dialogos.textos().join("|").contains("CARTAO SEM SALDO")) << dialogos.textos().join("|").toStdString();
    EXPECT_EQ(Status_Impressora(), "Em venda");  // the coupon is still open for another payment
}

TEST_F(FechamentoCartaoTest, MenuAbreAsFuncoesAdministrativasDoGerenciador)
{
    QString titulo;
    quandoModal([&](QWidget* d) {
        titulo = d->windowTitle();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &esc);
    });
    menu("TEF ADM - Cielo");
    EXPECT_EQ(titulo, "Funções administrativas TEF - discado");
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join("|").toStdString();
}

TEST_F(FechamentoCartaoTest, TransacaoDeixadaPendenteEDesfeitaAntesDoPrimeiroItem)
{
    // An approved transaction a power failure left unconfirmed, found when
    // the next sale starts.
    QDir().mkpath(gerenciadorPasta() + "/BKPINTPOS");
    QFile f(gerenciadorPasta() + "/BKPINTPOS/INTPOS.001");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("000-000 = CRT\r\n001-000 = 93000\r\n002-000 = 9\r\n003-000 = 745\r\n009-000 = 0\r\n"
            "010-000 = REDE TESTE\r\n012-000 = 4321\r\n027-000 = FIM\r\n028-000 = 1\r\n029-001 = \"VIA CLIENTE\"\r\n"
            "999-999 = 0\r\n");
    f.close();
    digita("20");
    EXPECT_EQ(total->text(), "7,45");  // the sale goes on
    EXPECT_TRUE(dialogos.textos().join("|").contains("Última transação TEF foi cancelada."))
        << dialogos.textos().join("|").toStdString();
    QString log = pedidos();
    for (int vez = 0; vez < 100 && !log.contains("000-000 = NCN"); ++vez) {
        QThread::msleep(50);
        log = pedidos();
    }
    EXPECT_TRUE(log.contains("000-000 = NCN")) << log.toStdString();
    EXPECT_FALSE(QFile::exists(gerenciadorPasta() + "/BKPINTPOS/INTPOS.001"));
}

namespace {

// A bill received by card: the store's bill product sold at the value typed
// in the till's panel and closed on the credit-card form.
class RecebimentoContaTefTest : public FechamentoCartaoTest {
protected:
    void configura() override
    {
        FechamentoCartaoTest::configura();
        Executa_Script(merkal->ibtMerkal, "INSERT INTO CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) VALUES ('EDTCODREFTEFCR', '20');");
    }
    // The panel opened by the till's button, the value typed and confirmed by Enter.
    void recebe(const QString& valor)
    {
        tela->findChild<QPushButton*>("btnRecebeTef")->click();
        auto* campo = tela->findChild<QLineEdit*>("edtValorTef");
        ASSERT_TRUE(campo->isVisible()) << dialogos.textos().join("|").toStdString();
        campo->setText(valor);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(campo, &enter);
    }
};

}  // namespace

TEST_F(RecebimentoContaTefTest, ContaPagaNoCartaoNaoMexeNoEstoque)
{
    ASSERT_TRUE(tela->findChild<QPushButton*>("btnRecebeTef")->isVisible());
    quandoModal([](QWidget* d) {
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &f9);
    });
    recebe("35,90");
    EXPECT_EQ(total->text(), "0,00") << dialogos.textos().join("|").toStdString();
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select cast(cup_vlr_tot as numeric(9,2)) || ' ' || cup_bx_est from ecf_cupom"),
              QStringList{"35.90 F"});
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select ite_pro_cod || ' ' || cast(ite_vlr_uni as numeric(9,2)) || ' ' || ite_cfop_nfce from ecf_item"),
              QStringList{"20 35.90 5949"});
    QString log = pedidos();
    for (int vez = 0; vez < 100 && !log.contains("000-000 = CNF"); ++vez) {
        QThread::msleep(50);
        log = pedidos();
    }
    EXPECT_TRUE(log.contains("003-000 = 3590")) << log.toStdString();
    EXPECT_TRUE(log.contains("000-000 = CNF")) << log.toStdString();
    EXPECT_FALSE(tela->findChild<QWidget*>("pnlTefContas")->isVisible());
}

// Given up on the payment screen: the coupon holding the bill is cancelled
// on the device and the till is clear for the next sale.
TEST_F(RecebimentoContaTefTest, PagamentoCanceladoCancelaOCupom)
{
    quandoModal([](QWidget* d) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &esc);
    });
    recebe("12");
    EXPECT_EQ(total->text(), "0,00");
    EXPECT_EQ(Status_Impressora(), "Livre");
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from ecf_cupom"), QStringList{"0"});
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from tmp_prevenda_item"), QStringList{"0"});
    EXPECT_FALSE(pedidos().contains("000-000 = CRT"));
    digita("20");  // the next sale is an ordinary one
    EXPECT_EQ(total->text(), "7,45");
}

TEST_F(RecebimentoContaTefTest, RecusadoComItensOuSemProduto)
{
    digita("20");
    tela->findChild<QPushButton*>("btnRecebeTef")->click();
    EXPECT_FALSE(tela->findChild<QWidget*>("pnlTefContas")->isVisible());
    EXPECT_EQ(dialogos.textos(), QStringList{"Não itens na lista de vendas, não permitindo realizar a operação"});

    dialogos.limpa();
    Executa_Script(merkal->ibtMerkal, "DELETE FROM CONFIG_GERAL WHERE CAMPO_REF='EDTCODREFTEFCR';");
    tela->lanca_venda_recebe_TEF(10);
    EXPECT_EQ(dialogos.textos(), QStringList{"Produto para cobrança de contas com TEF não configurado."});
    EXPECT_EQ(total->text(), "7,45");  // nothing added
}
