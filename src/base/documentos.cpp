/*
 * Validates CPF and CNPJ check digits and lays digit strings into fixed masks. Validation strips
 * non-digits and recomputes both modulus-11 digits from the digits before them. It then compares
 * them with the last two. Masks are built by monta, which cuts 1-based slices and appends a
 * separator after each.
 */
#include "base/documentos.h"

#include "base/dialogos.h"
#include "base/textos.h"

#include <initializer_list>

namespace {

// 11 minus the remainder of the weighted sum by 11; 0 for 10 or 11.
int digito_verificador(const QString& digitos, std::initializer_list<int> pesos)
{
    int soma = 0;
    int i = 0;
    for (int peso : pesos)
        soma += (digitos[i++].unicode() - '0') * peso;
    // For example, a weighted sum of 132 leaves remainder 0, so d is 11 and maps to 0; a sum of
    // 135 leaves remainder 3 and gives digit 8.
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

bool confere(const QString& digitos, int posicao, int esperado)
{
    return digitos[posicao].unicode() - '0' == esperado;
}

bool valido(const QString& d, bool cpf)
{
    if (cpf) {
        if (d.size() != 11)
            return false;
        // The first check digit (index 9) comes from digits 0-8 weighted 10..2; the second (index
        // 10) also weighs the first check digit, with weights 11..2. Only as many digits are read
        // as there are weights.
        return confere(d, 9, digito_verificador(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}))
            && confere(d, 10, digito_verificador(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    }
    if (d.size() != 14)
        return false;
    // CNPJ weights restart at 9 after reaching 2; the first list covers digits 0-11, the second
    // digits 0-12.
    return confere(d, 12, digito_verificador(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))
        && confere(d, 13, digito_verificador(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

// Pieces of `texto` (1-based first position, length) joined by separators:
// pedacos {{1,2},'.',{3,3}} etc. Missing characters give empty pieces.
struct Pedaco {
    int inicio;
    int tamanho;
    const char* separador;
};

QString monta(const QString& texto, std::initializer_list<Pedaco> pedacos)
{
    QString s;
    for (const Pedaco& p : pedacos)
        s += texto.mid(p.inicio - 1, p.tamanho) + QLatin1String(p.separador);
    return s;
}

QString mascara_cpf(const QString& t) { return monta(t, {{1, 3, "."}, {4, 3, "."}, {7, 3, "-"}, {10, 2, ""}}); }

QString mascara_cnpj(const QString& t)
{
    return monta(t, {{1, 2, "."}, {3, 3, "."}, {6, 3, "/"}, {9, 4, "-"}, {13, 2, ""}});
}

}  // namespace

bool Valida_Cpf_Cnpj(const QString& numero, const QString& tipo, bool mostraMensagem)
{
    const QString digitos = Apenas_Digitos(numero);
    // An empty text, or one with no digits at all, counts as valid and shows no message.
    if (digitos.isEmpty())
        return true;
    // Any tipo other than "F", including an empty one, is checked as a CNPJ.
    const bool cpf = tipo.toUpper() == QLatin1String("F");
    if (valido(digitos, cpf))
        return true;
    if (mostraMensagem)
        Dialogos().Mensagem(cpf ? QStringLiteral("CPF Inválido") : QStringLiteral("CNPJ Inválido"));
    return false;
}

QString Mascara(const QString& texto, const QString& tipo)
{
    const QString d = Apenas_Digitos(texto);
    const QString t = tipo.toUpper();
    if (t == QLatin1String("CEP"))
        return monta(d, {{1, 2, "."}, {3, 3, "-"}, {6, 3, ""}});
    if (t == QLatin1String("CNPJ"))
        return mascara_cnpj(d);
    if (t == QLatin1String("CPF"))
        return mascara_cpf(d);
    return QString();
}

QString Mascara_Fixa(const QString& texto, const QString& tipo)
{
    return tipo.toUpper() == QLatin1String("F") ? mascara_cpf(texto) : mascara_cnpj(texto);
}
