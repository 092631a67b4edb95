#include "closing/leitura_subtotal.h"

double Le_Subtotal_Dispositivo(const QString& texto)
{
    QString numero;
    for (const QChar c : texto)
        if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.'))
            numero += c;
    // With a comma the comma is the decimal mark and points group thousands.
    if (numero.contains(QLatin1Char(','))) {
        numero.remove(QLatin1Char('.'));
        numero.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double valor = numero.toDouble(&ok);
    return ok ? valor : 0;
}
