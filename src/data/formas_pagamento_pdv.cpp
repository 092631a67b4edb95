/*
 * Loads the payment forms of one till from formaPagamento into FormaPagamentoPdv rows and writes
 * them back, normalising flags on the way. Loading maps for_atv "T" to "S" and an empty card kind
 * to "N"; saving turns the active mark back into "T" or "F" and stores the card kind and direct
 * key that Tem_Tef_Da_Forma and Tecla_Direta_Da_Forma derive, so the grid's own tem_tef is not
 * what gets written.
 */
#include "data/formas_pagamento_pdv.h"

#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"

bool Tef_Habilitado_No_Pdv(int ecfTefCb)
{
    switch (ecfTefCb) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8:
        return true;
    default:
        return false;
    }
}

QString Tem_Tef_Da_Forma(qint64 codigo, int ecfTefCb)
{
    if (codigo == 5 || codigo == 6) {
        static const char* const PorServico = "NSSCLPPMM";
        // The service number indexes one letter per service; a number outside 0 to 8, such as -1
        // or 9, gives "N".
        return ecfTefCb >= 0 && ecfTefCb <= 8 ? QString(QLatin1Char(PorServico[ecfTefCb])) : QStringLiteral("N");
    }
    if (codigo == 17) {
        switch (ecfTefCb) {
        case 2: return QStringLiteral("S");
        case 6: return QStringLiteral("P");
        case 8: return QStringLiteral("M");
        default: return QStringLiteral("N");
        }
    }
    return QStringLiteral("N");
}

int Tecla_Direta_Da_Forma(const QString& nome, int teclaDireta)
{
    // Trimmed and lower-cased first, so " Dinheiro " still maps to key 1.
    const QString n = nome.trimmed().toLower();
    if (n == QLatin1String("dinheiro"))
        return 1;
    if (n == QLatin1String("cheque"))
        return 2;
    if (n == QLatin1String("venda a prazo"))
        return 3;
    return teclaDireta;
}

std::vector<FormaPagamentoPdv> Carrega_Formas_Pagamento_Pdv(TdtmPDV& pdv, int numeroPdv)
{
    std::vector<FormaPagamentoPdv> formas;
    // The module's shared query is used: its text is replaced and it is closed before returning.
    fb::Consulta& q = pdv.qryprocesso;
    Abre_Select(q, {QStringLiteral("select for_cod, for_nom, for_nom_ecf, for_tec_dir, for_tem_tef, for_cf_vinc, for_atv"),
                    QStringLiteral("from formaPagamento where for_cod_pdv = ") + Inteiro_Sql(numeroPdv),
                    QStringLiteral("order by for_nom")});
    // The result of Abre_Select is not needed: with no row, eof holds at once and the list comes
    // back empty.
    for (; !q.eof(); q.proximo()) {
        FormaPagamentoPdv f;
        f.codigo = q.campo(0).asInteger();
        f.nome_merkal = q.campo(1).asString();
        f.nome_ecf = q.campo(2).asString();
        f.tecla_direta = static_cast<int>(q.campo(3).asInteger());
        f.tem_tef = q.campo(4).asString().trimmed().toUpper();
        if (f.tem_tef.isEmpty())
            f.tem_tef = QStringLiteral("N");
        // Any value but "S" after trimming and upper-casing becomes "N".
        f.cup_vinc = q.campo(5).asString().trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        f.for_ativa = q.campo(6).asString().trimmed().toUpper() == QLatin1String("T") ? QStringLiteral("S") : QStringLiteral("N");
        formas.push_back(std::move(f));
    }
    q.fecha();
    return formas;
}

void Grava_Formas_Pagamento_Pdv(TdtmPDV& pdv, int numeroPdv, int ecfTefCb,
                                const std::vector<FormaPagamentoPdv>& formas)
{
    for (const FormaPagamentoPdv& f : formas) {
        // for_ativa "s" or " S " counts as active and is saved as "T"; anything else as "F".
        const bool ativa = f.for_ativa.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
        const QString atribuicoes =
            QStringLiteral("for_nom_ecf = %1, for_tem_tef = %2, for_atv = %3, for_tec_dir = %4")
                .arg(Aspas(f.nome_ecf), Aspas(Tem_Tef_Da_Forma(f.codigo, ecfTefCb)),
                     Aspas(ativa ? QStringLiteral("T") : QStringLiteral("F")),
                     Inteiro_Sql(Tecla_Direta_Da_Forma(f.nome_merkal, f.tecla_direta)));
        // Only the row with both the form's code and this till's number changes; a code absent for
        // this till updates nothing.
        pdv.UPDATEFILE(QStringLiteral("formaPagamento"), atribuicoes,
                       QStringLiteral("for_cod = %1 and for_cod_pdv = %2").arg(Inteiro_Sql(f.codigo), Inteiro_Sql(numeroPdv)));
    }
}
