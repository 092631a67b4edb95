#pragma once
// The running subtotal a fiscal printer reports, as a number.
#include <QString>

// "45,85", "45.85", "1.234,56" and "R$ 12,30" read as decimal numbers; a text
// without digits is 0.
double Le_Subtotal_Dispositivo(const QString& texto);
