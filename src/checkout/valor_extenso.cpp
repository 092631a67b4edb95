/*
 * Spells amounts in Portuguese. A whole number is split into groups of three digits, each group is
 * spelt from the units, tens and hundreds tables, and its scale word is added. Valor_Extenso
 * rounds to cents and spells the whole part and the cents separately, each with its currency word.
 */
#include "checkout/valor_extenso.h"

#include "base/arredondamento.h"

#include <QStringList>
#include <cmath>

namespace {

const char* const kUnidades[] = {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete",
                                 "oito", "nove", "dez", "onze", "doze", "treze", "quatorze",
                                 "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta",
                                "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
                                 "seiscentos", "setecentos", "oitocentos", "novecentos"};

// Scale words of the groups of three digits above the units group.
struct Escala {
    const char* singular;
    const char* plural;
};
const Escala kEscalas[] = {{"", ""}, {"mil", "mil"}, {"milhão", "milhões"},
                           {"bilhão", "bilhões"}, {"trilhão", "trilhões"}};

// 1..999
QString Grupo_Extenso(int n)
{
    // Only exactly 100 is "cem"; 101 gives "cento e um".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(kCentenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(kDezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(kUnidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(kUnidades[resto]);
    }
    // The parts are joined with "e": 345 gives "trezentos e quarenta e cinco".
    return partes.join(QStringLiteral(" e "));
}

} // namespace

QString Numero_Extenso(qint64 numero)
{
    if (numero <= 0)
        return QString::fromUtf8(kUnidades[0]);
    // Five groups reach the trillions: 1234 gives the groups 234 and 1.
    int grupos[5] = {};
    for (int i = 0; i < 5 && numero > 0; ++i, numero /= 1000)
        grupos[i] = int(numero % 1000);

    int ultimo = 0;  // the lowest group that is not zero
    while (grupos[ultimo] == 0)
        ++ultimo;

    QString texto;
    for (int i = 4; i >= 0; --i) {
        const int g = grupos[i];
        if (g == 0)
            continue;
        QString parte;
        // i == 1 is the thousands group, so 1000 alone gives "mil".
        if (i == 1 && g == 1)
            parte = QStringLiteral("mil");  // "mil", never "um mil"
        else if (i == 0)
            parte = Grupo_Extenso(g);
        else
            parte = Grupo_Extenso(g) + ' ' + QString::fromUtf8(g == 1 ? kEscalas[i].singular : kEscalas[i].plural);
        if (!texto.isEmpty()) {
            // The last group joins with "e" when it is below a hundred or whole hundreds.
            const bool comE = i == ultimo && (g < 100 || g % 100 == 0);
            texto += comE ? QStringLiteral(" e ") : QStringLiteral(" ");
        }
        texto += parte;
    }
    return texto;
}

QString Valor_Extenso(double valor, const MoedaExtenso& moeda)
{
    // 1.5 gives 150 cents, split into 1 and 50: "um real e cinquenta centavos".
    const qint64 centavosTotal = Arredonda_Inteiro(Arredonda_Decimal(std::fabs(valor), 2) * 100);
    const qint64 inteiro = centavosTotal / 100;
    const int centavos = int(centavosTotal % 100);

    QString texto;
    // The whole part is spelt when it is not zero or when there are no cents, so 0.5 gives
    // "cinquenta centavos" and 0 gives "zero reais".
    if (inteiro > 0 || centavos == 0) {
        texto = Numero_Extenso(inteiro);
        // Whole millions and above: "um milhão de reais".
        if (inteiro >= 1000000 && inteiro % 1000000 == 0)
            texto += QStringLiteral(" de");
        texto += ' ' + (inteiro == 1 ? moeda.singular : moeda.plural).toLower();
    }
    if (centavos > 0) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" e ");
        texto += Numero_Extenso(centavos) + ' ' + (centavos == 1 ? moeda.centavo : moeda.centavos).toLower();
    }
    return texto;
}
