#pragma once
// The copy of an NFC-e's progress row to the store's invoice database: the
// store keeps its own DanfeNfe so the back office sees every note. The row is
// updated when the store has it (same number, series, model, branch), else
// inserted, so the recording and the synchronisation of pending sales may
// both run it for one coupon.
#include <QString>

class TdtmNFE;

// `modelo` is the device layer's document model: only "NFC-E" is copied.
// `serie` is compared as a number ("001" and "1" are the same series). True
// when a row was copied. Not committed: the caller commits with the store side.
bool Sincroniza_Danfe(TdtmNFE& dtm, const QString& modelo, qint64 numero, qint64 serie);
