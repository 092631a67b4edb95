#pragma once
// The NCM look-ups of the note request over the invoice database's
// NcmImposto: the list of valid codes and the approximate-tax rates.
#include "nfce/tributos_aproximados.h"

#include <QString>

class TdtmNFE;

// True when the digits are in the list of valid NCM codes (x_uf "AT").
// A database without the list answers false.
bool Ncm_Valido(TdtmNFE& nfe, const QString& ncm);

// The rates of the NCM in the state (IBGE code); nullopt without a row.
std::optional<AliquotasNcm> Aliquotas_Ncm(TdtmNFE& nfe, int codUf, const QString& ncm);
