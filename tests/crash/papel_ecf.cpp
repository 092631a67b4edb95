/*
 * Splits the simulated fiscal printer's decoded port output into documents at each paper cut. Each
 * document is read for its COO, its title, its items and their cancellations. A coupon is then
 * marked cancelled when a later cancellation document names its COO. Le_Documento reads one
 * document, and Le_Papel_Ecf splits the output, reads each part and links them.
 */
#include "papel_ecf.h"

#include "fiscal/escpos/decodificador_escpos.h"

#include <QFile>
#include <QRegularExpression>

QStringList DocumentoEcf::codigosVivos() const
{
    QStringList r;
    for (const Item& i : itens)
        if (!i.cancelado)
            r << i.codigo;
    return r;
}

namespace {

DocumentoEcf::Tipo Tipo_Do_Titulo(const QString& linha)
{
    if (linha == QLatin1String("CUPOM FISCAL"))
        return DocumentoEcf::Tipo::Cupom;
    if (linha == QLatin1String("SUPRIMENTO"))
        return DocumentoEcf::Tipo::Suprimento;
    if (linha == QLatin1String("SANGRIA"))
        return DocumentoEcf::Tipo::Sangria;
    if (linha == QLatin1String("CUPOM CANCELADO"))
        return DocumentoEcf::Tipo::CancelamentoCupom;
    return DocumentoEcf::Tipo::Outro;
}

// Reads in stages: lines are skipped until one matches "COO:", the line after it is the title, and
// only coupon lines after the "ITEM C" header become items.
DocumentoEcf Le_Documento(const QStringList& linhas, bool terminado)
{
    static const QRegularExpression coo(QStringLiteral("COO:(\\d+)"));
    static const QRegularExpression item(QStringLiteral("^(\\d{3}) (\\S+) "));
    static const QRegularExpression cancelaItem(QStringLiteral("^CANCELAMENTO ITEM (\\d{3})"));
    static const QRegularExpression cooCancelado(QStringLiteral("^COO do cupom cancelado\\s+(\\d+)"));

    DocumentoEcf d;
    d.terminado = terminado;
    bool titulo = false, nosItens = false;
    for (const QString& bruta : linhas) {
        const QString linha = bruta.trimmed();
        // A document with no COO line keeps coo 0 and type Outro, because every one of its lines
        // is skipped here.
        if (d.coo == 0) {
            if (const auto m = coo.match(linha); m.hasMatch())
                d.coo = m.captured(1).toInt();
            continue;
        }
        if (!titulo) {
            d.tipo = Tipo_Do_Titulo(linha);
            titulo = true;
            continue;
        }
        if (d.tipo == DocumentoEcf::Tipo::CancelamentoCupom) {
            if (const auto m = cooCancelado.match(linha); m.hasMatch())
                d.cooCancelado = m.captured(1).toInt();
            continue;
        }
        if (d.tipo != DocumentoEcf::Tipo::Cupom)
            continue;
        if (linha.startsWith(QLatin1String("ITEM C"))) {
            nosItens = true;
        } else if (linha == QLatin1String("CUPOM CANCELADO")) {
            d.cancelado = true;
        } else if (const auto m = cancelaItem.match(linha); m.hasMatch()) {
            // Marks every item already read with that three-digit number, so "CANCELAMENTO ITEM
            // 002" cancels item 2 only if item 2 came before it.
            for (DocumentoEcf::Item& i : d.itens)
                if (i.numero == m.captured(1).toInt())
                    i.cancelado = true;
        } else if (const auto m = item.match(bruta); nosItens && m.hasMatch()) {
            d.itens.push_back({m.captured(1).toInt(), m.captured(2), false});
        }
    }
    return d;
}

}  // namespace

std::vector<DocumentoEcf> Le_Papel_Ecf(const QString& arquivo)
{
    std::vector<DocumentoEcf> documentos;
    QFile f(arquivo);
    // An unreadable port file yields no documents.
    if (!f.open(QIODevice::ReadOnly))
        return documentos;
    QStringList atual;
    for (const QString& linha : Decodifica_EscPos(f.readAll()).split(QLatin1Char('\n'))) {
        // Each cut closes a document as terminated. The lines after the last cut form one
        // unterminated document.
        if (linha.startsWith(QLatin1String("[CORTE"))) {
            documentos.push_back(Le_Documento(atual, true));
            atual.clear();
        } else {
            atual << linha;
        }
    }
    // A tail made only of blank or whitespace lines adds no document.
    if (!atual.join(QString()).trimmed().isEmpty())
        documentos.push_back(Le_Documento(atual, false));
    // A closed coupon cancelled afterwards by a document of its own.
    for (const DocumentoEcf& c : documentos)
        if (c.tipo == DocumentoEcf::Tipo::CancelamentoCupom)
            for (DocumentoEcf& d : documentos)
                if (d.tipo == DocumentoEcf::Tipo::Cupom && d.coo == c.cooCancelado)
                    d.cancelado = true;
    return documentos;
}
