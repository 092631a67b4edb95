/*
 * Hands the fiscal options' NFC-e cancellation to a CancelamentoNFCe built over the emitter
 * exchange of `dtm`, then closes the wait box.
 */
#include "nfce/tfrm_print_notas_lum.h"

#include "base/dialogos.h"
#include "nfce/cancelamento_nfce.h"
#include "nfce/frm_nfe_2g.h"

bool TfrmPrintNotasLum::CancelarNFE(TdtmNFE& dtm, const QString& cnpj, const QList<qint64>& pares,
                                    const QString& modelo)
{
    CancelamentoNFCe cancelamento(Troca_Nfce(dtm), dtm);
    const bool r = cancelamento.CancelarNFE(QStringLiteral("ENVIAR"), cnpj, modelo, pares, QString());
    // The wait box is closed whatever the result, so a failed cancellation does not leave it open.
    Dialogos().Aguarde(QStringLiteral("FECHAR"), QString());
    return r;
}
