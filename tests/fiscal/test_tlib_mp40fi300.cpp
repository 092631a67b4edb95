// The Bematech driver on a file port: the bytes of its commands, the report
// in blocks, the closing, and the error box of a printer that fails.
#include "base/dialogos.h"
#include "base/relogio.h"
#include "fiscal/biblioteca_bematech.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "fiscal/tlib_mp40fi300.h"
#include "impressora_tcp_simulada.h"
#include "support/banco_teste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using teste_impressora::ImpressoraTcpSimulada;

// Text of the error box that Caixas counts.
const QString k_erro = QStringLiteral(
    "Problemas na impressão do caracter gráfico.\n"
    "Possíveis causas: Impressora desligada, off-line ou sem papel");

// What one left-aligned "n" command writes: paper width 58 mm (384 dots),
// line spacing 18, CP850, condensed text with CR LF, reset.
QByteArray Quadro_n(const QByteArray& texto)
{
    // The text goes in unchanged between a fixed prefix and suffix, so callers join lines
    // themselves; a ten-line block joined by LF gets its CR LF only after the last line.
    return QByteArray::fromHex("1d578001" "1b3312" "1b7402" "1b4d01") + texto +
           QByteArray::fromHex("0d0a" "1b4d00" "1b400d");
}

// Resultado_Bematech is set to -1 before each test so a check sees that a call wrote it.
class Bematech : public ::testing::Test {
protected:
    void SetUp() override
    {
        instalaRelogio(&relogio);
        instalaEsperador(&relogio);
        Instala_Dialogos(&dialogos);
        Resultado_Bematech = -1;
    }
    void TearDown() override
    {
        Instala_Dialogos(nullptr);
        instalaEsperador(nullptr);
        instalaRelogio(nullptr);
    }
    QByteArray Impresso() const
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int Caixas() const
    {
        int n = 0;
        for (const auto& m : dialogos.mostrados())
            n += m.tipo == "Caixa_Mensagem" && m.texto == k_erro;
        return n;
    }

    RelogioFalso relogio;
    DialogosRoteirizados dialogos;
    PastaTeste pasta;
    // arquivo depends on pasta being declared above it.
    QString arquivo = pasta.caminho("bematech.prn");
    TLibmp40fi300 bema;
};

TEST_F(Bematech, BoldCentredTextSendsTheDocumentedSequence)
{
    ASSERT_TRUE(bema.InitComm(arquivo, "NFCE"));
    EXPECT_EQ(bema.ComandoTX_bema("N", "MERCADO ÁGUA", "C"), 1);
    EXPECT_EQ(Resultado_Bematech, 1);
    // An alignment prefix comes before the framed text, and bold on and off surround it; Á is
    // written as the single CP850 byte 0xB5.
    const QByteArray esperado = QByteArray::fromHex("1b6101" "1d578001" "1b3312" "1b7402" "1b4d01" "1b4501") +
                                QByteArray("MERCADO \xb5GUA\r\n") +
                                QByteArray::fromHex("1b4500" "1b4d00" "1b400d");
    EXPECT_EQ(Impresso().toHex(' '), esperado.toHex(' '));
    EXPECT_TRUE(dialogos.mostrados().empty());
}

TEST_F(Bematech, OtherStylesSendTheirCommands)
{
    ASSERT_TRUE(bema.InitComm(arquivo, "NFCE"));
    EXPECT_EQ(bema.ComandoTX_bema("gav", "", "E"), 1);
    EXPECT_EQ(bema.ComandoTX_bema("gui", "", "E"), 1);
    EXPECT_EQ(bema.ComandoTX_bema("qrc", "https://nfce.fazenda/?p=1|2", "C"), 1);
    const QByteArray b = Impresso();
    // Byte checks fix the start and end of the stream; the decoded text confirms drawer, cut and
    // the QR data, including the | in the URL.
    EXPECT_TRUE(b.startsWith(QByteArray::fromHex("1b768c" "1d5600" "1b6101"))) << b.toHex(' ').constData();
    EXPECT_TRUE(b.endsWith(QByteArray::fromHex("1b400d")));
    const QString texto = Decodifica_EscPos(b);
    EXPECT_TRUE(texto.contains("[GAVETA]")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("[CORTE]"));
    EXPECT_TRUE(texto.contains("[QR:https://nfce.fazenda/?p=1|2]"));
}

TEST_F(Bematech, ReportGoesInBlocksOfTenLinesAndClosesWithFeedAndCut)
{
    QString texto;
    QList<QByteArray> linhas;
    for (int i = 1; i <= 25; ++i) {
        linhas << QByteArray("linha ") + QByteArray::number(i);
        texto += QString::fromLatin1(linhas.back()) + "\n";
    }
    ASSERT_EQ(bema.AbreRelatorioGerencial_NFC_e(arquivo), 0);
    EXPECT_TRUE(bema.relatorioAberto());
    EXPECT_EQ(bema.RelatorioGerencial_NFC_e(texto), 0);
    EXPECT_EQ(bema.FechaRelatorioGerencial_NFC_e(), 0);
    EXPECT_FALSE(bema.relatorioAberto());
    EXPECT_FALSE(bema.biblioteca().portaAberta());

    // 25 lines give frames of 10, 10 and 5 lines, then a frame of four blank lines as feed, then a
    // closing three-byte command.
    const QByteArray esperado = Quadro_n(linhas.mid(0, 10).join('\n')) + Quadro_n(linhas.mid(10, 10).join('\n')) +
                                Quadro_n(linhas.mid(20, 5).join('\n')) + Quadro_n(" \r\n \r\n \r\n \r\n") +
                                QByteArray::fromHex("1d5600");
    EXPECT_EQ(Impresso().toHex(' '), esperado.toHex(' '));
}

TEST_F(Bematech, ClosingAReportNeverOpenedOnlyClosesThePort)
{
    ASSERT_TRUE(bema.InitComm(arquivo, "NFCE"));
    // With no report open, the close writes nothing and only releases the port.
    EXPECT_EQ(bema.FechaRelatorioGerencial_NFC_e(), 0);
    EXPECT_FALSE(bema.biblioteca().portaAberta());
    EXPECT_TRUE(Impresso().isEmpty());
}

TEST_F(Bematech, OnlyKindNfceOpensAndWindowsNamesAreUpperCased)
{
    for (const char* tipo : {"nfce", "ECF", ""}) {
        EXPECT_FALSE(bema.InitComm(arquivo, tipo)) << tipo;
        EXPECT_FALSE(bema.biblioteca().portaAberta()) << tipo;
    }
    EXPECT_FALSE(QFile::exists(arquivo));

    // The name lpt7 is kept upper-cased, while a file path is kept as given; after opening, the
    // model is expected to be 7.
    bema.InitComm("lpt7", "NFCE");
    EXPECT_EQ(bema.porta(), "LPT7");
    ASSERT_TRUE(bema.InitComm(arquivo, "NFCE"));
    EXPECT_EQ(bema.porta(), arquivo);
    EXPECT_EQ(bema.biblioteca().modelo(), 7);
}

TEST_F(Bematech, FailingPrinterShowsTheErrorBoxOncePerJob)
{
    const QString semImpressora = "/dev/merkal-sem-impressora";
    // With no printer, opening fails and both commands return 0, but the box is shown once for the
    // job, with no buttons.
    EXPECT_FALSE(bema.InitComm(semImpressora, "NFCE"));
    EXPECT_EQ(bema.ComandoTX_bema("N", "NOME", "C"), 0);
    EXPECT_EQ(bema.ComandoTX_bema("gui", "", ""), 0);
    EXPECT_EQ(Caixas(), 1);
    ASSERT_EQ(dialogos.mostrados().size(), 1u);
    EXPECT_EQ(dialogos.mostrados()[0].botoes, 0);

    // A new job may tell the operator again; a report stops at its first block.
    EXPECT_EQ(bema.AbreRelatorioGerencial_NFC_e(semImpressora), 1);
    EXPECT_EQ(bema.RelatorioGerencial_NFC_e("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\n"), 1);
    EXPECT_EQ(Caixas(), 2);
    EXPECT_EQ(Resultado_Bematech, 0);
}

TEST_F(Bematech, PaperEndIsStatus32)
{
    ImpressoraTcpSimulada semPapel(teste_impressora::k_online, teste_impressora::k_semPapel);
    ImpressoraTcpSimulada pronta;
    struct Caso {
        ImpressoraTcpSimulada* impressora;
        int status;
    };
    // Status 32 means paper end and 24 ready; Resultado_Bematech takes the status, and each pass
    // closes the port again.
    for (const Caso c : {Caso{&semPapel, 32}, Caso{&pronta, 24}}) {
        relogio.aoEsperar = [&] { c.impressora->atende(); };
        ASSERT_TRUE(bema.InitComm(c.impressora->porta(), "NFCE"));
        EXPECT_EQ(bema.Fim_de_Papel_TEF(), c.status == 32);
        EXPECT_EQ(Resultado_Bematech, c.status);
        bema.EndComm("NFCE");
    }
}

}  // namespace
