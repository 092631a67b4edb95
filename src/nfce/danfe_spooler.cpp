/*
 * Draws the DANFE on an open DocumentoSpooler in the order of the thermal text, reusing its
 * helpers for descriptions, prices, header, number, key, consumer and protocol lines. Pagina wraps
 * DocumentoSpooler::linha with an x position, the text, "+" or "=", and "E", "D" or "C". Within
 * each item and total row the "=" forms come first and a "+" form ends the row. The QR content
 * becomes a picture through Gerar_qr_code_KZT, is widened by Figura_Qr, and is drawn before the
 * protocol line.
 */
#include "nfce/danfe_spooler.h"

#include "base/arquivos.h"
#include "base/numeros.h"
#include "fiscal/documento_spooler.h"
#include "nfce/danfe_termica.h"
#include "nfce/qr_code_kzt.h"

#include <QImage>
#include <QPainter>

namespace {

// The QR picture goes across the line like every picture of the document
// (5 to 565), so it is set in the middle of a white strip of that shape.
constexpr int k_larguraFigura = 560;
constexpr int k_alturaQr = 200;

QString Dinheiro(double valor) { return Formata_Numero(QStringLiteral("#0.00"), valor); }

class Pagina {
public:
    explicit Pagina(DocumentoSpooler& doc) : doc_(doc) {}
    void e(int x, const QString& t) { doc_.linha(x, t, QStringLiteral("+"), QStringLiteral("E")); }
    void eMesma(int x, const QString& t) { doc_.linha(x, t, QStringLiteral("="), QStringLiteral("E")); }
    void d(int x, const QString& t) { doc_.linha(x, t, QStringLiteral("+"), QStringLiteral("D")); }
    void dMesma(int x, const QString& t) { doc_.linha(x, t, QStringLiteral("="), QStringLiteral("D")); }
    void c(const QString& t) { doc_.linha(5, t, QStringLiteral("+"), QStringLiteral("C")); }
    void regua() { doc_.linha(5, QString(), QStringLiteral("L"), QStringLiteral("E")); }
    void linhas(const QString& texto)
    {
        QString t = texto;
        // Carriage returns are dropped and empty pieces skipped, so CRLF, LF and a trailing break
        // give the same lines, each at x 5.
        t.remove(QLatin1Char('\r'));
        for (const QString& l : t.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            e(5, l);
    }

private:
    DocumentoSpooler& doc_;
};

bool Figura_Qr(const QString& tipo, const QString& arquivo, const QString& conteudo)
{
    // A failure to generate or to read back the picture returns false, and the caller then leaves
    // the QR out.
    if (!Gerar_qr_code_KZT(tipo, arquivo, conteudo))
        return false;
    const QImage qr(arquivo);
    if (qr.isNull())
        return false;
    QImage faixa(k_larguraFigura, k_alturaQr, QImage::Format_RGB32);
    faixa.fill(Qt::white);
    QPainter p(&faixa);
    // (560 - 200) / 2 = 180, so the QR is drawn into the square from x 180 to 380 on a white strip
    // 560 wide and 200 high.
    p.drawImage(QRect((k_larguraFigura - k_alturaQr) / 2, 0, k_alturaQr, k_alturaQr), qr);
    p.end();
    // The strip is saved over the generated file, so doc.imagem reads the widened picture.
    return faixa.save(arquivo, "BMP");
}

void Item(Pagina& p, const RegistroItens& item)
{
    const QString descricao = Descricao_Item_Danfe(item).left(71).trimmed();
    const QString unidade = item.un_pro.trimmed();
    const QString valor = Dinheiro(item.sub_tot_pro);
    // Quantity other than 1: over 30 characters, the description takes a "+" line, and quantity
    // with unit, price and value follow at 340, 460 and 580. From 25 to 30 characters, the three
    // values go in one piece at 580. Shorter descriptions put quantity and price at 460 and value
    // at 580.
    if (item.qtd_pro != 1) {
        const QString qtd = Valor_Com_Virgula(item.qtd_pro);
        const QString preco = Preco_Unitario_Danfe(item.vlr_uni_pro);
        if (descricao.size() > 30) {
            p.e(5, descricao);
            p.dMesma(340, qtd + QLatin1Char(' ') + unidade);
            p.dMesma(460, preco);
            p.d(580, valor);
        } else if (descricao.size() >= 25) {
            p.eMesma(5, descricao);
            p.d(580, QStringLiteral("  ") + qtd + QStringLiteral("  ") + preco + QStringLiteral("  ") + valor);
        } else {
            p.eMesma(5, descricao);
            p.dMesma(460, qtd + QStringLiteral("   ") + preco);
            p.d(580, valor);
        }
    } else {
        // Quantity 1: up to 41 characters uses the "=" form, as in the thermal one-line case;
        // longer descriptions use the "+" form.
        if (descricao.size() <= 41)
            p.eMesma(5, descricao);
        else
            p.e(5, descricao);
        p.d(580, QStringLiteral(" 1 ") + unidade + QLatin1Char(' ') + valor);
    }
    // A positive pis_qtdvnd prints as the item's discount at x 20.
    if (item.pis_qtdvnd > 0)
        p.e(20, QStringLiteral("Valor descontado: - ") + Dinheiro(item.pis_qtdvnd));
}

}  // namespace

void Compoe_Danfe_Spooler(DocumentoSpooler& doc, const ArgumentosDanfe& args, const NotaNfce& nota,
                          const ConfigNfe& empresa, const ValoresEmissorDanfe& emissor, const QString& arquivoQr)
{
    Pagina p(doc);
    // arquivoFigura, when it exists, replaces the whole text header; otherwise the optional header
    // picture comes before the centred company lines.
    if (Existe_Arquivo(args.arquivoFigura)) {
        doc.imagem(args.arquivoFigura);
    } else {
        if (Existe_Arquivo(args.arquivoFiguraCabecalho))
            doc.imagem(args.arquivoFiguraCabecalho);
        for (const QString& l : Linhas_Cabecalho_Nfce(empresa))
            p.c(l);
    }

    doc.fonte(7, true);
    p.regua();
    p.c(QStringLiteral("DANFE NFC-e Documento Auxiliar Nota Fiscal de Consumidor"));
    p.c(QStringLiteral("Eletrônica - Não permite aproveitamente de crédito ICMS"));
    doc.fonte(8, false);
    p.eMesma(5, QStringLiteral("Item Descrição"));
    p.dMesma(340, QStringLiteral("Qtde. Un."));
    p.dMesma(460, QStringLiteral("Vl.Unit"));
    p.d(580, QStringLiteral("Vl.Total"));
    p.regua();
    p.e(5, QStringLiteral("- ").repeated(50));

    // Items appear on the first copy or when imprimirItens is set; the count below is always the
    // full list size.
    if (args.via == 1 || args.imprimirItens)
        for (const RegistroItens& item : nota.tblItens)
            Item(p, item);

    p.regua();
    p.e(5, QStringLiteral("Total de itens: ") + QString::number(nota.tblItens.size()));
    doc.fonte(10, true);
    p.eMesma(150, QStringLiteral("Valor total"));
    p.d(550, Dinheiro(args.total));
    doc.fonte(8, false);
    p.e(150, QStringLiteral("Formas de pagamento: "));
    for (const auto& par : args.totais) {
        // A label reading "TROCO" after trimming, in any case, gets fonte(10, true) for its row
        // and fonte(8, false) after it.
        const bool troco = par.first.trimmed().compare(QLatin1String("TROCO"), Qt::CaseInsensitive) == 0;
        if (troco)
            doc.fonte(10, true);
        p.eMesma(150, par.first);
        p.d(550, par.second);
        if (troco)
            doc.fonte(8, false);
    }
    if (!args.descontos.isEmpty()) {
        p.regua();
        for (const QString& desconto : args.descontos) {
            // Missing "^" parts come back empty from value(), so a short line prints blank
            // columns.
            const QStringList partes = desconto.split(QLatin1Char('^'));
            p.eMesma(5, partes.value(0));
            p.dMesma(455, partes.value(1));
            p.d(560, partes.value(2));
        }
    }

    p.regua();
    p.e(5, QStringLiteral("Informação dos tributos ( Lei Federal 12.711 /2012 )"));
    p.linhas(emissor.msn_trib);
    p.linhas(args.linhaTributos);
    p.regua();

    p.e(5, QStringLiteral("Área de mensagem fiscal           ") + args.textoVia);
    if (emissor.ambienteDeTeste())
        p.c(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO SEM VALOR FISCAL"));
    if (emissor.emContingencia())
        p.c(QStringLiteral("EMITIDA EM CONTINGÊNCIA"));
    p.e(5, Linha_Numero_Danfe(nota.tblNotas, emissor));
    p.e(5, QStringLiteral("Acesse: ") + emissor.url_Estado);
    p.c(QStringLiteral("CHAVE DE ACESSO"));
    p.c(Chave_Em_Grupos(emissor.chave_nfe));
    p.regua();
    for (const QString& l : Linhas_Consumidor_Danfe(nota.tblNotas))
        p.e(5, l);
    p.c(QStringLiteral("------------ Consulta via leitor de QR Code ------------"));
    if (Figura_Qr(args.tipoImpressora, arquivoQr, emissor.Linha_Url_Pesquisa))
        doc.imagem(arquivoQr, k_alturaQr);
    p.e(5, Linha_Protocolo_Danfe(emissor));
    p.regua();
}
