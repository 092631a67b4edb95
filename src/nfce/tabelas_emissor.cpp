/*
 * Writes a note's section/name/value lines into the emitter's tables. Novo_Id_Nota_Emissor takes a
 * new id from the "gera_id_nota" generator. Gravar_todos_Matriz_no_BD_do_Emissor looks up the note
 * in "notas" by CNPJ, number, series and model 65. When the note is found it keeps that id and
 * clears the old child rows; otherwise it inserts the note with the given id. Each line is then
 * routed by its section to one table, and fixed header and transport rows are added at the end.
 * Item numbers come from the order of the lines, so the lines must arrive in document order.
 */
#include "nfce/tabelas_emissor.h"

#include "data/dtm_nfe.h"
#include "data/sql_texto.h"

#include <QSet>

const char* const PROCESSAR_BANCO_DIRETAMENTE = "PROCESSAR BANCO DE DADOS DIRETAMENTE";

namespace {

// The table a line is written to.
enum class Destino { Cabecalho, Transporte, Totais, Fatura, Observacao, Item, ImpostoItem };

// The section is lower-cased and checked against the fixed sets in the order shown. Any section
// not in a set, such as "ICMS00", falls through to ImpostoItem.
Destino Destino_Da_Secao(const QString& secao)
{
    const QString s = secao.toLower();
    static const QSet<QString> transporte{"transp", "transporta", "veictransp", "vol"};
    static const QSet<QString> totais{"icmstot", "issqntot"};
    static const QSet<QString> fatura{"fat", "dup", "pag", "detpag"};
    static const QSet<QString> item{"det", "prod", "comb", "imposto"};
    static const QSet<QString> cabecalho{"ide", "emit", "enderemit", "dest", "enderdest"};
    if (transporte.contains(s))
        return Destino::Transporte;
    if (totais.contains(s))
        return Destino::Totais;
    if (fatura.contains(s))
        return Destino::Fatura;
    if (s == QLatin1String("infadic"))
        return Destino::Observacao;
    if (item.contains(s))
        return Destino::Item;
    if (cabecalho.contains(s))
        return Destino::Cabecalho;
    return Destino::ImpostoItem;  // the tax groups inside an item block
}

QString Int(qint64 n) { return Inteiro_Sql(n); }

// The additional information in pieces: split at "|", each part cut in 200s.
QStringList Pedacos_Observacao(const QString& texto)
{
    QStringList pedacos;
    for (const QString& parte : texto.split(QLatin1Char('|'))) {
        // For example, a 450-character part gives pieces of 200, 200 and 50. An empty part, as in
        // "a||b", gives no piece.
        for (qsizetype i = 0; i < parte.size(); i += 200)
            pedacos << parte.mid(i, 200);
    }
    return pedacos;
}

}  // namespace

qint64 Novo_Id_Nota_Emissor(TdtmNFE& dtm) { return dtm.BuscaGerador_Emissor(QStringLiteral("gera_id_nota")); }

qint64 Gravar_todos_Matriz_no_BD_do_Emissor(TdtmNFE& dtm, const ChaveNotaEmissor& chave, const NotaDiretaEmissor& nota)
{
    const QString daNota = QStringLiteral("cnpj=%1 and nNota=%2 and nSerie=%3 and nModelo=65")
                               .arg(Aspas(chave.cnpj), Int(chave.numero), Int(chave.serie));
    // The id passed in is used only when the note is not yet in "notas".
    qint64 id = nota.idNota;
    // A successful select that returns no row still takes the insert path.
    if (dtm.SelectFile(QStringLiteral("E"), QStringLiteral("notas"), daNota) && !dtm.qrySelectE.eof()) {
        // Sent before: the same id, its rows written again.
        id = dtm.qrySelectE.campo(QStringLiteral("id_nota")).asInteger();
        dtm.qrySelectE.fecha();
        dtm.UPDATEFILE_Emissor(QStringLiteral("notas"), QStringLiteral("status=0"), daNota);
        const QString doId = QStringLiteral("id_nota=") + Int(id);
        for (const char* tabela : {"Notas_Cab", "notas_totais", "Notas_Transp", "notas_obs", "notas_item",
                                   "notas_item_imp", "notas_Fat"})
            dtm.DeleteRegistro_Emissor(QLatin1String(tabela), doId);
        // Only this note's return texts with status 0 are deleted; the others are kept.
        dtm.DeleteRegistro_Emissor(QStringLiteral("Notas_txt_ret"), daNota + QStringLiteral(" and status=0"));
    } else {
        dtm.qrySelectE.fecha();
        dtm.INSERTFILE_emissor(QStringLiteral("notas"),
                               {QStringLiteral("id_nota"), Int(id), QStringLiteral("cnpj"), chave.cnpj,
                                QStringLiteral("nNota"), Int(chave.numero), QStringLiteral("nSerie"), Int(chave.serie),
                                QStringLiteral("nModelo"), QStringLiteral("65"), QStringLiteral("status"),
                                QStringLiteral("0")});
    }

    const QString idTexto = Int(id);
    // The item counter starts at 0, so lines before the first prod/cProd line get n_item 0.
    int item = 0;
    int ordem = 0;
    int linhaObs = 0;
    for (const LinhaTabelaNfce& l : nota.linhas) {
        // The order number counts every line, including the skipped det lines, so the stored order
        // can have gaps.
        ++ordem;
        const Destino d = Destino_Da_Secao(l.secao);
        // A det line with an empty name only opens an item block and is not stored.
        if (d == Destino::Item && l.secao.compare(QLatin1String("det"), Qt::CaseInsensitive) == 0 && l.nome.isEmpty())
            continue;
        if (d == Destino::Item && l.secao.compare(QLatin1String("prod"), Qt::CaseInsensitive) == 0 &&
            l.nome.compare(QLatin1String("cprod"), Qt::CaseInsensitive) == 0)
            ++item;  // each item block opens with its product code
        // Section and name are cut to 30 characters and the value to 400; anything longer loses
        // its tail.
        const QStringList comum = {QStringLiteral("id_nota"), idTexto, QStringLiteral("ordem"), Int(ordem),
                                   QStringLiteral("secao"), l.secao.left(30), QStringLiteral("nome"), l.nome.left(30),
                                   QStringLiteral("valor"), l.valor.left(400)};
        switch (d) {
        case Destino::Cabecalho:
            // Header rows also carry their section, cut to 20 characters, as rotulo_cab, with type
            // "C".
            dtm.INSERTFILE_emissor(QStringLiteral("Notas_Cab"), QStringList{QStringLiteral("rotulo_cab"), l.secao.left(20),
                                                                            QStringLiteral("tipo"), QStringLiteral("C")} +
                                                                    comum);
            break;
        case Destino::Transporte:
            dtm.INSERTFILE_emissor(QStringLiteral("Notas_Transp"), comum);
            break;
        case Destino::Totais:
            dtm.INSERTFILE_emissor(QStringLiteral("notas_totais"), comum);
            break;
        case Destino::Fatura:
            dtm.INSERTFILE_emissor(QStringLiteral("notas_Fat"), comum);
            break;
        case Destino::Observacao:
            // ct_lin runs across every infAdic line of the note. For example, one 450-character
            // text gets ct_lin 1, 2 and 3.
            for (const QString& pedaco : Pedacos_Observacao(l.valor))
                dtm.INSERTFILE_emissor(QStringLiteral("notas_obs"),
                                       {QStringLiteral("id_nota"), idTexto, QStringLiteral("n_item"), QStringLiteral("0"),
                                        QStringLiteral("ct_lin"), Int(++linhaObs), QStringLiteral("rotulo"),
                                        QStringLiteral("OBSNOTA"), QStringLiteral("texto"), pedaco});
            break;
        case Destino::Item:
            dtm.INSERTFILE_emissor(QStringLiteral("notas_item"),
                                   QStringList{QStringLiteral("n_item"), Int(item)} + comum);
            break;
        case Destino::ImpostoItem:
            dtm.INSERTFILE_emissor(QStringLiteral("notas_item_imp"),
                                   QStringList{QStringLiteral("n_item"), Int(item)} + comum);
            break;
        }
    }
    // These two rows are added after every line has been written, even when the input already had
    // transport lines.
    dtm.INSERTFILE_emissor(QStringLiteral("Notas_Cab"), {QStringLiteral("id_nota"), idTexto, QStringLiteral("rotulo_cab"),
                                                         QStringLiteral("TRANSPORTA"), QStringLiteral("tipo"),
                                                         QStringLiteral("F")});
    dtm.INSERTFILE_emissor(QStringLiteral("Notas_Transp"), {QStringLiteral("id_nota"), idTexto, QStringLiteral("ModFrete"),
                                                            QStringLiteral("9")});
    // Returns the id the rows were written under, either the existing one or the one passed in.
    return id;
}
