/*
 * Prints the NFC-e DANFE on A4, either to a named printer or to a new PDF file in the spooler's
 * folder. Imprime_Danfe_A4 sets up the QPrinter and the QR picture. Relatorio then wraps the
 * painter with a scale and a vertical cursor y, which Desenha and Caixa move down the page. A new
 * page starts when a line would pass the bottom margin, and boxes have fixed heights and drop the
 * lines that do not fit.
 */
#include "nfce/danfe_a4.h"

#include "base/arquivos.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "fiscal/documento_spooler.h"
#include "nfce/danfe_termica.h"
#include "nfce/qr_code_kzt.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtMath>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

// The report is drawn in units of 1/96 inch on the printable area of the page.
constexpr double k_dpiUnidade = 96.0;
// Margin on every side in report units; the header and most boxes start at this x.
constexpr int k_margem = 10;
constexpr int k_lado = 100;  // the QR picture on the page

QString Dinheiro(double valor) { return Formata_Numero(QStringLiteral("#0.00"), valor); }

QFont Fonte(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    // No ligatures: "fi" stays two letters in the printed and the PDF text.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// A sale on credit is spotted by the phrase in the via text or in any label or value of the
// payment totals; it shortens the totals and tax boxes.
bool A_Prazo(const ArgumentosDanfe& args)
{
    const QString marca = QStringLiteral("VENDA A PRAZO");
    if (args.textoVia.contains(marca, Qt::CaseInsensitive))
        return true;
    for (const auto& par : args.totais)
        if (par.first.contains(marca, Qt::CaseInsensitive) || par.second.contains(marca, Qt::CaseInsensitive))
            return true;
    return false;
}

class Relatorio {
public:
    Relatorio(QPrinter& saida, QPainter& p) : saida_(saida), p_(p)
    {
        // Example: at 1200 dpi the scale is 12.5, so a printable area 9900 device pixels wide
        // becomes 792 report units.
        const QRectF area = saida.pageRect(QPrinter::DevicePixel);
        const double escala = saida.resolution() / k_dpiUnidade;
        p_.scale(escala, escala);
        largura_ = static_cast<int>(area.width() / escala);
        altura_ = static_cast<int>(area.height() / escala);
        p_.setPen(QPen(Qt::black, 1));
    }
    int largura() const { return largura_; }
    // Public cursor holding the top of the next line, which Caixa and Desenha also set directly.
    int y = k_margem;

    // Room for `altura` more units, or a new page.
    void reserva(int altura)
    {
        // When its bottom would cross the bottom margin, the block moves whole to the next page
        // and y restarts at the top margin.
        if (y + altura > altura_ - k_margem) {
            saida_.newPage();
            y = k_margem;
        }
    }
    // One line of text at x; moves down.
    void texto(int x, const QString& t, const QFont& f, int larguraCampo = 0, Qt::Alignment lado = Qt::AlignLeft)
    {
        p_.setFont(f);
        const int h = qCeil(QFontMetricsF(f).height());
        reserva(h);
        // Without a field width the text runs to the right margin.
        const int w = larguraCampo > 0 ? larguraCampo : largura_ - x - k_margem;
        p_.drawText(QRect(x, y, w, h), int(lado | Qt::AlignVCenter), t);
        y += h;
    }
    // Texts of one row at given columns; moves down once.
    void linha(const QList<std::tuple<int, int, QString, Qt::Alignment>>& colunas, const QFont& f)
    {
        p_.setFont(f);
        // The height comes from the font alone and texts are not wrapped, so long descriptions
        // stay on one line.
        const int h = qCeil(QFontMetricsF(f).height());
        reserva(h);
        for (const auto& [x, w, t, lado] : colunas)
            p_.drawText(QRect(x, y, w, h), int(lado | Qt::AlignVCenter), t);
        y += h;
    }
    void caixa(int x, int topo, int w, int h) { p_.drawRect(x, topo, w, h); }
    void figura(const QRect& onde, const QImage& img) { p_.drawImage(onde, img); }
    QPainter& pintor() { return p_; }

private:
    QPrinter& saida_;
    QPainter& p_;
    int largura_ = 0;
    int altura_ = 0;
};

// A box of fixed height with its lines inside (lines that do not fit are
// left out, as the report's memos did).
void Caixa(Relatorio& r, const QString& titulo, const QStringList& linhas, int altura)
{
    // The whole box plus a 4-unit gap is reserved first, so its own lines do not cause a page
    // break inside it.
    r.reserva(altura + 4);
    const int topo = r.y;
    r.caixa(k_margem, topo, r.largura() - 2 * k_margem, altura);
    r.y = topo + 2;
    r.texto(k_margem + 4, titulo, Fonte(11, true));
    const QFont f = Fonte(10);
    const int h = qCeil(QFontMetricsF(f).height());
    // Example: in the 48-unit Consumidor box, lines stop once the next one would end below topo +
    // 46.
    for (const QString& l : linhas) {
        if (r.y + h > topo + altura - 2)
            break;
        r.texto(k_margem + 4, l, f);
    }
    // The cursor jumps below the box whatever the lines used, so the next box starts 4 units
    // lower.
    r.y = topo + altura + 4;
}

void Desenha(Relatorio& r, const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& e,
             const ValoresEmissorDanfe& emissor, const QImage& qr)
{
    const int w = r.largura();
    const QImage logo = Existe_Arquivo(args.arquivoFigura) ? QImage(args.arquivoFigura) : QImage();
    const int topo = r.y;
    // Without a readable logo the header text starts at the margin; otherwise it starts to the
    // right of the 100-unit picture.
    const int xTexto = logo.isNull() ? k_margem : k_margem + k_lado + 8;
    if (!logo.isNull())
        r.figura(QRect(k_margem, topo, k_lado, k_lado), logo);
    if (!qr.isNull())
        r.figura(QRect(w - k_margem - k_lado, topo, k_lado, k_lado), qr);
    const int larguraTexto = w - xTexto - k_lado - 2 * k_margem;
    r.texto(xTexto, e.NOM_EMI, Fonte(13, true), larguraTexto);
    if (!e.FAN_EMI.trimmed().isEmpty())
        r.texto(xTexto, e.FAN_EMI, Fonte(11), larguraTexto);
    r.texto(xTexto, e.END_EMI + QStringLiteral(", ") + e.NRO_END_EMI + QStringLiteral("  ") + e.BAI_EMI, Fonte(10),
            larguraTexto);
    r.texto(xTexto,
            e.MUN_EMI + QStringLiteral(" / ") + e.UF_EMI + QStringLiteral("  cep: ") + e.CEP_EMI +
                QStringLiteral("  Fone: ") + e.FONE_EMI,
            Fonte(10), larguraTexto);
    r.texto(xTexto, QStringLiteral("CNPJ: ") + e.CNPJ_EMI + QStringLiteral("  IE: ") + e.IE_EMI, Fonte(10),
            larguraTexto);
    r.texto(xTexto, QStringLiteral("DANFE NFC-e Documento Auxiliar Nota Fiscal de Consumidor Eletrônica"),
            Fonte(10, true), larguraTexto);
    // The next part starts 6 units below whichever is lower, the header text or the pictures.
    r.y = std::max(r.y, topo + k_lado) + 6;

    // Items: code, description, quantity, unit, unit price, value.
    const int xDesc = k_margem + 110, xQtd = w - 330, xUn = w - 250, xPreco = w - 200, xValor = w - 110;
    const auto colunas = [&](const QString& cod, const QString& desc, const QString& qtd, const QString& un,
                             const QString& preco, const QString& valor) {
        return QList<std::tuple<int, int, QString, Qt::Alignment>>{
            {k_margem, 105, cod, Qt::AlignLeft},        {xDesc, xQtd - xDesc - 4, desc, Qt::AlignLeft},
            {xQtd, 70, qtd, Qt::AlignRight},            {xUn, 40, un, Qt::AlignLeft},
            {xPreco, 80, preco, Qt::AlignRight},        {xValor, 100 - k_margem, valor, Qt::AlignRight}};
    };
    r.linha(colunas(QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtde."),
                    QStringLiteral("Un."), QStringLiteral("Vl.Unit"), QStringLiteral("Vl.Total")),
            Fonte(10, true));
    // The header row is always printed, but the items only on via 1 or when imprimirItens asks for
    // them.
    if (args.via == 1 || args.imprimirItens)
        for (const RegistroItens& i : nota.tblItens) {
            const QString codigo = i.cod_bar.trimmed().isEmpty() ? QString::number(i.cod_mer) : i.cod_bar.trimmed();
            r.linha(colunas(codigo, i.nom_pro.trimmed(), Valor_Com_Virgula(i.qtd_pro), i.un_pro.trimmed(),
                            Preco_Unitario_Danfe(i.vlr_uni_pro), Dinheiro(i.sub_tot_pro)),
                    Fonte(10));
        }
    r.y += 6;

    Caixa(r, QStringLiteral("Consumidor"), Linhas_Consumidor_Danfe(nota.tblNotas), 48);

    const bool prazo = A_Prazo(args);
    // Both the totals box and the tax box take this height.
    const int altura = prazo ? 111 : 188;
    QStringList totais{QStringLiteral("Total de itens: ") + QString::number(nota.tblItens.size()),
                       QStringLiteral("Valor total: ") + Dinheiro(args.total), QStringLiteral("Formas de pagamento"),
                       QStringLiteral("----------------------")};
    for (const auto& par : args.totais)
        totais << par.first + QStringLiteral(": ") + par.second;
    Caixa(r, QStringLiteral("Totais"), totais, altura);

    QStringList tributos{emissor.msn_trib};
    QString linha = args.linhaTributos;
    // Carriage returns go before splitting, so CRLF and LF texts give the same lines, with empty
    // ones dropped.
    linha.remove(QLatin1Char('\r'));
    tributos << linha.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Caixa(r, QStringLiteral("Informação dos tributos ( Lei Federal 12.711 /2012 )"), tributos, altura);

    QStringList fiscal{QStringLiteral("Área de mensagem fiscal             ") + args.textoVia};
    if (emissor.ambienteDeTeste())
        fiscal << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO SEM VALOR FISCAL");
    if (emissor.emContingencia())
        fiscal << QStringLiteral("EMITIDA EM CONTINGÊNCIA");
    fiscal << Linha_Numero_Danfe(nota.tblNotas, emissor) << QStringLiteral("Acesse: ") + emissor.url_Estado
           << QStringLiteral("Chave de Acesso: ") + Chave_Em_Grupos(emissor.chave_nfe)
           << Linha_Protocolo_Danfe(emissor);
    Caixa(r, QStringLiteral("Área de mensagem fiscal"), fiscal, 140);
}

QString Novo_Pdf(const QString& numero)
{
    const QString pasta = DocumentoSpooler::Pasta_Pdf();
    QDir().mkpath(pasta);
    // Example: number "123" becomes NFCe-000123 followed by the time to the millisecond; a clash
    // adds -2, -3 and so on before .pdf.
    const QString base = pasta + QStringLiteral("/NFCe-") + numero.trimmed().rightJustified(6, QLatin1Char('0')) +
                         QLatin1Char('-') + relogio().agora().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString arquivo = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(arquivo); ++n)
        arquivo = base + QStringLiteral("-%1.pdf").arg(n);
    return arquivo;
}

}  // namespace

ResultadoA4 Imprime_Danfe_A4(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                             const ValoresEmissorDanfe& emissor, const QString& arquivoQr)
{
    ResultadoA4 resultado;
    std::unique_ptr<QPrinter> saida;
    const QString nome = args.porta.trimmed();
    // An empty port means PDF output, and the new file's path is returned in arquivoPdf.
    if (nome.isEmpty()) {
        saida = std::make_unique<QPrinter>(QPrinter::HighResolution);
        saida->setOutputFormat(QPrinter::PdfFormat);
        resultado.arquivoPdf = Novo_Pdf(nota.tblNotas.nro_not);
        saida->setOutputFileName(resultado.arquivoPdf);
    } else {
        const QString achada = Escolhe_Impressora(DocumentoSpooler::Impressoras(), nome);
        // When no installed printer matches, or Qt cannot use the one found, nothing is drawn and
        // impressoraAchada is false.
        if (achada.isEmpty()) {
            resultado.impressoraAchada = false;
            return resultado;
        }
        saida = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(achada), QPrinter::HighResolution);
        if (!saida->isValid()) {
            resultado.impressoraAchada = false;
            return resultado;
        }
    }
    saida->setDocName(QStringLiteral("DANFE NFC-e"));
    saida->setPageSize(QPageSize(QPageSize::A4));
    saida->setPageOrientation(QPageLayout::Portrait);

    QImage qr;
    // The QR picture is loaded only when generation reported success; otherwise the page goes out
    // without it.
    if (Gerar_qr_code_KZT(args.tipoImpressora, arquivoQr, emissor.Linha_Url_Pesquisa))
        qr.load(arquivoQr);

    QPainter p;
    // A painter that cannot start leaves no usable PDF, so its path is cleared.
    if (!p.begin(saida.get())) {
        resultado.arquivoPdf.clear();
        return resultado;
    }
    // Relatorio scales the painter, so it must be built after begin().
    Relatorio r(*saida, p);
    Desenha(r, args, nota, empresa, emissor, qr);
    // end() reports whether the output completed; on failure the PDF path is cleared as well.
    resultado.impresso = p.end();
    if (!resultado.impresso)
        resultado.arquivoPdf.clear();
    return resultado;
}
