/*
 * Copies the NFC-e progress row from DANFENFE to the store's database. The row is found by number,
 * series and model 65. Each non-null column becomes a name/value pair. The query is closed, and
 * then SincDanfe_Merkal receives the pairs with the same filter narrowed to the row's branch.
 * Other document models return false before any query runs.
 */
#include "nfce/sincroniza_danfe.h"

#include "base/datas.h"
#include "data/dtm_nfe.h"
#include "data/sql_texto.h"

namespace {

// The columns copied, in this order. Each one read as non-null is added to the pairs as its name
// followed by its value.
const char* const COLUNAS[] = {"NRO_NOTA",    "SERIE_NOTA",  "CHAVE_NFE",     "STATUS_NFE",      "DES_STATUS_NFE",
                               "EMAIL_ENVIO", "MENSAGEM",    "RECIBO",        "NROLOTE",         "NPROTOCOLO",
                               "DATA_ENVIO",  "TIMER_ENVIO", "NRO_ALEAT_ENVIO", "MENSAGEM_2",     "RESULTADO",
                               "MENSAGEM_3",  "MENSAGEM_4",  "EMAIL_TRANSP",  "COD_FILIAL",      "MEMO_RESP",
                               "VAR_TESTE",   "MODELO_NF",   "NPROTOCOLONFSE"};

}  // namespace

bool Sincroniza_Danfe(TdtmNFE& dtm, const QString& modelo, qint64 numero, qint64 serie)
{
    if (modelo.trimmed().compare(QLatin1String("NFC-E"), Qt::CaseInsensitive) != 0)
        return false;
    const QString daNota = QStringLiteral("       nro_nota=") + Inteiro_Sql(numero) + QStringLiteral(" and serie_nota=") +
                           Inteiro_Sql(serie) + QStringLiteral(" and modelo_nf=65");
    QStringList pares;
    qint64 filial = 0;
    const bool achou = dtm.SelectFile(QStringLiteral("1"), QStringLiteral("DANFENFE"), daNota);
    if (achou) {
        const fb::Consulta& q = dtm.qrySelect1;
        for (const char* coluna : COLUNAS) {
            const fb::Campo campo = q.campo(QLatin1String(coluna));
            // A null column is left out: an empty text is no number or date.
            if (campo.isNull())
                continue;
            // DATA_ENVIO is sent as month/day/year text, while every other column is sent as its
            // text value.
            const QString valor = qstrcmp(coluna, "DATA_ENVIO") == 0
                                      ? Formata_Data(QStringLiteral("MM/DD/AAAA"), campo.asDate())
                                      : campo.asString();
            pares << QLatin1String(coluna) << valor;
        }
        // The branch is read apart from the pairs because it narrows the filter used on the
        // store's side.
        filial = q.campo(QStringLiteral("COD_FILIAL")).asInteger();
    }
    // The query is closed on both paths, so it is released before any return.
    dtm.qrySelect1.fecha();
    if (!achou)
        return false;
    dtm.SincDanfe_Merkal(daNota + QStringLiteral(" and cod_filial=") + Inteiro_Sql(filial), pares);
    return true;
}
