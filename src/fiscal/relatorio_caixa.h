#pragma once
// The texts of the counter-cash documents, printed as management reports:
// the supply/withdrawal receipt and the cash report of a period (summary, or
// detailed with the sales of each payment form). Lines end in CRLF; amounts
// are "#0.00" with a decimal comma.
#include <QDateTime>
#include <QString>

class TdtmPDV;

// `tipo` is "Suprimento" or "Sangria"; `quando` gives the date and time lines.
QString Texto_Comprovante_Caixa(const QString& tipo, double valor, const QString& observacao,
                                const QDateTime& quando);

// The report of period `cxId` from the local database: header and totals of
// cx_movimento, the payment forms of cx_pagamento (with their sales from
// ecf_cupom/ecf_pagamento/ecf_parcela when detailed) and the entries of
// cx_historico. Empty when the period does not exist.
QString Texto_Relatorio_Caixa(TdtmPDV& pdv, qint64 cxId, bool detalhado);
