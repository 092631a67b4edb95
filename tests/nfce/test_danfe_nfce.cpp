// The DANFE of an NFC-e printed for real: the receipt a thermal printer
// received (decoded), the QR code read back, the A4 and spooler PDFs, and the
// note marked printed only when the DANFE printed.
#include "base/dialogos.h"
#include "base/dialogos.h"
#include "fiscal/escpos/decodificador_escpos.h"
#include "fiscal/tfrm_print_nfce.h"
#include "fiscal/pdf_teste.h"
#include "nfce/danfe_nfce.h"
#include "nfce/qr_code_kzt.h"
#include "support/impressao_qt.h"
#include "troca_emissor_teste.h"
#include "util/aplicacao_qt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The query URL is stored in MEMO_RESP and used as the QR content. Its tpAmb=2 is what marks the
// print as a homologation issue.
const QString k_url = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe="
                      "35241212345678000295650010000000421000042421&nVersao=100&tpAmb=2&cDest=&dhEmi=323032342d"
                      "31322d3130&vNF=100.00&vICMS=0.00&digVal=6c6f6a61&cIdToken=000001&cHashQRCode=ABCDEF0123";
// This is the same key as chNFe in the URL. The PDF test looks for its first eight groups of four
// digits.
const QString k_chave = "35241212345678000295650010000000421000042421";

// Fills only the item fields that the DANFE's item lines read.
RegistroItens Item(const QString& codBar, const QString& nome, double qtd, const QString& un, double preco,
                   double valor)
{
    RegistroItens i;
    i.cod_bar = codBar;
    i.nom_pro = nome;
    i.qtd_pro = qtd;
    i.un_pro = un;
    i.vlr_uni_pro = preco;
    i.sub_tot_pro = valor;
    return i;
}

class DanfeNfceTest : public TrocaEmissorTest {
protected:
    void SetUp() override
    {
        TrocaEmissorTest::SetUp();
        Instala_Dialogos(&dialogos);
        // Note 42 starts as 2 CONFIRMADA, so a successful print shows as the move to 5 NFCE
        // IMPRESSA. MEMO_RESP holds Key:value lines separated by CRLF, and emissor() reads them
        // back.
        dtm->INSERTFILE("DANFENFE",
                        {"NRO_NOTA", "42", "SERIE_NOTA", "1", "COD_FILIAL", troca->filial, "MODELO_NF", "65",
                         "STATUS_NFE", "2", "DES_STATUS_NFE", "CONFIRMADA", "CHAVE_NFE", k_chave, "NPROTOCOLO",
                         "135240000012345", "MEMO_RESP",
                         "certificado: 12/2025\r\nLinha_Url_Pesquisa:" + k_url +
                             "\r\ndhRecebimento:2024-12-10T10:15:30-03:00\r\n"
                             "url_Estado:https://www.nfce.fazenda.sp.gov.br/consulta\r\n"
                             "Contingencia:SIM\r\n"
                             "MSN_TRIB:Trib aprox R$ 3,20 Federal e R$ 2,10 Estadual"});
        ASSERT_TRUE(dtm->dtmNFECommit());

        // The last test compares the first line of the header file against this name.
        empresa.NOM_EMI = "LOJA D'ESQUINA COMERCIO DE ALIMENTOS LTDA";
        empresa.FAN_EMI = "MERCADO DA ESQUINA";
        empresa.END_EMI = "RUA DAS FLORES";
        empresa.NRO_END_EMI = "123";
        empresa.BAI_EMI = "CENTRO";
        empresa.MUN_EMI = "SAO PAULO";
        empresa.UF_EMI = "SP";
        empresa.CEP_EMI = "01001-000";
        empresa.FONE_EMI = "(11) 3333-4444";
        empresa.CNPJ_EMI = "12.345.678/0002-95";
        empresa.IE_EMI = "111.222.333.444";

        nota.tblNotas.nro_not = "42";
        nota.tblNotas.serie_not = "1";
        nota.tblNotas.Dat_emi_not = "10/12/2024";
        nota.tblNotas.cnpj_emitente = k_cnpj;
        // The 81-character description is too long for one item line, so it wraps onto a second
        // one.
        const char* biscoito = "BISCOITO RECHEADO CHOCOLATE COM CREME DE BAUNILHA PACOTE FAMILIA 400 GRAMAS SABOR";
        nota.tblItens = {Item("7891000100103", "ARROZ AGULHINHA TIPO 1 5 KG", 1, "UN", 24.9, 24.9),
                         Item("7891000100110", "FEIJAO CARIOCA TIPO 1 PCT 1K", 1, "UN", 5, 5),
                         Item("7891000100127", biscoito, 1, "UN", 12.34, 12.34),
                         Item("2000000000011", "TOMATE ITALIANO", 2.5, "KG", 3.99, 9.98),
                         Item("7891000100134", "SABAO EM BARRA", 2, "UN", 1.235, 2.47)};
        // Six BALA items bring the note to 11 items. That is one more than a block's 10 item
        // lines, as the thermal tests show.
        for (int i = 6; i <= 11; ++i)
            nota.tblItens.push_back(Item("", "BALA", 1, "UN", 0.5, 0.5));
        // Index 9 is the fourth BALA. The fixture file holds the lines these two fields produce
        // for it.
        nota.tblItens[9].cod_mer = 1234;
        nota.tblItens[9].pis_qtdvnd = 0.1;

        args.linhaTributos = "Valor Aprox.Impostos R$ 5,30 (fonte IBPT )\r\n";
        args.totais = {{"Valor total", "57,69"}, {"Dinheiro", "60,00"}, {"Troco", "2,31"}};
        args.total = 57.69;
        // Caret-separated rows, with the header row first.
        args.descontos = {"Descontos^Qtde^Valor", "BALA^1^0,10"};
        args.tipoImpressora = "EPSON";
        // A plain file serves as the port, so the ESC/POS bytes land where impresso reads them
        // back.
        args.porta = QDir(amb.pasta().caminho("")).filePath("danfe.prn");
    }
    void TearDown() override
    {
        Instala_Dialogos(nullptr);
        TrocaEmissorTest::TearDown();
    }

    // Reads the emitter values for note 42, series 1, out of the row inserted in SetUp.
    ValoresEmissorDanfe emissor() { return Le_Valores_Emissor_Danfe(*troca, k_cnpj, 42, "1"); }
    QString status() { return danfe("status_nfe || ':' || des_status_nfe", 42).value(0); }
    QString impresso() const
    {
        QFile f(args.porta);
        // A port that cannot be opened yields an empty string instead of a decoded receipt.
        return f.open(QIODevice::ReadOnly) ? Decodifica_EscPos(f.readAll(), true) : QString();
    }

    DialogosRoteirizados dialogos;
    ConfigNfe empresa;
    NotaNfce nota;
    ArgumentosDanfe args;
};

TEST_F(DanfeNfceTest, TermicaImprimeODanfeDoGabaritoEMarcaANotaImpressa)
{
    DanfeNfce danfe(*dtm);
    ASSERT_TRUE(danfe.Imprimir_a_NFC_E(args, nota, empresa, emissor()));
    // Any dialog text here would be a warning raised during printing. It is joined into the
    // failure message.
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join("|").toStdString();
    EXPECT_EQ(status(), "5:NFCE IMPRESSA");

    // The whole decoded receipt is compared with the fixture file, so any layout change shows up
    // as a difference.
    QFile gabarito(QStringLiteral(MERKAL_FIXTURES_DIR) + "/nfce/danfe_termica.txt");
    ASSERT_TRUE(gabarito.open(QIODevice::ReadOnly));
    EXPECT_EQ(impresso(), QString::fromUtf8(gabarito.readAll()));
    // The header file of the other documents was written from the company.
    EXPECT_EQ(frmPrintNFC_E().dados_cab_nfce().split("\r\n").value(0), "LOJA D'ESQUINA COMERCIO DE ALIMENTOS LTDA");
}

TEST_F(DanfeNfceTest, ImpressoraQueNaoAbreNaoMarcaANotaEAvisa)
{
    // A device path that cannot be opened, so the print fails.
    args.porta = "/dev/merkal-sem-impressora";
    DanfeNfce danfe(*dtm);
    EXPECT_FALSE(danfe.Imprimir_a_NFC_E(args, nota, empresa, emissor()));
    EXPECT_EQ(dialogos.textos().value(0), "DANFE da NFC-e não foi impressa.");
    // A failed print leaves the note as it was, at 2 CONFIRMADA.
    EXPECT_EQ(status(), "2:CONFIRMADA");
}

// Runs the PDF test once for each printer type listed in the instantiation below.
class DanfeEmPdf : public DanfeNfceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DanfeEmPdf, SemImpressoraNomeadaViraPdfComChaveEConsumidor)
{
    garanteAplicacao();
    args.tipoImpressora = GetParam();
    // With the port empty and the type set to A4 or SPOOLER, the print goes to a PDF file instead
    // of a device.
    args.porta.clear();
    args.viaEstabelecimento = true;
    DanfeNfce danfe(*dtm);
    ASSERT_TRUE(danfe.Imprimir_a_NFC_E(args, nota, empresa, emissor()));
    EXPECT_EQ(status(), "5:NFCE IMPRESSA");
    ASSERT_FALSE(danfe.arquivoPdf().isEmpty());
    const QString texto = Texto_Pdf(danfe.arquivoPdf());
    // Leading parts only: the receipt's serif face may run past an 80 mm line.
    EXPECT_TRUE(texto.contains("3524.1212.3456.7800.0295.6500.1000.0000")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Consumidor: Não identificado"));
    EXPECT_TRUE(texto.contains("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"));
    // The last copy is the establishment's; the QR picture is not left behind.
    EXPECT_TRUE(texto.contains("Via estabelecimento"));
    // This is the picture path for note 42, which must not be left on disk after the print.
    EXPECT_FALSE(QFile::exists(Arquivo_Qr_Code_Nfce("42")));
}

INSTANTIATE_TEST_SUITE_P(Tipos, DanfeEmPdf, ::testing::Values("A4", "SPOOLER"));

class QrCode : public ::testing::TestWithParam<const char*> {};

// For each printer type, Gerar_qr_code_KZT writes the image, zbarimg decodes it, and the decoded
// text must equal the URL exactly.
TEST_P(QrCode, LidoDeVoltaEOConteudoExato)
{
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    // Skips instead of failing on machines without zbarimg.
    if (zbarimg.isEmpty())
        GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    PastaTeste pasta;
    const QString arquivo = pasta.caminho("qr.bmp");
    ASSERT_TRUE(Gerar_qr_code_KZT(GetParam(), arquivo, k_url));
    QProcess p;
    // --raw prints only the decoded data and --quiet drops the summary; trimmed removes the
    // trailing newline.
    p.start(zbarimg, {"--quiet", "--raw", arquivo});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), k_url);
}

INSTANTIATE_TEST_SUITE_P(Tipos, QrCode, ::testing::Values("SPOOLER", "DARUMA"));

}  // namespace
