// The Epson driver: the tagged text of each command, text from data that
// cannot reach the printer as commands, the report, the drawer and the status.
#include "base/relogio.h"
#include "fiscal/biblioteca_epson.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "fiscal/tlib_daruma100.h"
#include "impressora_tcp_simulada.h"
#include "support/banco_teste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace teste_impressora;

// The fake clock is installed as both clock and waiter, so any wait in the driver runs its
// aoEsperar hook; TearDown removes them in reverse order.
class Epson : public ::testing::Test {
protected:
    void SetUp() override
    {
        instalaRelogio(&relogio);
        instalaEsperador(&relogio);
    }
    void TearDown() override
    {
        instalaEsperador(nullptr);
        instalaRelogio(nullptr);
    }
    QString Impresso() const
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? Decodifica_EscPos(f.readAll()) : QString();
    }

    RelogioFalso relogio;
    PastaTeste pasta;
    // arquivo is initialised from pasta, which must stay declared above it.
    QString arquivo = pasta.caminho("epson.prn");
    TLibDaruma100 epson;
};

TEST_F(Epson, EachStyleTagsItsText)
{
    struct Caso {
        const char* estilo;
        const char* alinhamento;
        QString marcado;
    };
    // N nests bold inside condensed, and C wraps in <ce>. Every tagged text ends in </ce> and a
    // newline, even when left aligned. qrc uses module 4, and gui ignores its text.
    const Caso casos[] = {
        {"N", "C", "<ce><c><b>Total</b></c></ce>\n"},
        {"N", "E", "<c><b>Total</b></c></ce>\n"},
        {"n", "C", "<ce><c>Total</c></ce>\n"},
        {"n", "E", "<c>Total</c></ce>\n"},
        {"qrc", "C", "<ce><qrcode>Total<lmodulo>4</lmodulo></qrcode></ce>\n"},
        {"gui", "", "<gui></gui>\n"},
    };
    ASSERT_TRUE(epson.InitComm(arquivo, "NFCE"));
    for (const Caso& c : casos) {
        // Each call returns 1, and ultimoEnvio 1 marks the write as done; a failed write leaves it
        // at 0.
        EXPECT_EQ(epson.ComandoTX_Epson(c.estilo, "Total", c.alinhamento), 1) << c.estilo;
        EXPECT_EQ(epson.biblioteca().ultimoTexto(), c.marcado) << c.estilo << c.alinhamento;
        EXPECT_EQ(epson.ultimoEnvio(), 1);
    }
    EXPECT_TRUE(Impresso().contains("[QR:Total]"));
}

TEST_F(Epson, TextFromDataIsPrintedNotObeyed)
{
    ASSERT_TRUE(epson.InitComm(arquivo, "NFCE"));
    // Tags, & and the QR's own tags in the data must reach the paper literally, with no cut or
    // drawer triggered.
    epson.ComandoTX_Epson("n", "Consumidor: <gui></gui><g></g> & <b>", "E");
    epson.ComandoTX_Epson("qrc", "https://sefaz/?p=1&q=<gui></gui>", "C");
    epson.EndComm("NFCE");
    const QString texto = Impresso();
    EXPECT_TRUE(texto.contains("Consumidor: <gui></gui><g></g> & <b>")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("[QR:https://sefaz/?p=1&q=<gui></gui>]"));
    EXPECT_FALSE(texto.contains("[CORTE]"));
    EXPECT_FALSE(texto.contains("[GAVETA]"));
}

TEST_F(Epson, DrawerPulseAndTheSentFlag)
{
    ASSERT_TRUE(epson.InitComm(arquivo, "NFCE"));
    // Nothing sent yet: the drawer alone, no tagged text.
    EXPECT_EQ(epson.ComandoTX_Epson("gav", "", ""), 0);
    EXPECT_EQ(Resultado_Epson, 1);
    EXPECT_EQ(epson.biblioteca().ultimoTexto(), "");
    epson.ComandoTX_Epson("n", "Oi", "E");
    // Once sent, every command hands the (now empty) buffer over.
    EXPECT_EQ(epson.ComandoTX_Epson("gav", "", ""), 1);
    EXPECT_EQ(epson.biblioteca().ultimoTexto(), "");
    EXPECT_EQ(Impresso().count("[GAVETA]"), 2) << Impresso().toStdString();
}

TEST_F(Epson, ReportInBlocksThenFeedAndCut)
{
    QString texto;
    for (int i = 1; i <= 25; ++i)
        texto += QStringLiteral("linha %1\r\n").arg(i);
    ASSERT_TRUE(epson.InitComm(arquivo, "NFCE"));
    epson.EndComm("NFCE");
    EXPECT_EQ(epson.AbreRelatorioGerencial_NFC_e(), 0);
    EXPECT_TRUE(epson.relatorioAberto());
    EXPECT_EQ(epson.AbreRelatorioGerencial_NFC_e(), 0);
    EXPECT_EQ(epson.RelatorioGerencial_NFC_e(texto), 0);
    EXPECT_EQ(epson.biblioteca().ultimoTexto(), "<c>linha 21\r\nlinha 22\r\nlinha 23\r\nlinha 24\r\nlinha 25</c></ce>\n");
    EXPECT_EQ(epson.FechaRelatorioGerencial_NFC_e(), 0);
    EXPECT_FALSE(epson.relatorioAberto());
    // Closing clears the report flag and the port, and the printout ends with the cut.
    EXPECT_FALSE(epson.biblioteca().portaAberta());

    const QString impresso = Impresso();
    for (int i = 1; i <= 25; ++i)
        EXPECT_TRUE(impresso.contains(QStringLiteral("linha %1\n").arg(i))) << i;
    EXPECT_TRUE(impresso.trimmed().endsWith("[CORTE]")) << impresso.toStdString();
}

TEST_F(Epson, OnlyKindNfceOpens)
{
    // Only the exact kind NFCE opens; lower case fails too, and no output file is created.
    for (const char* tipo : {"nfce", "ECF", ""})
        EXPECT_FALSE(epson.InitComm(arquivo, tipo)) << tipo;
    EXPECT_FALSE(epson.biblioteca().portaAberta());
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(Epson, ReadyOnlyWhenThePrinterAnswersReady)
{
    struct Caso {
        char impressora;
        char papel;
        bool ativa;
        bool fimDePapel;
    };
    // Online with paper is active; without paper it is inactive with paper end; offline is
    // neither. The clock hook makes the simulated printer answer while the driver waits.
    for (const Caso c : {Caso{k_online, k_papelOk, true, false}, Caso{k_online, k_semPapel, false, true},
                         Caso{k_offline, k_papelOk, false, false}}) {
        ImpressoraTcpSimulada impressora(c.impressora, c.papel);
        relogio.aoEsperar = [&] { impressora.atende(); };
        TLibDaruma100 e;
        EXPECT_EQ(e.ImpressoraEstaAtiva_TEF(impressora.porta()), c.ativa) << int(c.papel);
        EXPECT_FALSE(e.biblioteca().portaAberta());
        EXPECT_EQ(e.Fim_de_Papel_TEF(), c.fimDePapel) << int(c.papel);
        // The status check leaves the port closed but the report flagged open, so each pass closes
        // it.
        EXPECT_TRUE(e.relatorioAberto());
        e.FechaRelatorioGerencial_NFC_e();
    }
    relogio.aoEsperar = nullptr;
    // The hook is cleared before probing a path with no printer.
    EXPECT_FALSE(epson.ImpressoraEstaAtiva_TEF("/dev/merkal-sem-impressora"));
}

TEST_F(Epson, AFailedWriteIsReported)
{
    ImpressoraTcpSimulada impressora;
    ASSERT_TRUE(epson.InitComm(impressora.porta(), "NFCE"));
    // The printer goes away after opening: the call still returns 1, but ultimoEnvio and
    // Resultado_Epson are 0.
    impressora.desliga();
    EXPECT_EQ(epson.ComandoTX_Epson("n", "Oi", "E"), 1);
    EXPECT_EQ(epson.ultimoEnvio(), 0);
    EXPECT_EQ(Resultado_Epson, 0);
}

}  // namespace
