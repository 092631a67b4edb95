#pragma once
// Value formats of the note request: cleaned free texts, numbers with a
// decimal comma and fixed decimals, dates "AAAA-MM-DD".
#include <QDate>
#include <QString>

// A free text (name, address, remark) as the emitter accepts it: double
// quotes become blanks, then the fiscal text filter (accents, ordinal signs,
// control characters), then & * < > ? ^ ~ @ are removed.
QString Texto_Nfe(const QString& texto);

// The number with `casas` decimals and a decimal comma: 1.5, 2 -> "1,50".
QString Numero_Nfe(double valor, int casas);

// "DD/MM/AAAA" (or a date) as "AAAA-MM-DD"; an empty or unreadable date gives "".
QString Data_Nfe(const QString& ddmmaaaa);
QString Data_Nfe(const QDate& data);

// Rounding to `casas` decimals with halves going up (away from zero), read
// through the decimal form so that 0.335 is a half: 0.335 -> 0.34.
double Arredonda_Meio_Acima(double valor, int casas);
