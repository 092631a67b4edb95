/*
 * Keeps the request and response exchange in the emitter's own database. Grava_Pedido_Banco
 * replaces the note's NOTAS_TXT row and commits. Le_Retorno_Banco takes the unread notas_txt_ret
 * row, ages the company's read rows and purges the old ones. Both work in the emitter's retaining
 * transaction and roll it back through desfaz on error.
 */
#include "nfce/transporte_banco.h"

#include "data/dtm_nfe.h"
#include "data/sql_texto.h"

namespace {

// The WHERE text of one note: company, number, series and model, with the cnpj quoted and the
// numbers passed through Inteiro_Sql.
QString condicaoNota(const ChaveNotaEmissor& c)
{
    return QStringLiteral("cnpj=") + Aspas(c.cnpj) + QStringLiteral(" and nNota=") + Inteiro_Sql(c.numero) +
           QStringLiteral(" and nSerie=") + Inteiro_Sql(c.serie) + QStringLiteral(" and nModelo=") +
           Inteiro_Sql(c.modelo);
}

// Broader than condicaoNota: every note of the company and model, so the read counters age across
// notes.
QString condicaoEmpresa(const ChaveNotaEmissor& c)
{
    return QStringLiteral("cnpj=") + Aspas(c.cnpj) + QStringLiteral(" and nModelo=") + Inteiro_Sql(c.modelo);
}

// noexcept and catch-all, so a failing rollback cannot replace the error already being handled,
// which Le_Retorno_Banco rethrows.
void desfaz(TdtmNFE& dtm) noexcept
{
    try {
        dtm.ibtNfeEmissor.rollbackRetaining();
    } catch (...) {
    }
}

}  // namespace

bool Grava_Pedido_Banco(TdtmNFE& dtm, const ChaveNotaEmissor& chave, int idTimer, const QString& texto,
                        const std::function<void()>& antesDoPedido)
{
    try {
        if (antesDoPedido)
            antesDoPedido();
        // Deleting before inserting means a resent note leaves a single request row for the
        // emitter to find.
        dtm.DeleteRegistro_Emissor(QStringLiteral("NOTAS_TXT"), condicaoNota(chave));
        dtm.INSERTFILE_emissor(QStringLiteral("NOTAS_TXT"),
                               {QStringLiteral("cnpj"), chave.cnpj, QStringLiteral("idTimer"), QString::number(idTimer),
                                QStringLiteral("status"), QStringLiteral("0"), QStringLiteral("nro_Flag"),
                                QStringLiteral("0"), QStringLiteral("nNota"), QString::number(chave.numero),
                                QStringLiteral("nSerie"), QString::number(chave.serie), QStringLiteral("nModelo"),
                                QString::number(chave.modelo), QStringLiteral("txt_nota"), texto});
        return dtm.dtmNFECommit_emissor();
    } catch (...) {
        desfaz(dtm);
        return false;
    }
}

std::optional<QString> Le_Retorno_Banco(TdtmNFE& dtm, const ChaveNotaEmissor& chave)
{
    const QString condicao = condicaoNota(chave) + QStringLiteral(" and status=0");
    try {
        std::optional<QString> texto;
        // Only the first row found is taken, and the query is closed on both paths before any
        // update runs.
        if (dtm.SelectFile(QStringLiteral("E"), QStringLiteral("notas_txt_ret"), condicao) && !dtm.qrySelectE.eof())
            texto = dtm.qrySelectE.campo(QStringLiteral("txt_nota")).asString();
        dtm.qrySelectE.fecha();
        if (!texto)
            return std::nullopt;
        // The order matters: the row is set to 1, then every read row, this one included, is
        // raised by one. So a row just read ends at 2 and is deleted once later reads bring it
        // above 20.
        dtm.UPDATEFILE_Emissor(QStringLiteral("notas_txt_ret"), QStringLiteral("status=1"), condicao);
        dtm.UPDATEFILE_Emissor(QStringLiteral("notas_txt_ret"), QStringLiteral("status=status+1"),
                               condicaoEmpresa(chave) + QStringLiteral(" and status>0"));
        dtm.DeleteRegistro_Emissor(QStringLiteral("notas_txt_ret"),
                                   condicaoEmpresa(chave) + QStringLiteral(" and status>20"));
        // If the commit fails, no response is reported even though the text was read.
        if (!dtm.dtmNFECommit_emissor())
            return std::nullopt;
        return texto;
    } catch (...) {
        desfaz(dtm);
        throw;
    }
}
