/*
 * Converts values into the text forms the note request expects. Free text loses quotes, goes
 * through the fiscal filter and then drops a fixed set of symbols. Numbers get a mask with the
 * requested count of decimals, and dates go from day-first to year-first. Arredonda_Meio_Acima
 * rounds through the decimal text, so a half that binary storage puts just below .5 still goes up.
 */
#include "nfce/formatos_nfce.h"

#include "base/numeros.h"
#include "base/textos.h"

#include <cmath>

QString Texto_Nfe(const QString& texto)
{
    QString limpo = Filtra_Texto(QString(texto).replace(QLatin1Char('"'), QLatin1Char(' ')));
    static const QString proibidos = QStringLiteral("&*<>?^~@");
    QString resultado;
    resultado.reserve(limpo.size());
    for (const QChar c : limpo)
        if (!proibidos.contains(c))
            resultado += c;
    return resultado;
}

QString Numero_Nfe(double valor, int casas)
{
    QString mascara = QStringLiteral("0");
    // With casas 2 the mask is "0.00". Zero or negative casas keep "0", which prints no decimals.
    if (casas > 0)
        mascara += QLatin1Char('.') + QString(casas, QLatin1Char('0'));
    return Formata_Numero(mascara, valor);
}

QString Data_Nfe(const QString& ddmmaaaa)
{
    return Data_Nfe(QDate::fromString(ddmmaaaa.trimmed(), QStringLiteral("dd/MM/yyyy")));
}

QString Data_Nfe(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

double Arredonda_Meio_Acima(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    const bool negativo = valor < 0;
    double escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    // The scaled value read at 15 significant digits drops the binary noise
    // (0.335 * 100 = 33.499999999999993) before the half is decided.
    const double escalado = Texto_Para_Valor(Valor_Com_Ponto(std::fabs(valor) * escala));
    // Rounding the absolute value and restoring the sign sends halves away from zero: 33.5 + 0.5 =
    // 34, floored to 34, divided by 100 gives 0.34, and -0.335 gives -0.34.
    const double resultado = std::floor(escalado + 0.5) / escala;
    return negativo ? -resultado : resultado;
}
