// Documents on the spooler: the PDF output read back with poppler's tools,
// the line routine's positions and what a cancelled document leaves.
#include "base/relogio.h"
#include "fiscal/documento_spooler.h"
#include "pdf_teste.h"
#include "support/banco_teste.h"
#include "util/aplicacao_qt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// The page count is read from the "Pages:" line of pdfinfo; a missing line gives 0, which fails
// every page check.
int Paginas_Pdf(const QString& pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(Poppler(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Every item of `esperados` found in `texto`, each after the one before.
::testing::AssertionResult Em_Ordem(const QString& texto, const QStringList& esperados)
{
    // de moves past each match, so a string expected twice must occur again after its first match.
    qsizetype de = 0;
    for (const QString& e : esperados) {
        const qsizetype i = texto.indexOf(e, de);
        if (i < 0)
            return ::testing::AssertionFailure() << '"' << e.toStdString() << "\" missing or out of order in:\n"
                                                 << texto.toStdString();
        de = i + e.size();
    }
    return ::testing::AssertionSuccess();
}

// The program folder of the test, restored at the end.
class PastaPrograma {
public:
    // MERKAL_PDV_HOME is saved, pointed at the test folder and restored on destruction, an empty
    // saved value being restored as unset.
    explicit PastaPrograma(const QString& pasta) : antes_(qgetenv("MERKAL_PDV_HOME"))
    {
        qputenv("MERKAL_PDV_HOME", pasta.toLocal8Bit());
    }
    ~PastaPrograma()
    {
        if (antes_.isEmpty())
            qunsetenv("MERKAL_PDV_HOME");
        else
            qputenv("MERKAL_PDV_HOME", antes_);
    }

private:
    QByteArray antes_;
};

class DocumentoSpoolerTeste : public ::testing::Test {
protected:
    // Each test puts the application object in place before a document lays out text with its
    // fonts.
    void SetUp() override { garanteAplicacao(); }
    PastaTeste pasta;
};

// The left end x of a word in `pdftotext -bbox` output, and its right end, in units.
struct Caixa {
    // -1 marks a word not found in the bbox output, which then fails the position checks by far.
    double x0 = -1, x1 = -1;
};
Caixa Caixa_Palavra(const QString& bbox, const QString& palavra)
{
    const QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>%1</word>")
                                    .arg(palavra));
    const auto m = re.match(bbox);
    if (!m.hasMatch())
        return {};
    // pdftotext gives positions in points; multiplying by 203/72 turns them into dots of the 203
    // dpi line, so 72 points come out as 203 units.
    const double unidadesPorPonto = 203.0 / 72.0;
    return {m.captured(1).toDouble() * unidadesPorPonto, m.captured(2).toDouble() * unidadesPorPonto};
}

struct CasoEscolha {
    QStringList nomes;
    const char* procurado;
    const char* escolhida;
};

class EscolhaImpressora : public ::testing::TestWithParam<CasoEscolha> {};

TEST_P(EscolhaImpressora, NomeExatoAntesDoQueOContem)
{
    const CasoEscolha c = GetParam();
    EXPECT_EQ(Escolhe_Impressora(c.nomes, c.procurado), QString(c.escolhida));
}

// A trimmed name equal to one in the list, ignoring case, wins over a name that only contains it;
// with no match or an empty list the result is empty.
INSTANTIATE_TEST_SUITE_P(Tabela, EscolhaImpressora, ::testing::Values(
    CasoEscolha{{"EPSON TM-T20 (copia 1)", "EPSON TM-T20"}, "EPSON TM-T20", "EPSON TM-T20"},
    CasoEscolha{{"EPSON TM-T20 (copia 1)", "Epson TM-T20"}, " epson tm-t20 ", "Epson TM-T20"},
    CasoEscolha{{"Balcao", "EPSON TM-T20 (copia 1)"}, "tm-t20", "EPSON TM-T20 (copia 1)"},
    CasoEscolha{{"Balcao", "EPSON TM-T20"}, "Bematech", ""},
    CasoEscolha{{}, "EPSON", ""}));

}  // namespace

TEST_F(DocumentoSpoolerTeste, DocumentoEmPdfTemAsLinhasEmOrdemNosLugaresDaLinha)
{
    const QString logo = pasta.caminho("logo.png");
    QImage figura(40, 20, QImage::Format_RGB32);
    figura.fill(Qt::black);
    ASSERT_TRUE(figura.save(logo));
    // ruim.png has a picture's name but not a picture's content, for the unreadable-picture case
    // below.
    QFile ruim(pasta.caminho("ruim.png"));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("not a picture");
    ruim.close();

    DocumentoSpooler doc;
    const QString pdf = pasta.caminho("cupom.pdf");
    ASSERT_TRUE(doc.abre(pdf));
    EXPECT_EQ(doc.impressora(), "PDF");
    // Left, centre and right lines are placed at x 10, 0 and 570; the empty "L" line and the
    // 100-high picture move the position down, while the missing and the unreadable picture leave
    // it where it was.
    doc.linha(10, "Esquerda", "+", "E");
    doc.fonte(12, true);
    doc.linha(0, "Centro", "+", "C");
    doc.fonte(8, false);
    doc.linha(570, "Direita", "+", "D");
    doc.linha(0, "", "L", "E");
    doc.imagem(logo, 100);
    const int depoisDaFigura = doc.posicao();
    doc.imagem(pasta.caminho("falta.png"));
    doc.imagem(pasta.caminho("ruim.png"));
    EXPECT_EQ(doc.posicao(), depoisDaFigura);
    doc.linha(10, "Total R$ 12,50", "+", "E");
    ASSERT_TRUE(doc.fecha());
    EXPECT_FALSE(doc.aberto());
    EXPECT_EQ(doc.arquivoPdf(), pdf);

    EXPECT_TRUE(Em_Ordem(Texto_Pdf(pdf), {"Esquerda", "Centro", "Direita", "Total R$ 12,50"}));
    EXPECT_EQ(Paginas_Pdf(pdf), 1);

    // One unit is one dot of the 203 dpi line.
    const QString bbox = Poppler(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    const Caixa esquerda = Caixa_Palavra(bbox, "Esquerda");
    const Caixa centro = Caixa_Palavra(bbox, "Centro");
    const Caixa direita = Caixa_Palavra(bbox, "Direita");
    EXPECT_NEAR(esquerda.x0, 10, 4);
    // The centred word's middle lands near 290 and the right-aligned word ends near its x of 570.
    EXPECT_NEAR((centro.x0 + centro.x1) / 2, 290, 4);
    EXPECT_NEAR(direita.x1, 570, 4);
}

TEST_F(DocumentoSpoolerTeste, LinhaDesceOuFicaEComecaPaginaPertoDoFim)
{
    DocumentoSpooler doc;
    ASSERT_TRUE(doc.abre(pasta.caminho("x.pdf")));
    // A new document starts at 10; "=" prints without moving, while "+" and "L" move down by the
    // font height plus 5 here.
    EXPECT_EQ(doc.posicao(), 10);
    const int oito = doc.alturaFonte();
    EXPECT_GE(oito, 22);  // 8 points at 203 dpi, not at the screen's
    EXPECT_LE(oito, 32);

    doc.linha(5, "fica", "=", "E");
    EXPECT_EQ(doc.posicao(), 10);
    doc.linha(5, "desce", "+", "E");
    EXPECT_EQ(doc.posicao(), 10 + oito + 5);
    doc.fonte(16, false);
    EXPECT_GT(doc.alturaFonte(), oito);
    doc.linha(5, "", "L", "E");
    EXPECT_EQ(doc.posicao(), 10 + oito + 5 + doc.alturaFonte() + 5);

    // At 25 above the page end a line still fits; at 24 above, it starts a new page and the
    // position becomes 5.
    doc.setPosicao(doc.alturaPagina() - 25);
    doc.linha(5, "ainda cabe", "=", "E");
    EXPECT_EQ(doc.posicao(), doc.alturaPagina() - 25);
    doc.setPosicao(doc.alturaPagina() - 24);
    doc.linha(5, "outra página", "=", "E");
    EXPECT_EQ(doc.posicao(), 5);

    // A picture that would be cut by the page end starts the next page.
    const QString logo = pasta.caminho("logo.png");
    QImage figura(8, 8, QImage::Format_RGB32);
    figura.fill(Qt::black);
    ASSERT_TRUE(figura.save(logo));
    // A 160-high picture at 100 above the end moves to a new page, leaving the position at 5 + 160
    // = 165.
    doc.setPosicao(doc.alturaPagina() - 100);
    doc.imagem(logo, 160);
    EXPECT_EQ(doc.posicao(), 5 + 160);
    doc.cancela();
}

TEST_F(DocumentoSpoolerTeste, DocumentoLongoOcupaVariasPaginas)
{
    DocumentoSpooler doc;
    const QString pdf = pasta.caminho("longo.pdf");
    ASSERT_TRUE(doc.abre(pdf));
    QStringList linhas;
    for (int i = 1; i <= 200; ++i) {
        linhas << QStringLiteral("Item %1 fim").arg(i, 3, 10, QLatin1Char('0'));
        doc.linha(10, linhas.back(), "+", "E");
    }
    ASSERT_TRUE(doc.fecha());

    const int paginas = Paginas_Pdf(pdf);
    EXPECT_GE(paginas, 2);
    const QString texto = Texto_Pdf(pdf);
    // pdftotext ends each page with a form feed, so the count of form feeds equals the page count.
    EXPECT_EQ(texto.count(QLatin1Char('\f')), paginas);
    EXPECT_TRUE(Em_Ordem(texto, linhas));
}

TEST_F(DocumentoSpoolerTeste, SemImpressoraVaiParaPastaDeImpressosComDataEHora)
{
    PastaPrograma programa(pasta.caminho("pdv"));
    // The fake clock fixes the time the PDF name is built from, and instalaRelogio(nullptr)
    // removes it before the checks.
    RelogioFalso relogioFalso(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 42)));
    instalaRelogio(&relogioFalso);

    DocumentoSpooler doc;
    QStringList arquivos;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(doc.abre(""));
        doc.linha(10, "Relatorio", "+", "E");
        ASSERT_TRUE(doc.fecha());
        arquivos << doc.arquivoPdf();
    }
    instalaRelogio(nullptr);

    const QString pdfs = pasta.caminho("pdv/impressos");
    // Two documents in the same millisecond keep both files.
    EXPECT_EQ(arquivos, QStringList({pdfs + "/20240305-140709-042.pdf", pdfs + "/20240305-140709-042-2.pdf"}));
    EXPECT_TRUE(Em_Ordem(Texto_Pdf(arquivos[1]), {"Relatorio"}));
}

TEST_F(DocumentoSpoolerTeste, CanceladoNaoDeixaArquivo)
{
    PastaPrograma programa(pasta.caminho(""));
    const QString nomeado = pasta.caminho("nomeado.pdf");
    // An unnamed output, which would go to the program's PDF folder, and a named path are each
    // cancelled after two pages; neither leaves a file, and fecha then fails.
    for (const QString& saida : {QString(), nomeado}) {
        DocumentoSpooler doc;
        ASSERT_TRUE(doc.abre(saida));
        doc.linha(10, "Nada", "+", "E");
        doc.novaPagina();
        doc.linha(10, "Nada", "+", "E");
        doc.cancela();
        EXPECT_FALSE(doc.aberto());
        EXPECT_FALSE(doc.fecha());
    }
    EXPECT_FALSE(QFile::exists(nomeado));
    EXPECT_TRUE(QDir(DocumentoSpooler::Pasta_Pdf()).entryList(QDir::Files).isEmpty());
}

TEST_F(DocumentoSpoolerTeste, PastaQueNaoSeCriaFazFechaFalhar)
{
    QFile arquivo(pasta.caminho("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    PastaPrograma programa(pasta.caminho("arquivo"));  // "impressos" would be under a file

    DocumentoSpooler doc;
    ASSERT_TRUE(doc.abre(""));
    doc.linha(10, "Perdido", "+", "E");
    // The folder cannot be created under a file, so fecha fails and no PDF path is kept.
    EXPECT_FALSE(doc.fecha());
    EXPECT_TRUE(doc.arquivoPdf().isEmpty());
}

TEST_F(DocumentoSpoolerTeste, ImpressoraQueNaoExisteNaoAbre)
{
    const QString nome = QStringLiteral("Impressora-Que-Nao-Existe-7f3a");
    // The name is expected to match no installed printer, so abre refuses it.
    EXPECT_TRUE(DocumentoSpooler::Localiza_Impressora(nome).isEmpty());
    DocumentoSpooler doc;
    EXPECT_FALSE(doc.abre(nome));
    EXPECT_FALSE(doc.aberto());
    // An empty name and a ".pdf" path both name the PDF output.
    EXPECT_EQ(DocumentoSpooler::Localiza_Impressora(""), "PDF");
    EXPECT_EQ(DocumentoSpooler::Localiza_Impressora("c:\\merkal\\Cupom.PDF"), "PDF");
}

TEST_F(DocumentoSpoolerTeste, TimesNewRomanViraUmaFonteDeMesmasMedidas)
{
    // Without the substitution the fallback serif is about a fifth wider and
    // the lines the layout measured for Times New Roman run off the page.
    PastaPrograma programa(pasta.caminho(""));
    DocumentoSpooler doc;
    ASSERT_TRUE(doc.abre(QString()));
    const QString familia = QFontInfo(QFont(QStringLiteral("Times New Roman"))).family();
    // Any of these families passes, as each has the same measures as Times New Roman.
    EXPECT_TRUE(familia == "Liberation Serif" || familia == "Tinos" || familia == "Nimbus Roman")
        << familia.toStdString();
    doc.cancela();
}
