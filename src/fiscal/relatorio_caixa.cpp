/*
 * Builds the plain texts of the counter-cash receipt and of a cash period's report.
 * Texto_Relatorio_Caixa reads the period with Le_Periodo_Caixa and then appends three parts in
 * order: the header with the stored totals, one line per payment form of cx_pagamento (each
 * followed, when detailed, by that form's sales from ecf_cupom and ecf_pagamento), and the
 * cx_historico entries with their totals. It ends with a dash rule and six blank lines. The
 * helpers in the anonymous namespace only format values: money with the "#0.00" mask, fixed-width
 * alignment and a 46-dash rule, all with CRLF line ends.
 */
#include "fiscal/relatorio_caixa.h"

#include "base/datas.h"
#include "base/numeros.h"
#include "base/textos.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"
#include "fiscal/caixa_balcao.h"

#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The "#0.00" mask keeps at least one integer digit and exactly two decimals, so 0.5 is written
// with a leading zero and two decimals.
QString Dinheiro(double valor) { return Formata_Numero(QStringLiteral("#0.00"), valor); }

// Both helpers call Alinha and differ only in its flag, so a call site shows which side it pads.
QString Direita(const QString& texto, int largura) { return Alinha(texto, largura, false); }
QString Esquerda(const QString& texto, int largura) { return Alinha(texto, largura, true); }

// Compares rounded cents rather than the raw double. For example, 0.004 gives llround(0.4) == 0
// and counts as zero, while 0.01 gives 1 and is printed.
bool Zero_Em_Centavos(double valor) { return std::llround(valor * 100) == 0; }

// Money columns of the report leave a zero blank.
QString Coluna_Valor(double valor, int largura)
{
    // A zero is replaced by the same number of spaces, so the columns to its right keep their
    // position.
    return Zero_Em_Centavos(valor) ? Espacos(largura) : Direita(Dinheiro(valor), largura);
}

QString Data_Texto(const QDate& data)
{
    // An invalid date, such as the closing date of a period that is still open, prints as nothing
    // instead of being passed to Formata_Data.
    return data.isValid() ? Formata_Data(QStringLiteral("DD/MM/AAAA"), data) : QString();
}

// 46 dashes match the width of the payment-form heading: 17 + 5 + 5 + 7 + 7 + 5 characters make
// 46.
QString Tracos() { return Repete(QStringLiteral("-"), 46); }

// Prints the period's totals as they are stored and does not recompute them. Every amount label is
// 22 characters wide (for example, "  Valor abertura (+): "), so the 15-dash line that starts
// after 22 spaces falls exactly under the 15-wide amount column.
QString Cabecalho(const PeriodoCaixa& p)
{
    QString t = CRLF;
    t += QStringLiteral("          Fechamento do caixa balcão") + CRLF + CRLF;
    t += QStringLiteral("Operador: ") + p.operador + CRLF + CRLF;
    t += QStringLiteral("  Data abertura: ") + Data_Texto(p.dataAbertura) + CRLF;
    t += QStringLiteral("  Hora abertura: ") + p.horaAbertura + CRLF + CRLF;
    t += QStringLiteral("Data fechamento: ") + Data_Texto(p.dataFechamento) + CRLF;
    t += QStringLiteral("Hora fechamento: ") + p.horaFechamento + CRLF + CRLF;
    t += QStringLiteral("  Valor abertura (+): ") + Direita(Dinheiro(p.valorAbertura), 15) + CRLF;
    t += QStringLiteral("  Valor entradas (+): ") + Direita(Dinheiro(p.entradas), 15) + CRLF;
    t += QStringLiteral("    Valor saidas (-): ") + Direita(Dinheiro(p.saidas), 15) + CRLF;
    t += QStringLiteral("     Valor troco (-): ") + Direita(Dinheiro(p.troco), 15) + CRLF;
    t += Espacos(22) + Repete(QStringLiteral("-"), 15) + CRLF;
    t += QStringLiteral("Valor fechamento (=): ") + Direita(Dinheiro(p.fechamento), 15) + CRLF + CRLF;
    t += QStringLiteral("     Valor parcelado: ") + Direita(Dinheiro(p.parcelado), 15) + CRLF + CRLF;
    t += QStringLiteral("           Formas de pagamento") + CRLF;
    t += QStringLiteral("Descriçao        Parc.     Entrada       Saida") + CRLF;
    t += Tracos() + CRLF;
    return t;
}

// The sales of the period paid with one payment form.
QString Vendas_Da_Forma(TdtmPDV& pdv, qint64 cxId, qint64 forma)
{
    // Lists one line per pair of coupon and payment of the period with this form, so a sale paid
    // with two forms appears under each form with that form's amount only. The subquery takes the
    // customer name from the sale's instalments, and the name is empty when there are none.
    fb::Consulta q(pdv.ibtPDV);
    QString t;
    // If the query cannot be opened, the result is empty text and the report goes on without this
    // form's sales.
    if (!Abre_Select(q, {QStringLiteral("Select c.cup_coo, p.pag_vlr, c.cup_ativo,"),
                         QStringLiteral("( Select distinct pr.par_nom_cli from ecf_parcela pr"),
                         QStringLiteral("  where  pr.par_id_1= c.cup_id_1"),
                         QStringLiteral("      and pr.par_id_2= c.cup_id_2 ) cliente"),
                         QStringLiteral("from ecf_cupom c, ecf_pagamento p"),
                         QStringLiteral("where c.cup_cx_id = ") + Inteiro_Sql(cxId),
                         QStringLiteral("and     c.cup_id_1 = p.pag_id_1"),
                         QStringLiteral("and     c.cup_id_2 = p.pag_id_2"),
                         QStringLiteral("and     p.pag_cod_for = ") + Inteiro_Sql(forma),
                         QStringLiteral("order by c.cup_coo")}))
        return t;
    for (; !q.eof(); q.proximo()) {
        // A coupon whose cup_ativo is "F" is marked "Canc." but its amount is still printed. The
        // row widths 8 + 1 + 20 + 1 + 5 + 11 add up to the 46-character rule.
        const bool cancelado = q.campo(QStringLiteral("cup_ativo")).asString() == QLatin1String("F");
        t += Direita(QString::number(q.campo(QStringLiteral("cup_coo")).asInteger()), 8) + QLatin1Char(' ') +
             Esquerda(q.campo(QStringLiteral("cliente")).asString(), 20) + QLatin1Char(' ') +
             (cancelado ? QStringLiteral("Canc.") : Espacos(5)) +
             Direita(Dinheiro(q.campo(QStringLiteral("pag_vlr")).asFloat()), 11) + CRLF;
    }
    return t;
}

// Only payment forms with for_cod_pdv = 1 take part, sorted by name. The entry and exit columns
// are each 12 wide and left blank when their value is zero in cents.
QString Formas_De_Pagamento(TdtmPDV& pdv, qint64 cxId, bool detalhado)
{
    fb::Consulta q(pdv.ibtPDV);
    QString t;
    if (!Abre_Select(q, {QStringLiteral("select f.for_nom , f.for_parcela,"),
                         QStringLiteral("cx.pag_vlr_ent,cx.pag_for_cod,"),
                         QStringLiteral("cx.pag_vlr_sai"),
                         QStringLiteral("from cx_pagamento cx, formapagamento f"),
                         QStringLiteral("where cx.pag_cx_id=") + Inteiro_Sql(cxId),
                         QStringLiteral("and cx.pag_for_cod = f.for_cod and f.for_cod_pdv=1"),
                         QStringLiteral("Order by f.for_nom")}))
        return t;
    for (; !q.eof(); q.proximo()) {
        t += Esquerda(q.campo(QStringLiteral("for_nom")).asString(), 17) + QLatin1Char(' ') +
             q.campo(QStringLiteral("for_parcela")).asString() + QStringLiteral("   ") +
             Coluna_Valor(q.campo(QStringLiteral("pag_vlr_ent")).asFloat(), 12) +
             Coluna_Valor(q.campo(QStringLiteral("pag_vlr_sai")).asFloat(), 12) + CRLF;
        // In the detailed report, each form's line is followed by its sales and a blank line; the
        // sales query reuses the form code read from this row.
        if (detalhado)
            t += Vendas_Da_Forma(pdv, cxId, q.campo(QStringLiteral("pag_for_cod")).asInteger()) + CRLF;
    }
    return t;
}

// The section heading is printed even when the period has no entries. Each entry takes two lines:
// the description, then the date-time padded to 19 columns after two spaces, followed by the
// 12-wide entry and exit columns.
QString Outros_Lancamentos(TdtmPDV& pdv, qint64 cxId)
{
    QString t = Tracos() + CRLF + CRLF;
    t += QStringLiteral("           Outros lançamentos") + CRLF;
    t += QStringLiteral("Descriçao ") + CRLF;
    t += QStringLiteral(" Data-hora                 Entrada       Saida") + CRLF;
    t += Tracos() + CRLF;

    fb::Consulta q(pdv.ibtPDV);
    double totalEntradas = 0;
    double totalSaidas = 0;
    if (Abre_Select(q, {QStringLiteral("Select his_desc, his_data, his_hora, his_vlr_ent, his_vlr_sai"),
                        QStringLiteral("from cx_historico"),
                        QStringLiteral("where his_cx_id=") + Inteiro_Sql(cxId)})) {
        for (; !q.eof(); q.proximo()) {
            const double entrada = q.campo(QStringLiteral("his_vlr_ent")).asFloat();
            const double saida = q.campo(QStringLiteral("his_vlr_sai")).asFloat();
            totalEntradas += entrada;
            totalSaidas += saida;
            t += q.campo(QStringLiteral("his_desc")).asString() + CRLF;
            t += QStringLiteral("  ") +
                 Esquerda(Data_Texto(q.campo(QStringLiteral("his_data")).asDate()) + QLatin1Char('-') +
                              q.campo(QStringLiteral("his_hora")).asString(),
                          19) +
                 Coluna_Valor(entrada, 12) + Coluna_Valor(saida, 12) + CRLF;
        }
    }
    // The total line appears only when some entry or exit sum is positive. With no rows, or only
    // zero amounts, the section ends after the headings.
    if (totalEntradas > 0 || totalSaidas > 0) {
        t += Espacos(21) + Repete(QStringLiteral("-"), 24) + CRLF;
        t += Esquerda(QStringLiteral("Total"), 21) + Direita(Dinheiro(totalEntradas), 12) +
             Direita(Dinheiro(totalSaidas), 12) + CRLF;
    }
    return t;
}

}  // namespace

// The date and the time both come from `quando`, written with two different masks. The observation
// is printed exactly as given, and the text ends with the rule and six blank lines.
QString Texto_Comprovante_Caixa(const QString& tipo, double valor, const QString& observacao,
                                const QDateTime& quando)
{
    QString t = Espacos(10) + tipo + QStringLiteral(" de caixa ") + CRLF + CRLF;
    t += QStringLiteral("  Data: ") + Formata_Data(QStringLiteral("DD/MM/AAAA"), quando) + CRLF;
    t += QStringLiteral("  Hora: ") + Formata_Data(QStringLiteral("HH:MM:SS"), quando) + CRLF + CRLF;
    t += QStringLiteral("  Valor ") + tipo + QStringLiteral(": ") + Direita(Dinheiro(valor), 15) + CRLF + CRLF;
    t += QStringLiteral("  Observação:") + CRLF;
    t += observacao + CRLF + CRLF;
    t += Tracos() + Repete(CRLF, 6);
    return t;
}

// Returns empty text when no period `cxId` is found, and then no other query runs. Otherwise the
// three parts are read from the same database in header, forms, entries order.
QString Texto_Relatorio_Caixa(TdtmPDV& pdv, qint64 cxId, bool detalhado)
{
    const std::optional<PeriodoCaixa> periodo = Le_Periodo_Caixa(pdv, cxId);
    if (!periodo)
        return QString();
    QString t = Cabecalho(*periodo);
    t += Formas_De_Pagamento(pdv, cxId, detalhado);
    t += Outros_Lancamentos(pdv, cxId);
    t += Tracos() + Repete(CRLF, 6);
    return t;
}
