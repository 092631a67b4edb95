#pragma once
// Approximate taxes of an item (rates per NCM and state in NcmImposto) and its
// tax-benefit code (MERCADORIA_X_CBENEF), both from the invoice database.
#include <QString>

class TdtmNFE;

// The federal and the state rate of the NCM (its digits only) in the state
// (two-letter code), each "#0.00", joined by "^"; "18,1^12,2" when the NCM is
// 0 or not in the table for that state.
QString Busca_Aliq_ImpostoNota(TdtmNFE& nfe, const QString& ncm, const QString& uf);

// IBGE code of a state's two-letter code (any case), 0 for an unknown one.
int Codigo_IBGE_UF(const QString& uf);

// value x rate / 100 rounded to 2 places; the rate is the part of `aliquotas`
// before "^" for kind "F" (federal), after it for any other kind. Points and
// commas both read as the decimal separator; an empty rate counts as 0.
double CalulaImpostoNota_Fed_Est(const QString& aliquotas, const QString& tipo, double valor);

// The benefit code of the product for a tax situation of up to 3 characters
// (a 3-character one loses its origin digit), for model "NFE" or "NFCE".
// A code listed in the register row (-100, 999) with a validity date already
// past becomes "SEM CBENEF". Empty when there is none or on any error.
void Busca_cBenef_Mercadorias(TdtmNFE& nfe, qint64 produto, const QString& situacao, QString& codigo,
                              const QString& modelo);
