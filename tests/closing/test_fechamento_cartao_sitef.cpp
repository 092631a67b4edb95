// A sale paid by card through the SiTef client (the simulated card manager
// in the SiTef folder), on the simulated fiscal printer: the request carries
// the store's CNPJ, both receipt copies print and the card is confirmed.
#include "../checkout/tela_pdv_teste.h"
#include "closing/fluxo_fechamento.h"
#include "tef/painel_espera_tef.h"

#include <QProcess>
#include <QPushButton>

namespace {

// The fixture points the till's drives at the test folder through MERKAL_PDV_DRIVES. It creates
// the client folder's REQ and RESP, starts the simulated manager with an interval of 20 and no
// scenario file, and installs the closing service. Only then does it run the base SetUp. TearDown
// undoes these steps in reverse order and restores the variable.
class FechamentoSitefTest : public TelaPdvTest {
protected:
    void SetUp() override
    {
        // Kept so TearDown can restore whatever value the process had.
        drivesAntes_ = qgetenv("MERKAL_PDV_DRIVES");
        qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(pasta.caminho("drives")));
        QDir().mkpath(cliente() + "/REQ");
        QDir().mkpath(cliente() + "/RESP");
        gerenciador.start(MERKAL_GERENCIADOR_TEF, {"--pasta", cliente(), "--intervalo", "20"});
        ASSERT_TRUE(gerenciador.waitForStarted());
        Instala_Servico_Fechamento(&fechamento);
        TelaPdvTest::SetUp();
    }
    void TearDown() override
    {
        TelaPdvTest::TearDown();
        Instala_Servico_Fechamento(nullptr);
        gerenciador.terminate();
        // Waits at most 3000 ms for the terminated manager to exit.
        gerenciador.waitForFinished(3000);
        qputenv("MERKAL_PDV_DRIVES", drivesAntes_);
    }
    void configura() override
    {
        // Credit card form 5 is marked 'S', the service kind of card row, and prints a linked
        // receipt.
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO FORMAPAGAMENTO (FOR_COD, FOR_NOM, FOR_PARCELA, FOR_NOM_ECF, FOR_TEC_DIR, FOR_TEM_TEF, FOR_COD_PDV, FOR_ATV, FOR_CF_VINC)
              VALUES (5, 'Cartão Crédito', 'N', 'CARTAO', 11, 'S', 1, 'T', 'S');
        )");
        Grava_Valor_Referencia(*pdv, "ecfTefCb1", "I", 1);
        Grava_Valor_Referencia(*pdv, "ecfPrintVinculado1", "B", true);
        // The request must carry this CNPJ as digits only, as the log checks below show.
        Grava_Valor_Referencia(*pdv, "nfce_edtCnpj", "S", "12.345.678/0002-95");
    }
    QString cliente() const { return pasta.caminho("drives") + "/c/CLIENT"; }

    FechamentoVenda fechamento;
    QProcess gerenciador;
    QByteArray drivesAntes_;
};

}  // namespace

TEST_F(FechamentoSitefTest, CartaoAprovadoPeloClienteSitefFechaEConfirma)
{
    digita("20");
    // F9 confirms the payment dialog once Ctrl+F2 on the barcode field has put the whole 7,45 of
    // product 20 on the card row.
    quandoModal([](QWidget* d) {
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &f9);
    });
    QKeyEvent ctrlF2(QEvent::KeyPress, Qt::Key_F2, Qt::ControlModifier);
    QCoreApplication::sendEvent(barras, &ctrlF2);

    EXPECT_EQ(total->text(), "0,00") << dialogos.textos().join("|").toStdString();
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select count(*) from ecf_cupom"), QStringList{"1"});
    QFile f(cliente() + "/gerenciador.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(f.readAll());
    // The amount travels in cents: 7,45 is 745.
    EXPECT_TRUE(log.contains("003-000 = 745")) << log.toStdString();
    EXPECT_TRUE(log.contains("565-008 = 1=12345678000295;2=")) << log.toStdString();
    EXPECT_TRUE(log.contains("000-000 = CNF")) << dialogos.textos().join("|").toStdString();
    EXPECT_FALSE(log.contains("000-000 = NCN"));
    // The waiting panel was up while the client worked, and is down again.
    auto* espera = tela->findChild<PainelEsperaTef*>("frmTEFSelect");
    ASSERT_TRUE(espera);
    // The panel keeps its waiting text after it is hidden, so the text can be checked after the
    // sale.
    EXPECT_EQ(espera->texto(), "Aguardando processamento do TEF...");
    EXPECT_FALSE(espera->isVisible());
}

// "TEF ADM - Sitef": the SITEF window, whose button runs the client's
// administrative functions for the store and prints their receipt.
TEST_F(FechamentoSitefTest, MenuAbreAsFuncoesAdministrativasDoSitef)
{
    QString titulo;
    // The window's ADM button runs the administrative request, and Fechar closes the window so
    // menu returns.
    quandoModal([&](QWidget* d) {
        titulo = d->windowTitle();
        d->findChild<QPushButton*>("btnADM")->click();
        d->findChild<QPushButton*>("btnFechar")->click();
    });
    menu("TEF ADM - Sitef");
    EXPECT_EQ(titulo, "Funções administrativas TEF - SITEF");
    QFile f(cliente() + "/gerenciador.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(log.contains("000-000 = ADM")) << log.toStdString();
    // The administrative request carries field 507-001 set to 1 and the store's CNPJ, like the
    // sale.
    EXPECT_TRUE(log.contains("507-001 = 1")) << log.toStdString();
    EXPECT_TRUE(log.contains("565-008 = 1=12345678000295;2=")) << log.toStdString();
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join("|").toStdString();
}
