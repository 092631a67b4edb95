/*
 * Splits a scanned or typed code into its form and parts, and reads a typed quantity, with no
 * look-up. Interpreta_Codigo checks for a slash first, then for a leading "2"; otherwise it takes
 * the whole code as the product code.
 */
#include "checkout/codigo_lido.h"

#include "base/arredondamento.h"
#include "base/erros.h"
#include "base/numeros.h"

#include <cmath>

const char* const MENSAGEM_QUANTIDADE_NAO_SUPORTADA = "Quantidade não suportada para vender.";

namespace {

// Barcodes are at most 14 characters: zeros are put in front while shorter.
constexpr int TAMANHO_LIMITE_VARIANTE = 14;

bool So_Digitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The value part of a label or code/value entry; false when it is not digits.
bool Valor_Em_Centavos(const QString& texto, double& valor)
{
    if (!So_Digitos(texto))
        return false;
    valor = Arredonda(texto.toDouble() / 100, 2);
    return std::isfinite(valor);
}

}  // namespace

int Tem_posicao_Separador(const QString& codigo)
{
    // indexOf gives -1 when there is no slash, so adding 1 turns "absent" into 0 and a found slash
    // into its 1-based position.
    return static_cast<int>(codigo.indexOf(QLatin1Char('/'))) + 1;
}

QStringList Variantes_Zeros(const QString& codigo)
{
    QStringList variantes;
    if (codigo.isEmpty())
        return variantes;
    for (QString resto = codigo; !resto.isEmpty() && resto.front() == QLatin1Char('0');) {
        resto.remove(0, 1);
        if (!resto.isEmpty())
            variantes << resto;
    }
    for (QString maior = codigo; maior.size() < TAMANHO_LIMITE_VARIANTE; maior.prepend(QLatin1Char('0')))
        variantes << maior;
    return variantes;
}

int Tamanho_Codigo_Etiqueta(int configurado) { return configurado <= 0 ? 4 : configurado; }

CodigoLido Interpreta_Codigo(const QString& codigo, int tamanhoEtiqueta)
{
    CodigoLido lido;
    const int separador = Tem_posicao_Separador(codigo);
    if (separador > 0) {
        lido.forma = CodigoLido::Forma::CodigoValor;
        lido.codigoProduto = codigo.left(separador - 1);
        // Example: "1234/550" gives product 1234 and 5,50; "/550" and "1234/" are both invalid.
        lido.valido = !lido.codigoProduto.isEmpty() && Valor_Em_Centavos(codigo.mid(separador), lido.valor);
        return lido;
    }
    if (codigo.startsWith(QLatin1Char('2'))) {
        // "2", L characters of product code, the total in cents up to the check digit.
        const int l = Tamanho_Codigo_Etiqueta(tamanhoEtiqueta);
        lido.forma = CodigoLido::Forma::Etiqueta;
        lido.codigoProduto = codigo.mid(1, l);
        // With the default length 4, a 13-digit label is "2", then 4 code digits, 7 value digits
        // and the check digit; a length of 11 or more leaves no value digits, so the label is
        // invalid.
        const int digitosValor = 11 - l;
        lido.valido = !lido.codigoProduto.isEmpty() && digitosValor > 0 &&
                      Valor_Em_Centavos(codigo.mid(l + 1, digitosValor), lido.valor);
        return lido;
    }
    lido.codigoProduto = codigo;
    lido.valido = !codigo.isEmpty();
    return lido;
}

QuantidadeDigitada Le_Quantidade_Digitada(const QString& texto)
{
    QuantidadeDigitada lida;
    double valor = 0;
    try {
        valor = Texto_Para_Valor(texto);
    } catch (const EConvertError&) {
        return lida;
    }
    if (!std::isfinite(valor))
        return lida;
    // Rounded before the limit test, so 0,0004 becomes 0 and is invalid; only EConvertError is
    // caught here.
    valor = Arredonda(valor, 3);
    if (valor > QUANTIDADE_MAXIMA_VENDA)
        lida.situacao = QuantidadeDigitada::Situacao::AcimaDoLimite;
    else if (valor > 0) {
        lida.situacao = QuantidadeDigitada::Situacao::Aceita;
        lida.quantidade = valor;
    }
    return lida;
}
