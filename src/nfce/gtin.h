#pragma once
// Whether a bar code may go into a note as a GTIN.
#include <QString>
#include <QStringList>

// The GS1 prefix ranges "ini;fim" (three digits each) accepted by default.
// A short list of the common ranges, kept as data: the installation may pass
// its own list.
QStringList Faixas_Gtin_Padrao();

// True for 8, 12, 13 or 14 digits (nothing else) with a right check digit
// and a GS1 prefix inside one of the ranges. The prefix is read from the
// code as a GTIN-13: a GTIN-12 gets a leading zero, a GTIN-14 loses its
// packaging digit, a GTIN-8 gives its own first three digits.
bool Gtin_Valido(const QString& codigo, const QStringList& faixas);
