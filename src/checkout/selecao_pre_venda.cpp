/*
 * Builds the pre-sale chooser's list in one of two modes, chosen by modo: a summary line per
 * pre-sale from TMP_PREVENDA_ITEM, or the active coupons of one document model. carrega runs sql()
 * and turns each row into a Linha whose cells follow titulos(). Each Linha's escolha is the text
 * returned when that row is picked. localiza and escolha work only on the rows loaded last, so
 * carrega must run again after modo or acao change.
 */
#include "checkout/selecao_pre_venda.h"

#include "base/numeros.h"
#include "data/consulta.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"

namespace {

// Gives dd/mm/yyyy with day and month zero-padded, so day 5 of month 3 starts "05/03/". A null or
// invalid date gives an empty string.
QString Data(const fb::Campo& campo)
{
    // Written out by hand: the locale's date format must not reach the result.
    const QDate d = campo.asDate();
    return d.isValid() ? QStringLiteral("%1/%2/%3")
                             .arg(d.day(), 2, 10, QLatin1Char('0'))
                             .arg(d.month(), 2, 10, QLatin1Char('0'))
                             .arg(d.year(), 4, 10, QLatin1Char('0'))
                       : QString();
}

// Amounts use the pattern #0.00 through Formata_Numero; the quantity column in carrega uses #0.###
// instead.
QString Valor(const fb::Campo& campo) { return Formata_Numero(QStringLiteral("#0.00"), campo.asFloat()); }

}  // namespace

// Keeps a reference to the data module, which must outlive this object because carrega reads
// through its ibtPDV.
SelecaoPreVenda::SelecaoPreVenda(TdtmPDV& pdv) : pdv_(pdv) {}

QStringList SelecaoPreVenda::sql() const
{
    if (!cupons())
        // One line per pre-sale, however many minutes its items took to sell;
        // the recovery rows of the sale in progress (pre_id 0) are no pre-sale.
        return {QStringLiteral("Select pre_id, min(pre_data) pre_data, min(pre_time) pre_time,"),
                QStringLiteral("           sum(pre_vlr_tot) vlr_total,"),
                QStringLiteral("           sum(pre_qtd) vlr_qtd"),
                QStringLiteral("from  TMP_PREVENDA_ITEM "),
                QStringLiteral("where pre_id > 0"),
                QStringLiteral("group by pre_id"),
                QStringLiteral("order by 2 desc, pre_id desc")};
    // Coupon mode lists only active coupons, joined to their device so that carrega can read
    // equ_nro_ecf for the result.
    QStringList linhas{QStringLiteral("Select c.cup_id_1, c.cup_id_2, c.cup_coo, c.cup_mod_ecf, c.cup_ativo,"),
                       QStringLiteral("c.cup_data_emi, c.cup_hora_emi, c.cup_vlr_tot,"),
                       QStringLiteral("e.equ_nro_ecf "),
                       QStringLiteral("from  ECF_CUPOM C, ECF_EQUIPAMENTO E"),
                       QStringLiteral("where c.cup_ativo='T'"),
                       QStringLiteral("and c.cup_equ_id_equip = e.equ_id_equip")};
    // The seven empty lines put the order by at index 13. Slot 8, one of the empty lines, then
    // receives the model filter, so the condition sits between the where and the order by.
    for (int i = 0; i < 7; ++i)
        linhas << QString();
    linhas << QStringLiteral("order by c.cup_data_emi desc, c.cup_hora_emi desc ");
    linhas[8] = QStringLiteral(" and c.cup_mod_ecf=") + Aspas(acao);
    return linhas;
}

QStringList SelecaoPreVenda::titulos() const
{
    if (cupons())
        return {QStringLiteral("Nro Venda"), QStringLiteral("Data"), QStringLiteral("Hora"),
                QStringLiteral("Valor total"), QStringLiteral("Modelo")};
    return {QStringLiteral("Código"), QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Valor total"),
            QStringLiteral("Quantidade")};
}

// The previous rows are dropped before reading, so an empty query leaves an empty list. Fields are
// read by the names and aliases sql() selects, so renaming one there must be mirrored here.
void SelecaoPreVenda::carrega()
{
    linhas_.clear();
    fb::Consulta q(pdv_.ibtPDV);
    Abre_Select(q, sql());
    for (; !q.eof(); q.proximo()) {
        Linha l;
        if (cupons()) {
            l.numero = q.campo(QStringLiteral("cup_coo")).asInteger();
            const QString data = Data(q.campo(QStringLiteral("cup_data_emi")));
            l.celulas = {QString::number(l.numero), data, q.campo(QStringLiteral("cup_hora_emi")).asString().trimmed(),
                         Valor(q.campo(QStringLiteral("cup_vlr_tot"))),
                         q.campo(QStringLiteral("cup_mod_ecf")).asString().trimmed()};
            // The result reuses the date string shown in the row. A coupon with no valid date
            // therefore gets an empty third part, e.g. "123^2^".
            l.escolha = QString::number(l.numero) + QLatin1Char('^') +
                        QString::number(q.campo(QStringLiteral("equ_nro_ecf")).asInteger()) + QLatin1Char('^') + data;
        } else {
            l.numero = q.campo(QStringLiteral("pre_id")).asInteger();
            l.celulas = {QString::number(l.numero), Data(q.campo(QStringLiteral("pre_data"))),
                         q.campo(QStringLiteral("pre_time")).asString().trimmed(),
                         Valor(q.campo(QStringLiteral("vlr_total"))),
                         Formata_Numero(QStringLiteral("#0.###"), q.campo(QStringLiteral("vlr_qtd")).asFloat())};
            l.escolha = QString::number(l.numero);
        }
        linhas_.push_back(l);
    }
    q.fecha();
}

int SelecaoPreVenda::localiza(qint64 numero) const
{
    // A linear search that returns the first row with that number; when two rows share a number,
    // the later one is never found.
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].numero == numero)
            return int(i);
    return -1;
}

QString SelecaoPreVenda::escolha(int linha) const
{
    // Any index outside the loaded rows, including the -1 from localiza, gives "0", the
    // nothing-chosen result.
    return linha >= 0 && linha < int(linhas_.size()) ? linhas_[linha].escolha : QStringLiteral("0");
}
