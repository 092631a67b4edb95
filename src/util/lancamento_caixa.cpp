/*
 * Posts payments, cash-history entries and change into the till database's open cash period.
 * Lanca_mov_caixa checks the direction, the "edtCaixaBalcao" reference and the open period
 * (Periodo_Aberto), then turns every text into Pagamento and Lancamento records before the first
 * write. Each total is changed through Soma, an additive assignment, so statements add to the
 * stored columns instead of overwriting them. Per-form totals live in cx_pagamento, updated when
 * Tem_Pagamento finds the form's row and inserted otherwise, and the closing figure cx_vlr_fec is
 * recomputed last from the period's columns.
 */
#include "util/lancamento_caixa.h"

#include "base/datas.h"
#include "base/erros.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"

#include <cmath>
#include <vector>

namespace {

// One payment group; aPrazo sends the amount to cx_vlr_parc instead of the entry or exit total.
struct Pagamento {
    QString forma;  // checked integer text
    double valor;
    bool aPrazo;
};

// One cash-history entry; the description is cut to 100 characters when it is read.
struct Lancamento {
    QString descricao;
    double valor;
};

// Amounts arrive as texts: they reach the statements only as numbers we
// formatted ourselves.
double Valor_Do_Texto(const QString& texto)
{
    const double v = Texto_Para_Valor(texto);
    // A NaN or infinite amount would otherwise be formatted by Valor_Com_Ponto and spliced into a
    // statement.
    if (!std::isfinite(v))
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return v;
}

// «col=coalesce(col,0)+(v)»: the database adds, so two tills posting at once lose nothing.
QString Soma(const QString& coluna, double valor)
{
    // The column name is spliced into the statement text, so it goes through Exige_Identificador
    // first.
    Exige_Identificador(coluna);
    // With Valor_Com_Ponto giving "-3", Soma("cx_vlr_sai", -3) yields
    // "cx_vlr_sai=coalesce(cx_vlr_sai,0)+(-3)"; the parentheses keep a negative value valid after
    // "+".
    return QStringLiteral("%1=coalesce(%1,0)+(%2)").arg(coluna, Valor_Com_Ponto(valor));
}

// The open period's cx_id, or 0.
qint64 Periodo_Aberto(TdtmPDV& pdv)
{
    fb::Consulta q(pdv.ibtPDV);
    const bool achou = Abre_Select(q, {QStringLiteral("select cx_id from cx_movimento where cx_ativo='T'")});
    // Only the first row returned is read; no row gives 0, which the caller treats as no open
    // period.
    const qint64 id = achou ? q.campo(0).asInteger() : 0;
    q.fecha();
    return id;
}

bool Tem_Pagamento(TdtmPDV& pdv, const QString& condicao)
{
    fb::Consulta q(pdv.ibtPDV);
    // The condition is appended as is; the caller builds it only from Inteiro_Sql and the form
    // code from Inteiro_Zero.
    const bool achou = Abre_Select(q, {QStringLiteral("select pag_cx_id from cx_pagamento where ") + condicao});
    q.fecha();
    return achou;
}

}  // namespace

int Lanca_mov_caixa(TdtmPDV& pdv, const QStringList& pagamentos, double troco, const QString& direcao,
                    const QStringList& lancamentos)
{
    // Trimmed and upper-cased, so " e" counts as "E"; any other text throws before the database is
    // read.
    const QString sentido = direcao.trimmed().toUpper();
    if (sentido != QLatin1String("E") && sentido != QLatin1String("S"))
        throw EConvertError(QStringLiteral("Direção de movimento de caixa inválida: '%1'").arg(direcao));
    const bool entrada = sentido == QLatin1String("E");

    if (!Busca_Valor_Referencia(pdv, QStringLiteral("edtCaixaBalcao"), QStringLiteral("B")).toBool())
        return 0;
    const qint64 id = Periodo_Aberto(pdv);
    if (id < 1)
        return 0;

    // Everything is read and checked before the first change, so a bad text
    // leaves the period as it was. A trailing incomplete group is ignored.
    std::vector<Pagamento> pags;
    // Within a group, text i is the form, i+2 the amount and i+3 the flag; texts i+1 and i+4 are
    // not read. Seven texts make one group, and the last two are dropped.
    for (qsizetype i = 0; i + 5 <= pagamentos.size(); i += 5)
        pags.push_back({Inteiro_Zero(pagamentos[i].trimmed()), Valor_Do_Texto(pagamentos[i + 2]),
                        pagamentos[i + 3].trimmed().toUpper() == QLatin1String("S")});
    std::vector<Lancamento> lancs;
    for (qsizetype i = 0; i + 2 <= lancamentos.size(); i += 2)
        lancs.push_back({lancamentos[i].left(100), Valor_Do_Texto(lancamentos[i + 1])});
    if (!std::isfinite(troco))
        throw EConvertError(QStringLiteral("Troco inválido"));

    const QString tabela = QStringLiteral("cx_movimento");
    // Every update repeats cx_ativo='T', so a period closed after Periodo_Aberto read it is left
    // unchanged.
    const QString periodo = QStringLiteral("cx_ativo='T' and cx_id=") + Inteiro_Sql(id);
    const QString colunaValor = entrada ? QStringLiteral("cx_vlr_ent") : QStringLiteral("cx_vlr_sai");

    for (const Pagamento& p : pags) {
        // On-account amounts are signed by direction (an exit subtracts from cx_vlr_parc), while
        // other amounts always add to the entry or the exit column.
        if (p.aPrazo)
            pdv.UPDATEFILE(tabela, Soma(QStringLiteral("cx_vlr_parc"), entrada ? p.valor : -p.valor), periodo);
        else
            pdv.UPDATEFILE(tabela, Soma(colunaValor, p.valor), periodo);

        const QString daForma = QStringLiteral("pag_cx_id=") + Inteiro_Sql(id) + QStringLiteral(" and pag_for_cod=") + p.forma;
        // A first exit of 20 for form 3 inserts pag_vlr_ent 0 and pag_vlr_sai 20; later ones add
        // to pag_vlr_sai.
        if (Tem_Pagamento(pdv, daForma)) {
            pdv.UPDATEFILE(QStringLiteral("cx_pagamento"),
                           Soma(entrada ? QStringLiteral("pag_vlr_ent") : QStringLiteral("pag_vlr_sai"), p.valor), daForma);
        } else {
            const QString valor = Valor_Com_Ponto(p.valor);
            pdv.INSERTFILE(QStringLiteral("cx_pagamento"),
                           {QStringLiteral("pag_cx_id"), Inteiro_Sql(id), QStringLiteral("pag_for_cod"), p.forma,
                            QStringLiteral("pag_vlr_ent"), entrada ? valor : QStringLiteral("0"),
                            QStringLiteral("pag_vlr_sai"), entrada ? QStringLiteral("0") : valor});
        }
    }

    // One clock reading for the whole call, so every history row gets the same date and time.
    const QDateTime agora = relogio().agora();
    for (const Lancamento& l : lancs) {
        const QString valor = Valor_Com_Ponto(l.valor);
        pdv.INSERTFILE(QStringLiteral("cx_historico"),
                       {QStringLiteral("his_cx_id"), Inteiro_Sql(id), QStringLiteral("his_desc"), l.descricao,
                        QStringLiteral("his_vlr_ent"), entrada ? valor : QStringLiteral("0"),
                        QStringLiteral("his_vlr_sai"), entrada ? QStringLiteral("0") : valor,
                        QStringLiteral("his_data"), Formata_Data(QStringLiteral("MM/DD/AAAA"), agora),
                        QStringLiteral("his_hora"), Formata_Data(QStringLiteral("HH:MM:SS"), agora)});
        pdv.UPDATEFILE(tabela, Soma(colunaValor, l.valor), periodo);
    }

    // Change of zero or less is not posted.
    if (troco > 0)
        pdv.UPDATEFILE(tabela, Soma(QStringLiteral("cx_vlr_tro"), entrada ? troco : -troco), periodo);

    // Recomputed after all increments; cx_vlr_parc takes no part. With abe 100, ent 50, sai 20 and
    // tro 5 it gives 125.
    pdv.UPDATEFILE(tabela,
                   QStringLiteral("cx_vlr_fec=coalesce(cx_vlr_abe,0)+coalesce(cx_vlr_ent,0)"
                                  "-coalesce(cx_vlr_sai,0)-coalesce(cx_vlr_tro,0)"),
                   periodo);
    return static_cast<int>(id);
}
