#pragma once
// Posting of cash movements into the open counter-cash period (cx_movimento,
// cx_pagamento, cx_historico of the till's database). Every change is an
// incremental update on the open period; the caller commits.
#include <QStringList>

class TdtmPDV;

// payments: groups of five texts (form code, form name, amount with a point,
// on-account flag "S"/"N", "0"); direction "E" (money in) or "S" (money out);
// entries: pairs (description, amount with a point). Returns the open
// period's cx_id, or 0 when nothing was posted ("edtCaixaBalcao" off, no
// open period).
int Lanca_mov_caixa(TdtmPDV& pdv, const QStringList& pagamentos, double troco, const QString& direcao,
                    const QStringList& lancamentos);
