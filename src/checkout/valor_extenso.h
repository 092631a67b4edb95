#pragma once
// An amount of money in Portuguese words, for the free texts printed on the
// coupon ("mil duzentos e trinta e quatro reais e cinquenta e seis centavos").
// Everything comes out in lower case: the words go in the middle of a
// sentence of the message, and the currency words are lowered with the rest.
#include <QString>

struct MoedaExtenso {
    QString singular = QStringLiteral("Real");
    QString plural = QStringLiteral("Reais");
    QString centavo = QStringLiteral("Centavo");
    QString centavos = QStringLiteral("Centavos");
};

// The amount rounded to cents (decimal rounding) in words. A whole number of
// millions or more takes "de" before the currency ("um milhão de reais");
// zero is "zero reais"; a negative amount is written as its absolute value.
// Amounts up to the trillions are spelt out.
QString Valor_Extenso(double valor, const MoedaExtenso& moeda = {});

// A whole number (0 to 999 999 999 999 999) in words, masculine: "vinte e um mil".
QString Numero_Extenso(qint64 numero);
