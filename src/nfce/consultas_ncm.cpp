/*
 * Answers NCM questions from the NcmImposto table through short-lived queries on the invoice
 * database. A number that reduces to 0, or a database error, gives a negative answer instead of an
 * exception.
 */
#include "nfce/consultas_ncm.h"

#include "base/textos.h"
#include "data/dtm_nfe.h"
#include "data/execucao.h"
#include "data/sql_texto.h"

bool Ncm_Valido(TdtmNFE& nfe, const QString& ncm)
{
    // Text without digits becomes 0 and is refused before any query.
    const qint64 numero = Apenas_Digitos(ncm).toLongLong();
    if (numero <= 0)
        return false;
    try {
        fb::Consulta q(nfe.ibtNFE);
        // A row with x_uf 'AT' marks the code as valid; finding one is enough.
        const bool achou = Abre_Select(q, {QStringLiteral("select first 1 nro_ncm from NcmImposto"),
                                           QStringLiteral("where nro_ncm=") + Inteiro_Sql(numero) +
                                               QStringLiteral(" and x_uf='AT'")});
        q.fecha();
        return achou;
    } catch (const std::exception&) {
        return false;  // no list loaded on this till: every NCM goes as unknown
    }
}

std::optional<AliquotasNcm> Aliquotas_Ncm(TdtmNFE& nfe, int codUf, const QString& ncm)
{
    const qint64 numero = Apenas_Digitos(ncm).toLongLong();
    if (numero <= 0)
        return std::nullopt;
    try {
        fb::Consulta q(nfe.ibtNFE);
        if (!Abre_Select(q, {QStringLiteral("select first 1 Aliq_Nac, Aliq_Imp, Aliq_Est from NcmImposto"),
                             QStringLiteral("where c_uf=") + Inteiro_Sql(codUf) + QStringLiteral(" and nro_ncm=") +
                                 Inteiro_Sql(numero)})) {
            q.fecha();
            return std::nullopt;
        }
        // The three rates come in the order of the select: Aliq_Nac, Aliq_Imp, Aliq_Est.
        AliquotasNcm a{q.campo(0).asFloat(), q.campo(1).asFloat(), q.campo(2).asFloat()};
        q.fecha();
        return a;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
