// A whole sale through the device layer on the simulated fiscal printer.
#include "dispositivo_teste.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_simulado.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "support/impressao_qt.h"

#include <QDir>
#include <QFile>

namespace {

// The fixture installs EcfSimulado as the component, with its state file AcbrECF001.ini in the
// test folder, and uses ecf.prn in the same folder as the port, so each sale's printed bytes land
// in a file that impresso() reads back.
class CupomSimulado : public DispositivoTeste {
protected:
    void SetUp() override
    {
        DispositivoTeste::SetUp();
        libAcbrEcf().defineComponente(std::make_unique<EcfSimulado>(QDir(pasta.caminho("")).filePath("AcbrECF001.ini")));
        porta = QDir(pasta.caminho("")).filePath("ecf.prn");
    }
    QString impresso() const
    {
        QFile f(porta);
        // The port file's ESC/POS bytes become readable text with markers such as [GAVETA] and
        // [CORTE]; a missing file gives an empty string, and then every contains check below
        // fails.
        return f.open(QIODevice::ReadOnly) ? Decodifica_EscPos(f.readAll()) : QString();
    }
    QString porta;
};

TEST_F(CupomSimulado, VendaCompletaNaImpressoraFiscalSimulada)
{
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));
    EXPECT_EQ(Status_Impressora(), "Livre");
    // The cupom number read before opening lets the test check that closing advances it by exactly
    // one.
    const int cooAntes = Info_Impressora("nroCupom").toInt();

    ASSERT_TRUE(Abrir_Cupom());
    EXPECT_EQ(Status_Impressora(), "Em venda");
    ASSERT_TRUE(Vender_Item("7891000100103", "ARROZ 5KG", "", "UN", false, 0, 20.9, 1, 18, "00"));
    ASSERT_TRUE(Vender_Item("1234", "BANANA", "", "KG", false, 0, 4.99, 1.25, 0, "17"));
    ASSERT_TRUE(Vender_Item("7894900011517", "REFRIGERANTE", "", "UN", false, 0, 7.5, 2, 0, "16"));
    EXPECT_EQ(Info_Impressora("nroItem"), "3");

    FechamentoCupom f;
    // Item totals are 20.9 x 1, 4.99 x 1.25 = 6.2375 taken as 6.24, and 7.5 x 2 = 15, so the
    // subtotal is 42.14 and the change from 50 is 7.86.
    f.subtotal = 20.9 + 6.24 + 15;
    f.totalPago = 50;
    f.troco = 50 - f.subtotal;
    f.mensagem = "Obrigado pela preferencia";
    f.pagamentos = {{"DINHEIRO", 50, "Nao", "01"}};
    const int coo = Fechar_Cupom(f);
    EXPECT_EQ(coo, cooAntes + 1);
    EXPECT_EQ(Status_Impressora(), "Livre");

    const QString texto = impresso();
    for (const char* esperado : {"ARROZ 5KG", "BANANA", "REFRIGERANTE", "TOTAL", "DINHEIRO", "TROCO",
                                 "Obrigado pela preferencia", "SEM VALOR FISCAL"})
        EXPECT_TRUE(texto.contains(esperado)) << esperado << "\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains("[GAVETA]"));
    EXPECT_TRUE(texto.trimmed().endsWith("[CORTE]")) << texto.toStdString();
}

TEST_F(CupomSimulado, CupomInterrompidoDoModeloNaoFiscalEEsquecidoNaAtivacao)
{
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfNaoFiscal", false, 2));
    ASSERT_TRUE(Abrir_Cupom());
    ASSERT_TRUE(Vender_Item("1", "ARROZ", "", "UN", false, 0, 5, 1, 18, "00"));
    // After deactivating in the middle of a sale, activating the non-fiscal model again must leave
    // the printer free, while the Bematech model below keeps its open sale across the same steps
    // until it is cancelled.
    Desativar_Impressora();
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfNaoFiscal", false, 2));
    EXPECT_EQ(Status_Impressora(), "Livre");

    ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));
    ASSERT_TRUE(Abrir_Cupom());
    Desativar_Impressora();
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));
    EXPECT_EQ(Status_Impressora(), "Em venda");
    EXPECT_TRUE(Cancelar_Cupom());
    EXPECT_EQ(Status_Impressora(), "Livre");
}

TEST_F(CupomSimulado, PortaQueNaoExisteNaoAtiva)
{
    // A port path that does not exist fails activation, and later calls see the printer as not
    // initialized.
    EXPECT_FALSE(Ativar_Impressora("/dev/nao-existe-ecf", "ecfBematech", false, 2));
    EXPECT_FALSE(Abrir_Cupom());
    EXPECT_EQ(Status_Impressora(), "ECF não incializada");
}

} // namespace
