// Non-fiscal receipts on the spooler, ended to PDF files and read back.
#include "base/arquivo_ini.h"
#include "dispositivo_teste.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/documento_spooler.h"
#include "fiscal/recibo_nao_fiscal.h"
#include "fiscal/tlib_fiscal.h"
#include "pdf_teste.h"
#include "support/impressao_qt.h"
#include "util/aplicacao_qt.h"

#include <QDir>
#include <QFile>

namespace {

// Each test starts with a Qt application and the base fixture's folder. An ini in that folder
// holds the header lines and numCupom 41, the last number used, so the next receipt gets 42.
class ReciboSpooler : public DispositivoTeste {
protected:
    void SetUp() override
    {
        garanteAplicacao();
        DispositivoTeste::SetUp();
        ArquivoIni ini(QDir(pasta.caminho("")).filePath("AcbrECF001.ini"));
        ini.grava("Cabecalho", "LIN000", "MERCADO EXEMPLO");
        ini.grava("Cabecalho", "LIN001", "RUA DAS FLORES, 10");
        ini.grava("Variaveis", "numCupom", "41");
        ASSERT_TRUE(ini.salva());
    }
    // The PDF files are sorted by name. The tests take index 0 as the sale and index 1 as the card
    // slip.
    QStringList pdfs() const { return QDir(DocumentoSpooler::Pasta_Pdf()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString texto(int i) const { return Texto_Pdf(QDir(DocumentoSpooler::Pasta_Pdf()).filePath(pdfs().at(i))); }
};

TEST_F(ReciboSpooler, VendaComComprovanteViraDoisRecibosNumerados)
{
    // An empty port with ecfNaoFiscal puts the library on the spooler.
    ASSERT_TRUE(Ativar_Impressora("", "ecfNaoFiscal", false, 2));
    ASSERT_TRUE(libFiscal().spooler);
    ASSERT_TRUE(Abrir_Cupom());
    Imprime_Grupos(Grupo(5, "001", "=", "E") + Grupo(50, "789 ARROZ", "=", "E") + Grupo(570, " 1 UN     20,00", "+", "D"));
    FechamentoCupom f;
    f.subtotal = 20;
    f.desconto = 1;
    f.totalPago = 30;
    f.troco = 11;
    f.mensagem = "Volte sempre";
    f.comprovante = "CARTAO APROVADO";
    f.pagamentos = {{"DINHEIRO", 10, "Nao", "01"}, {"CARTAO", 20, "Sim", "03"}};
    // The sale takes 41 + 1 = 42. The card slip takes 43, which is the value saved back to
    // numCupom.
    EXPECT_EQ(Fechar_Cupom(f), 42);

    ASSERT_EQ(pdfs().size(), 2);
    // The sale's text must show 19,00 = subtotal 20 minus discount 1, and 11,00 change out of the
    // 30 paid.
    const QString venda = texto(0);
    for (const char* esperado : {"MERCADO EXEMPLO", "RUA DAS FLORES", "COO: 000042", "Comprovante * Não Fiscal *",
                                 "Item Descrição", "789 ARROZ", "Sub total", "Desconto", "Valor total", "19,00",
                                 "DINHEIRO", "Soma pagamento", "Troco", "11,00", "Volte sempre",
                                 "** Nao e cupom fiscal **"})
        EXPECT_TRUE(venda.contains(QString::fromUtf8(esperado))) << esperado << "\n" << venda.toStdString();
    const QString comprovante = texto(1);
    EXPECT_TRUE(comprovante.contains("COO: 000043"));
    EXPECT_TRUE(comprovante.contains("CARTAO APROVADO"));
    EXPECT_EQ(ArquivoIni(QDir(pasta.caminho("")).filePath("AcbrECF001.ini")).le("Variaveis", "numCupom"), "43");
}

TEST_F(ReciboSpooler, CupomCanceladoNaoImprimeNada)
{
    ASSERT_TRUE(Ativar_Impressora("", "ecfNaoFiscal", false, 2));
    ASSERT_TRUE(Abrir_Cupom());
    Imprime_Grupos(Grupo(5, "001 ARROZ", "+", "E"));
    EXPECT_TRUE(Cancelar_Cupom());
    EXPECT_TRUE(pdfs().isEmpty());
}

TEST_F(ReciboSpooler, ReciboQueOSpoolerNaoGravaAvisaEAVendaFica)
{
    // A plain file named "arquivo" makes any path under it impossible to create.
    QFile arquivo(pasta.caminho("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ASSERT_TRUE(Ativar_Impressora(QDir(pasta.caminho("arquivo")).filePath("recibo.pdf"), "ecfNaoFiscal", false, 2));
    ASSERT_TRUE(libFiscal().spooler);
    ASSERT_TRUE(Abrir_Cupom());
    Imprime_Grupos(Grupo(5, "001 ARROZ", "+", "E"));
    FechamentoCupom f;
    f.subtotal = 20;
    f.totalPago = 20;
    f.pagamentos = {{"DINHEIRO", 20, "Nao", "01"}};
    // The sale still closes and takes its number though its receipt cannot be written.
    EXPECT_EQ(Fechar_Cupom(f), 42);
    // The only dialog is the warning.
    EXPECT_EQ(dialogos.textos(), QStringList{"Recibo não foi impresso."});
}

} // namespace
