// Documents on the receipt printer outside the coupon: thermal blocks, the
// drawer, the company header, and card receipts on an NFC-e printer.
#include "base/cp1252.h"
#include "dispositivo_teste.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "fiscal/tfrm_print_nfce.h"
#include "fiscal/tlib_fiscal.h"
#include "support/impressao_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Printer output goes to a file in the test folder and is read back decoded. frmPrintNFC_E() keeps
// its state between calls, so TearDown closes it before the base cleanup to keep one test's port
// out of the next.
class ImpressaoNfce : public DispositivoTeste {
protected:
    void SetUp() override
    {
        DispositivoTeste::SetUp();
        porta = QDir(pasta.caminho("")).filePath("recibo.prn");
    }
    void TearDown() override
    {
        frmPrintNFC_E().Fecha_nfce();
        DispositivoTeste::TearDown();
    }
    QString impresso() const
    {
        QFile f(porta);
        // A missing file reads as an empty string, so later checks fail instead of throwing.
        return f.open(QIODevice::ReadOnly) ? Decodifica_EscPos(f.readAll()) : QString();
    }
    void gravaCabecalho(const QString& texto)
    {
        // The header path comes from TfrmPrintNFC_E; its folder is created first and the text is
        // written in CP1252.
        const QString arquivo = TfrmPrintNFC_E::Arquivo_Cabecalho();
        QDir().mkpath(QFileInfo(arquivo).path());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Para_Cp1252(texto));
    }
    QString porta;
};

// One table row: input text, style code, alignment code, and the tagged text expected.
struct CasoDaruma {
    const char* texto;
    const char* estilo;
    const char* alinhamento;
    const char* marcado;
};

class TagsDaruma : public ::testing::TestWithParam<CasoDaruma> {};

TEST_P(TagsDaruma, EstiloEAlinhamentoViramTags)
{
    const CasoDaruma c = GetParam();
    EXPECT_EQ(Texto_Daruma(c.texto, c.estilo, c.alinhamento), QString(c.marcado));
}

// Rows: N gives bold and condensed, n condensed only, and C adds centering. qrc escapes & and uses
// module 3. gui, gav and bmp ignore the text and give their own tags. Data holding tags is
// escaped, with the ESC dropped.
INSTANTIATE_TEST_SUITE_P(Tabela, TagsDaruma, ::testing::Values(
    CasoDaruma{"TOTAL", "N", "E", "<b><c>TOTAL</b></c>"},
    CasoDaruma{"Loja", "n", "C", "<ce><c>Loja</c></ce>"},
    CasoDaruma{"http://x?a=1&b=2", "qrc", "C", "<ce><qrcode>http://x?a=1&amp;b=2<lmodulo>3</lmodulo></qrcode></ce>"},
    CasoDaruma{"", "gui", "E", "<gui></gui>"},
    CasoDaruma{"", "gav", "E", "<g></g>"},
    CasoDaruma{"", "bmp", "C", "<ce><ggg></ggg></ce>"},
    CasoDaruma{"<gui></gui>\x1b" "p", "n", "E", "<c>&lt;gui&gt;&lt;/gui&gt;p</c>"}));

TEST_F(ImpressaoNfce, DocumentoExtraNaTermicaImprimeLinhasEFechaComGavetaECorte)
{
    // The extra document takes its lines in groups of four, the second holding the text. FECHAR
    // ends the job, which is expected to give one drawer pulse before a single cut.
    frmPrintNFC_E().setTipoImpressora("EPSON");
    ASSERT_TRUE(frmPrintNFC_E().Open_nfce(porta));
    EXPECT_TRUE(frmPrintNFC_E().Imprimir_Documento_Extra(
        "print", porta, {"005", "SANGRIA DE CAIXA", "+", "C", "005", "Cliente <gui></gui>", "+", "E"}));
    EXPECT_TRUE(frmPrintNFC_E().Imprimir_Documento_Extra("FECHAR", porta, {}));
    const QString texto = impresso();
    EXPECT_TRUE(texto.contains("SANGRIA DE CAIXA")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Cliente <gui></gui>"));
    EXPECT_EQ(texto.count("[CORTE"), 1);
    EXPECT_EQ(texto.count("[GAVETA]"), 1);
    EXPECT_LT(texto.indexOf("[GAVETA]"), texto.indexOf("[CORTE"));
}

TEST_F(ImpressaoNfce, DarumaEscapaODadoEAbreAGavetaPeloComando)
{
    frmPrintNFC_E().setTipoImpressora("daruma");
    ASSERT_TRUE(frmPrintNFC_E().Open_nfce(porta));
    // Tags in the Daruma line must print as text. After the close, GAV is sent on its own, returns
    // 1, and gives one pulse and no cut.
    EXPECT_TRUE(frmPrintNFC_E().Print_Line_nfce("Maria <gui></gui><g></g>", "n", "C"));
    frmPrintNFC_E().Fecha_nfce();
    EXPECT_EQ(frmPrintNFC_E().Imprimir_comandos_NFC_E("GAV", porta, "DARUMA"), 1);
    const QString texto = impresso();
    EXPECT_TRUE(texto.contains("Maria <gui></gui><g></g>")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[CORTE"));
    EXPECT_EQ(texto.count("[GAVETA]"), 1);
}

TEST_F(ImpressaoNfce, CabecalhoDaEmpresa)
{
    // With no header file the header is empty; with one, its text comes back followed by a rule of
    // 56 dashes.
    EXPECT_EQ(frmPrintNFC_E().dados_cab_nfce(), "");
    gravaCabecalho("MERCADO EXEMPLO\r\nCNPJ: 12.345.678/0001-90\r\n");
    EXPECT_EQ(frmPrintNFC_E().dados_cab_nfce(),
              "MERCADO EXEMPLO\r\nCNPJ: 12.345.678/0001-90\r\n" + QString(56, '-'));
}

// The card services put the company's short header in the receipt text
// themselves: the opening adds none, whatever the brand.
TEST_F(ImpressaoNfce, ComprovanteDeCartaoNaImpressoraNfceTrazSoOQueOServicoManda)
{
    gravaCabecalho("MERCADO EXEMPLO\r\n");
    for (const char* modelo : {"NFC-e-Epson", "NFC-e-Bematech"}) {
        // The port file is removed each pass so each brand's printout is read alone.
        QFile::remove(porta);
        ASSERT_TRUE(Ativar_Impressora(porta, modelo, false, 2)) << modelo;
        ASSERT_TRUE(Impressora_Ativa_TEF()) << modelo;
        ASSERT_EQ(Abrir_Vinculado_TEF("03", "10,00", "0"), 0) << modelo;
        EXPECT_EQ(Imprimir_Vinculado_TEF("MERCADO EXEMPLO\r\nVISA CREDITO\r\nAPROVADA\r\n"), 0) << modelo;
        EXPECT_EQ(Fechar_Relatorio_TEF(), 0) << modelo;
        const QString texto = impresso();
        // The header text appears only once, from the service's own receipt text, and precedes the
        // card lines; the cut comes last.
        EXPECT_EQ(texto.count("MERCADO EXEMPLO"), 1) << modelo << "\n" << texto.toStdString();
        EXPECT_LT(texto.indexOf("MERCADO EXEMPLO"), texto.indexOf("VISA CREDITO")) << modelo;
        EXPECT_LT(texto.indexOf("APROVADA"), texto.indexOf("[CORTE")) << modelo;
        Desativar_Impressora();
    }
}

TEST_F(ImpressaoNfce, ImpressoraDoSpoolerQueNaoExisteAvisa)
{
    frmPrintNFC_E().setTipoImpressora("SPOOLER");
    // An unknown spooler printer makes Open_nfce fail and leaves its warning as the first recorded
    // dialog.
    EXPECT_FALSE(frmPrintNFC_E().Open_nfce("IMPRESSORA QUE NAO HA"));
    EXPECT_EQ(dialogos.textos().value(0),
              "Impressora: IMPRESSORA QUE NAO HA não foi localizada no Spooler do windows.");
}

} // namespace
