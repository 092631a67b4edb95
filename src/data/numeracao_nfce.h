#pragma once
// The NFC-e numbers of this till (table NFCE_NUMEROS_DOC): the row
// ("NRO_ATUAL", series) holds the last number taken; ("REPOR", series, number)
// rows are numbers handed back.
//
// Numbers are taken in a short transaction of their own, incremented in the
// database and committed at once: the caller's pending work stays pending, and
// two tills on one database never receive the same number.
#include <QList>
#include <QString>
#include <QStringList>

class TdtmPDV;

// `qual` compared case-insensitively: "serie_nfce" gives the setting
// "nfce_edtSerieNfce"; "numero_nfce" takes the next number of that series
// (1 for a series without a row), records it in the setting
// "nfce_edtUltimoNroNfce" and commits both; anything else gives 0.
qint64 Busca_Nros_Nfce(TdtmPDV& pdv, const QString& qual);

// Hands back a number taken and not used: adds the row ("REPOR", serie,
// numero) unless it exists, and commits it. Returns 0.
qint64 Repor_Nros_Nfce(TdtmPDV& pdv, qint64 serie, qint64 numero);

// The numbers handed back ("REPOR") of a series, in ascending order.
QList<qint64> Numeros_Repor_Nfce(TdtmPDV& pdv, qint64 serie);

// What the configuration window saves, in the module's long transaction (the
// caller commits): the ("NRO_ATUAL", serie) row gets `ultimo` (created when
// missing, so the numbering goes on from there instead of restarting at 1),
// and the "REPOR" rows of the series become the numbers of `linhas`: the
// digits of each line, when they form a number greater than 0, each once.
void Grava_Numeros_Nfce(TdtmPDV& pdv, qint64 serie, qint64 ultimo, const QStringList& linhas);
