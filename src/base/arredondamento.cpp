#include "base/arredondamento.h"

#include "base/erros.h"
#include "base/numeros.h"

#include <algorithm>
#include <cmath>

namespace {

// 10^n built by multiplication: exact for n <= 22.
double potencia10(int n)
{
    double p = 1.0;
    for (int i = 0; i < n; ++i)
        p *= 10.0;
    return p;
}

// |valor| multiplied by 10, n times (the literal step-by-step scaling).
double escala(double valor, int casas)
{
    double x = std::fabs(valor);
    for (int i = 0; i < casas; ++i)
        x *= 10.0;
    return x;
}

double com_sinal(double original, double absoluto)
{
    return (original < 0 && absoluto != 0) ? -absoluto : absoluto;
}

}  // namespace

double Arredonda(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    casas = std::max(casas, 0);
    const double x = escala(valor, casas);
    double inteiro = std::floor(x);
    const double fracao = x - inteiro;  // exact
    if (fracao > 0.5 || (fracao == 0.5 && std::fmod(inteiro, 2.0) != 0))
        inteiro += 1.0;
    return com_sinal(valor, inteiro / potencia10(casas));
}

double Arredonda_Decimal(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    casas = std::max(casas, 0);
    const double x = escala(valor, casas) * 100.0;
    if (!(x < 9e18))
        return valor;
    qint64 cortado = static_cast<qint64>(x);  // toward zero: two guard digits kept
    // Digits of the cut integer read as if written with at least three digits.
    const int segundaGuarda = static_cast<int>(cortado % 10);
    const int primeiraGuarda = static_cast<int>(cortado / 10 % 10);
    const int ultimaMantida = static_cast<int>(cortado / 100 % 10);
    if (primeiraGuarda == 5) {
        if (ultimaMantida % 2 != 0 || segundaGuarda != 0)
            cortado += 10;
        else
            cortado -= 10;
    }
    // Divide by 100 and round to the nearest integer (never a tie here).
    qint64 inteiro = cortado / 100;
    if (cortado % 100 >= 50)
        ++inteiro;
    return com_sinal(valor, static_cast<double>(inteiro) / potencia10(casas));
}

double Trunca(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    casas = std::max(casas, 0);
    const double x = escala(valor, casas);
    double inteiro;
    if (x >= 1e15) {
        inteiro = std::floor(x);  // beyond 15 digits there is no significant fraction
    } else {
        const Decimal15 d = Forma_Decimal_15(x);
        qint64 n = 0;
        for (int i = 0; i < d.expoente; ++i)
            n = n * 10 + (i < static_cast<int>(d.digitos.size()) ? d.digitos[i] - '0' : 0);
        inteiro = static_cast<double>(n);
    }
    return com_sinal(valor, inteiro / potencia10(casas));
}

qint64 Arredonda_Inteiro(double valor)
{
    const double r = Arredonda(valor, 0);
    if (!std::isfinite(r) || std::fabs(r) >= 9.2e18)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Valor_Com_Virgula(r)));
    return static_cast<qint64>(r);
}

double Divide(double dividendo, double divisor)
{
    if (dividendo == 0 || divisor == 0)
        return 0;
    const double q = dividendo / divisor;
    return std::isfinite(q) ? q : 0;
}
