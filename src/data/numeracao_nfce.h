#pragma once
// The NFC-e numbers of this till (table NFCE_NUMEROS_DOC): the row
// ("NRO_ATUAL", series) holds the last number taken; ("REPOR", series, number)
// rows are numbers handed back.
//
// Numbers are taken in a short transaction of their own, incremented in the
// database and committed at once: the caller's pending work stays pending, and
// two tills on one database never receive the same number.
#include <QString>

class TdtmPDV;

// `qual` compared case-insensitively: "serie_nfce" gives the setting
// "nfce_edtSerieNfce"; "numero_nfce" takes the next number of that series
// (1 for a series without a row), records it in the setting
// "nfce_edtUltimoNroNfce" and commits both; anything else gives 0.
qint64 Busca_Nros_Nfce(TdtmPDV& pdv, const QString& qual);

// Hands back a number taken and not used: adds the row ("REPOR", serie,
// numero) unless it exists, and commits it. Returns 0.
qint64 Repor_Nros_Nfce(TdtmPDV& pdv, qint64 serie, qint64 numero);
