#pragma once
// The rounding rules of the program for money and quantities. Every rule
// multiplies step by step (by 10, n times) and divides once by 10^n at the
// end, so a result is the double nearest to its decimal value: 0.135 rounded
// to 2 places is exactly the literal 0.14. Negative values are rounded as
// their absolute value and get their sign back. Places below 0 count as 0.
#include <QtGlobal>

// Plain rounding: to the nearest integer of the scaled value, ties to even
// (2.5 -> 2, 3.5 -> 4 at 0 places; 2.345 -> 2.35 at 2 places because
// 2.345 * 10 * 10 is 234.50000000000003 in doubles).
double Arredonda(double valor, int casas);

// Decimal rounding for money and computed quantities: two guard digits are cut
// from the scaled value and rounded half to even (0.125 -> 0.12,
// 0.135 -> 0.14, 0.1251 -> 0.12, 1.005 -> 1.00 because 1.005 is stored as
// 1.00499...). Missing leading digits of the cut integer count as 0
// (0.005 -> 0.00, 0.015 -> 0.02). Values too large to carry guard digits
// (scaled value >= 9e18), infinities and NaN come back unchanged.
double Arredonda_Decimal(double valor, int casas);

// Truncation toward zero. The scaled value is read through its
// 15-significant-digit decimal form before its fraction is dropped, so the
// binary noise of the multiplication does not lose a unit: 0.57 -> 0.57,
// 1.13 -> 1.13, 1.239 -> 1.23 at 2 places.
double Trunca(double valor, int casas);

// Plain rounding to 0 places as an integer. Throws EConvertError when the
// value is not finite or does not fit in 64 bits.
qint64 Arredonda_Inteiro(double valor);

// The quotient; 0 when either operand is 0 or the quotient is not finite.
double Divide(double dividendo, double divisor);
