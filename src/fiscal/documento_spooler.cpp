#include "fiscal/documento_spooler.h"

#include "base/caminhos.h"
#include "base/relogio.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Units are the dots of a thermal line: 203 dpi, 580 across.
constexpr int kDpiUnidade = 203;
constexpr int kLarguraLinha = 580;
constexpr int kMargem = 5;
constexpr int kFimRegua = 600;
constexpr int kLimiteRodape = 25;

// The PDF stands for a roll of receipt paper cut into A4-long pages.
QPageSize paginaPdf()
{
    return QPageSize(QSizeF(80, 297), QPageSize::Millimeter, QStringLiteral("Bobina 80 mm"), QPageSize::ExactMatch);
}

bool saidaPdf(const QString& nome)
{
    const QString n = nome.trimmed();
    return n.isEmpty() || n.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// A file name nobody has used yet: the date and time to the millisecond,
// numbered when two documents end in the same millisecond.
QString novoArquivoPdf(const QString& pasta)
{
    const QString base = pasta + QLatin1Char('/') + relogio().agora().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString arquivo = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(arquivo); ++n)
        arquivo = base + QStringLiteral("-%1.pdf").arg(n);
    return arquivo;
}

}  // namespace

DocumentoSpooler::DocumentoSpooler() { fonte(8, false); }

DocumentoSpooler::~DocumentoSpooler() { descarta(); }

QString Escolhe_Impressora(const QStringList& nomes, const QString& nome)
{
    const QString procurado = nome.trimmed();
    if (procurado.isEmpty())
        return {};
    for (const QString& impressora : nomes)
        if (impressora.compare(procurado, Qt::CaseInsensitive) == 0)
            return impressora;
    for (const QString& impressora : nomes)
        if (impressora.contains(procurado, Qt::CaseInsensitive))
            return impressora;
    return {};
}

QStringList DocumentoSpooler::Impressoras() { return QPrinterInfo::availablePrinterNames(); }

QString DocumentoSpooler::Localiza_Impressora(const QString& nome)
{
    if (saidaPdf(nome))
        return QStringLiteral("PDF");
    return Escolhe_Impressora(Impressoras(), nome);
}

QString DocumentoSpooler::Pasta_Pdf() { return Caminho_Local(Pasta_Programa() + QStringLiteral("impressos")); }

bool DocumentoSpooler::abre(const QString& nomeImpressora)
{
    descarta();
    if (saidaPdf(nomeImpressora)) {
        const QString nome = nomeImpressora.trimmed();
        destinoPdf_ = nome.isEmpty() ? QString() : Caminho_Local(nome);
        impressora_ = QStringLiteral("PDF");
        escala_ = 1.0;
        alturaPagina_ = paginaPdf().sizePixels(kDpiUnidade).height();
    } else {
        // Checked against the spooler's list first: QPrinter takes any name.
        const QString achada = Localiza_Impressora(nomeImpressora);
        if (achada.isEmpty())
            return false;
        auto impressora = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(achada), QPrinter::HighResolution);
        if (!impressora->isValid())
            return false;
        impressora->setPageOrientation(QPageLayout::Portrait);
        impressora->setDocName(QStringLiteral("Merkal PDV"));
        const QRectF area = impressora->pageRect(QPrinter::DevicePixel);
        if (area.width() < 1 || area.height() < 1)
            return false;
        escala_ = area.width() / kLarguraLinha;
        alturaPagina_ = static_cast<int>(area.height() / escala_);
        spooler_ = std::move(impressora);
        impressora_ = achada;
    }
    caneta_ = 2;
    fonte(8, false);
    posicao_ = 10;
    aberto_ = true;
    comecaPagina();
    return true;
}

void DocumentoSpooler::fonte(int tamanho, bool negrito)
{
    // Debian has no Times New Roman: its metric-compatible faces keep the
    // lines as wide as the layout was measured for (a wider fallback such
    // as DejaVu Serif runs 56-character lines off an 80 mm page).
    static const bool substituida = [] {
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                                   {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                                    QStringLiteral("Nimbus Roman")});
        return true;
    }();
    (void)substituida;
    // Points become units as a 203 dpi printer sizes them (8 pt -> 23 dots),
    // in pixels so the recorded pages keep the size whatever device plays them.
    fonte_ = QFont(QStringLiteral("Times New Roman"));
    fonte_.setStyleHint(QFont::Serif);
    fonte_.setPixelSize(std::max(1, qRound(tamanho * kDpiUnidade / 72.0)));
    fonte_.setBold(negrito);
    // Widths measured here must match the printer's, which never hints; no
    // ligatures, as on the receipt printers ("fi" stays two letters in the PDF text).
    fonte_.setHintingPreference(QFont::PreferNoHinting);
    fonte_.setStyleStrategy(QFont::PreferNoShaping);
    if (pintor_)
        pintor_->setFont(fonte_);
}

void DocumentoSpooler::larguraCaneta(int largura)
{
    caneta_ = largura;
    if (pintor_)
        pintor_->setPen(QPen(Qt::black, caneta_));
}

int DocumentoSpooler::alturaFonte() const { return qCeil(QFontMetricsF(fonte_).height()); }

int DocumentoSpooler::alturaPagina() const { return alturaPagina_; }

void DocumentoSpooler::linha(int posicao, const QString& texto, const QString& marca, const QString& alinhamento)
{
    if (!aberto_)
        return;
    if (posicao_ > alturaPagina_ - kLimiteRodape)
        novaPagina();

    const QString lado = alinhamento.trimmed().toUpper();
    const int largura = qRound(QFontMetricsF(fonte_).horizontalAdvance(texto));
    int x = posicao;
    if (lado == QLatin1String("C"))
        x = std::max(kMargem, (kLarguraLinha - largura) / 2);
    else if (lado == QLatin1String("D"))
        x = std::max(kMargem, posicao - largura);
    if (!texto.isEmpty())
        textoEm(x, posicao_, texto);

    const QString m = marca.trimmed().toUpper();
    if (m == QLatin1String("+")) {
        posicao_ += alturaFonte() + 5;
    } else if (m == QLatin1String("L")) {
        // The rule takes a line of its own, drawn across its middle.
        const int y = posicao_ + alturaFonte() / 2;
        pintor_->drawLine(0, y, kFimRegua, y);
        posicao_ += alturaFonte() + 5;
    }
}

void DocumentoSpooler::textoEm(int x, int y, const QString& texto)
{
    if (!pintor_)
        return;
    // Positions name the top of the text, as on the original's canvas.
    pintor_->drawText(QPointF(x, y + QFontMetricsF(fonte_).ascent()), texto);
}

void DocumentoSpooler::imagem(const QString& arquivo, int altura)
{
    if (!aberto_ || altura <= 0)
        return;
    const QImage figura(Caminho_Local(arquivo));
    if (figura.isNull())
        return;
    // A picture cut by the page end is lost (a logo, a QR code): it starts a
    // new page unless it is taller than any page.
    const bool naoCabe = posicao_ + altura > alturaPagina_ && kMargem + altura <= alturaPagina_;
    if (posicao_ > alturaPagina_ - kLimiteRodape || naoCabe)
        novaPagina();
    pintor_->drawImage(QRectF(kMargem, posicao_, 565 - kMargem, altura), figura);
    posicao_ += altura;
}

void DocumentoSpooler::novaPagina()
{
    if (!aberto_)
        return;
    terminaPagina();
    comecaPagina();
    posicao_ = kMargem;
}

bool DocumentoSpooler::fecha()
{
    if (!aberto_)
        return false;
    terminaPagina();
    bool ok = false;
    if (spooler_) {
        ok = enviaPaginas(*spooler_);
    } else {
        const QString pasta = destinoPdf_.isEmpty() ? Pasta_Pdf() : QFileInfo(destinoPdf_).absolutePath();
        if (QDir().mkpath(pasta)) {
            const QString arquivo = destinoPdf_.isEmpty() ? novoArquivoPdf(pasta) : destinoPdf_;
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(arquivo);
            pdf.setCreator(QStringLiteral("Merkal PDV"));
            pdf.setResolution(kDpiUnidade);
            pdf.setPageSize(paginaPdf());
            pdf.setPageOrientation(QPageLayout::Portrait);
            pdf.setFullPage(true);
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            ok = enviaPaginas(pdf);
            if (ok)
                arquivoPdf_ = arquivo;
        }
    }
    descarta();
    return ok;
}

void DocumentoSpooler::cancela() { descarta(); }

bool DocumentoSpooler::enviaPaginas(QPrinter& saida)
{
    QPainter p;
    if (!p.begin(&saida))
        return false;
    for (size_t i = 0; i < paginas_.size(); ++i) {
        if (i > 0 && !saida.newPage()) {
            p.end();
            return false;
        }
        p.save();
        // Playing a picture scales it by the device's dpi over the picture's
        // own (the screen's); pages are in units, so that is undone here.
        const double dpi = double(paginas_[i].logicalDpiX()) / saida.logicalDpiX();
        p.scale(escala_ * dpi, escala_ * dpi);
        p.drawPicture(0, 0, paginas_[i]);
        p.restore();
    }
    return p.end();
}

void DocumentoSpooler::comecaPagina()
{
    pagina_ = std::make_unique<QPicture>();
    pintor_ = std::make_unique<QPainter>(pagina_.get());
    pintor_->setFont(fonte_);
    pintor_->setPen(QPen(Qt::black, caneta_));
}

void DocumentoSpooler::terminaPagina()
{
    if (!pintor_)
        return;
    pintor_->end();
    pintor_.reset();
    paginas_.push_back(*pagina_);
    pagina_.reset();
}

void DocumentoSpooler::descarta()
{
    if (pintor_)
        pintor_->end();
    pintor_.reset();
    pagina_.reset();
    paginas_.clear();
    spooler_.reset();
    destinoPdf_.clear();
    aberto_ = false;
}
