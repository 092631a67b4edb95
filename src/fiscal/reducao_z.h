#pragma once
// The data of the fiscal printer's last Z reduction kept in the till's
// database: one ecf_rdz row per equipment and movement date (rdz_sinc 0 until
// the synchronisation sends it) with its totaliser rows, and the text dump
// the fiscal options window shows and stores in Rdz_memo.
#include "fiscal/componente_ecf.h"

#include <QString>
#include <vector>

class TdtmPDV;

struct LinhaTotalizadorRdz {
    QString rotulo;   // "ICMS", "ISSQN", "PAGAMENTO" or "NAO-FISCAL"
    QString nome;
    QString indice;
    double valor1 = 0;  // the total
    double valor2 = 0;  // the rate, for the rate rows
};

// The totaliser rows of a reduction, group by group: the rates with their
// totals, substitution, exemption and untaxed; the payment forms and the
// change; the non-fiscal totals.
std::vector<LinhaTotalizadorRdz> Totalizadores_Rdz(const DadosReducaoZEcf& dados);

// The dump: the device's answer between its two marks, then the labelled lines.
QString Texto_Reducao_Z(const DadosReducaoZEcf& dados);

// Replaces the row of that equipment and movement date, with its totaliser
// rows, by the reduction; the values go in as quoted literals, the dump into
// Rdz_memo. Commits; the new rdz_id, or 0 when the commit failed (rolled back).
qint64 Grava_Reducao_Z(TdtmPDV& pdv, qint64 equipamento, const DadosReducaoZEcf& dados, const QString& memo);

// `Dados_da_ultima_RDZ`: when `coleta` (the checkout's "ecfColetaRDZ"), reads
// the last reduction from the active fiscal printer under a wait window,
// writes it and tells the operator; otherwise says it is not configured.
// The dump goes to `memo` when given. True when the data were stored.
bool Dados_da_ultima_RDZ(TdtmPDV& pdv, bool coleta, qint64 equipamento, QString* memo = nullptr);
