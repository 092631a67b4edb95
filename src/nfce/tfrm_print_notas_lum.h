#pragma once
// The note form's entry points that other windows call: the cancellation of
// NFC-e notes from the fiscal options.
#include <QList>
#include <QString>

class TdtmNFE;

class TfrmPrintNotasLum {
public:
    // Cancels the notes of `pares` (number, series two by two) with the
    // emitter, asking the operator for each justification; the wait box is
    // closed afterwards. True unless a cancellation failed (a note that needed
    // no request does not fail it); an empty list answers false.
    static bool CancelarNFE(TdtmNFE& dtm, const QString& cnpj, const QList<qint64>& pares, const QString& modelo);
};
