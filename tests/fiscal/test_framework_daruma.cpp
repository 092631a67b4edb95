// The Daruma framework layer: the port search and its status codes, tagged
// text to the port, the paper query and the QR picture.
#include "base/relogio.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "fiscal/framework_daruma.h"
#include "impressora_tcp_simulada.h"
#include "support/banco_teste.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace teste_impressora;

// The registry key holding the port; the tests point it at a simulated TCP printer, a file or a
// missing device.
const QString k_porta = QStringLiteral("DUAL\\PortaComunicacao");

class FrameworkDaruma : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake clock is also the waiter, so waits inside the framework run aoEsperar instead
        // of sleeping.
        instalaRelogio(&relogio);
        instalaEsperador(&relogio);
    }
    void TearDown() override
    {
        // The port is closed before the clock is removed.
        eFecharSerial_Daruma();
        instalaEsperador(nullptr);
        instalaRelogio(nullptr);
    }

    RelogioFalso relogio;
    PastaTeste pasta;
};

TEST_F(FrameworkDaruma, PortSearchAnswersThePrinterState)
{
    struct Caso {
        char impressora;
        char papel;
        bool responde;
        int resultado;
    };
    for (const Caso c : {Caso{k_online, k_papelOk, true, 1}, Caso{k_online, k_semPapel, true, -51},
                         Caso{k_offline, k_papelOk, true, -50}, Caso{k_online, k_papelOk, false, 0}}) {
        ImpressoraTcpSimulada impressora(c.impressora, c.papel);
        // The simulated printer answers only while the framework waits, and not at all in the
        // silent case.
        relogio.aoEsperar = [&] {
            if (c.responde)
                impressora.atende();
        };
        regAlterarValor_Daruma(k_porta, impressora.porta());
        // 1 online with paper, -51 out of paper, -50 offline, 0 no answer.
        EXPECT_EQ(eBuscarPortaVelocidade_DUAL_DarumaFramework(), c.resultado) << c.resultado;
        QString resposta;
        EXPECT_EQ(rConsultaStatusImpressora_DUAL_DarumaFramework("4", "", resposta), c.responde ? 1 : 0);
        // Query 4 reports paper: 1 out, 0 present, nothing when the printer does not answer.
        EXPECT_EQ(resposta, !c.responde ? "" : c.papel == k_semPapel ? "1" : "0");
        eFecharSerial_Daruma();
    }
    relogio.aoEsperar = nullptr;
    regAlterarValor_Daruma(k_porta, "/dev/merkal-sem-impressora");
    EXPECT_EQ(eBuscarPortaVelocidade_DUAL_DarumaFramework(), 0);
    regAlterarValor_Daruma(k_porta, pasta.caminho("daruma.prn"));
    // A plain file counts as a port that was found.
    EXPECT_EQ(eBuscarPortaVelocidade_DUAL_DarumaFramework(), 1);
}

TEST_F(FrameworkDaruma, TaggedTextGoesToThePortOpenedOnDemand)
{
    const QString arquivo = pasta.caminho("daruma.prn");
    EXPECT_EQ(eDefinirProduto_Daruma("DUAL"), 1);
    // Written in lower case and read back under the mixed-case key: key names ignore case.
    regAlterarValor_Daruma("dual\\portacomunicacao", arquivo);
    EXPECT_EQ(regLerValor_Daruma(k_porta), arquivo);
    EXPECT_EQ(iImprimirTexto_DUAL_DarumaFramework("<ce><b>MERCADO</b></ce>\n<c>Item 1</c>\n", 0), 1);
    EXPECT_EQ(iImprimirTexto_DUAL_DarumaFramework("<g></g><gui></gui>", 0), 1);
    EXPECT_EQ(eFecharSerial_Daruma(), 1);

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = Decodifica_EscPos(f.readAll());
    EXPECT_TRUE(texto.contains("MERCADO")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Item 1"));
    // The drawer must open before the cut.
    EXPECT_LT(texto.indexOf("[GAVETA]"), texto.indexOf("[CORTE]"));
    EXPECT_GE(texto.indexOf("[GAVETA]"), 0);

    regAlterarValor_Daruma(k_porta, "/dev/merkal-sem-impressora");
    // Printing opens the port on demand, so a missing device makes it return 0.
    EXPECT_EQ(iImprimirTexto_DUAL_DarumaFramework("<c>x</c>", 0), 0);
}

TEST_F(FrameworkDaruma, QrPictureHasOnePixelPerModule)
{
    const QString arquivo = pasta.caminho("qr.bmp");
    ASSERT_EQ(eGerarQrCodeArquivo_DUAL_DarumaFramework(arquivo, "abc"), 1);
    QImage imagem(arquivo);
    ASSERT_FALSE(imagem.isNull());
    // Version 1 (21 modules) and a margin of 4 on each side.
    EXPECT_EQ(imagem.size(), QSize(29, 29));
    // Coordinates are in modules, shifted past the margin.
    const auto preto = [&](int x, int y) { return qGray(imagem.pixel(x + 4, y + 4)) < 128; };
    EXPECT_FALSE(qGray(imagem.pixel(0, 0)) < 128);   // quiet zone
    for (const auto& [x, y] : {std::pair{0, 0}, {3, 3}, {20, 0}, {0, 20}})
        EXPECT_TRUE(preto(x, y)) << x << "," << y;    // finder patterns
    EXPECT_FALSE(preto(1, 1));                       // the finder's white ring
    // Empty data is refused with -27.
    EXPECT_EQ(eGerarQrCodeArquivo_DUAL_DarumaFramework(arquivo, ""), -27);
}

}  // namespace
