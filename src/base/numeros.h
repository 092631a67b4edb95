#pragma once
// Numbers as text without the process locale.
// SQL and files take a decimal point; the screen takes a decimal comma and
// '.' thousands. Nothing here reads the C or Qt locale.
#include <QString>
#include <string>

// A double's 15-significant-digit decimal form (the precision Delphi's
// FloatToStr and FormatFloat worked from): value = 0.<digitos> x 10^expoente,
// the digits without trailing zeros; zero has no digits.
struct Decimal15 {
    bool negativo = false;
    std::string digitos;
    int expoente = 0;
};
// Only for finite values.
Decimal15 Forma_Decimal_15(double valor);

// The general decimal text, up to 15 significant digits, no grouping, with a
// decimal point: 1.5 -> "1.5", 0.1 + 0.2 -> "0.3", 100 -> "100". Values from
// 1e15 up and below 1e-4 are written as Delphi's FloatToStr did, with an
// exponent: 1e20 -> "1E20", 1.5e-5 -> "1.5E-5". Non-finite: "NAN", "INF", "-INF".
QString Valor_Com_Ponto(double valor);

// The same text with a decimal comma: 1.5 -> "1,5".
QString Valor_Com_Virgula(double valor);

// Reads a number written with a decimal point or a decimal comma (every point
// is taken as the decimal separator, so there is no thousands grouping):
// optional blanks, optional sign, digits with one separator, optional
// exponent "E". Throws EConvertError for anything else, an empty or blank
// text included.
double Texto_Para_Valor(const QString& texto);

// Delphi FormatFloat subset, for the screen: '0' digit, '#' optional digit,
// the first '.' the decimal position, ',' anywhere in the integer part turns
// on thousands grouping; other characters and "..."/'...' quoted texts are
// copied; up to three ';' sections (positive;negative;zero) as in Delphi.
// Output with a decimal comma and '.' grouping: "#0.00" gives 1,50 and
// "#,##0.00" gives 1.234,50. Rounds half away from zero on the
// 15-significant-digit form, so 1.005 with "0.00" gives "1,01". A value
// that rounds to zero has no sign. An empty mask gives Valor_Com_Virgula.
QString Formata_Numero(const QString& mascara, double valor);

// The same for files and SQL: decimal point, no grouping ("#,##0.00" of
// 1234.5 gives "1234.50").
QString Formata_Numero_Ponto(const QString& mascara, double valor);
