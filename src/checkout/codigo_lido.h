#pragma once
// What the operator scanned or typed at the till, read before any look-up:
// a barcode, a scale label ("2" + product code + total in cents + check
// digit), a code-slash-value entry ("1234/550": 5,50 worth of product 1234),
// and the quantity typed before the F8 key. Pure: no database, no screen.
#include <QString>
#include <QStringList>

// The largest quantity a single item may carry.
inline constexpr double QUANTIDADE_MAXIMA_VENDA = 100000;
// Shown when a typed quantity is above the largest one.
extern const char* const MENSAGEM_QUANTIDADE_NAO_SUPORTADA;

// Position (from 1) of the first "/" in the code, or 0.
int Tem_posicao_Separador(const QString& codigo);

// The codes a leading-zero look-up tries, in order: the code with its
// leading zeros dropped one at a time (each non-empty rest), then the code
// itself and with one more "0" in front each time while it is shorter than 14
// characters, so the longest variant has 13. "00001234" gives 0001234,
// 001234, 01234, 1234, 00001234, 000001234, ..., 0000000001234. An empty code
// gives nothing to look up.
QStringList Variantes_Zeros(const QString& codigo);

// The product-code length inside a scale label: the setting, 4 when 0 or less.
int Tamanho_Codigo_Etiqueta(int configurado);

// A code that the barcode look-up did not find, split for the other forms.
struct CodigoLido {
    enum class Forma {
        Codigo,       // the whole code, looked up with its leading-zero variants
        Etiqueta,     // scale label: product code and total value
        CodigoValor,  // "code/value"
    };
    Forma forma = Forma::Codigo;
    QString codigoProduto;  // looked up as a barcode with its variants
    double valor = 0;       // the value part / 100, plain rounding to 2 places
    // False when a label or code/value entry has an empty product code, or a
    // value part that is empty or not only digits: such an entry is not found.
    bool valido = true;
};

// `tamanhoEtiqueta` is the setting as read (0 means 4).
CodigoLido Interpreta_Codigo(const QString& codigo, int tamanhoEtiqueta);

// A quantity typed at the till ("2,5" or "2.5"), plain rounding to 3 places.
struct QuantidadeDigitada {
    enum class Situacao {
        Aceita,
        AcimaDoLimite,  // above QUANTIDADE_MAXIMA_VENDA: MENSAGEM_QUANTIDADE_NAO_SUPORTADA
        Invalida,       // not a number, or 0 or less after rounding
    };
    Situacao situacao = Situacao::Invalida;
    double quantidade = 0;  // set only when accepted
};
QuantidadeDigitada Le_Quantidade_Digitada(const QString& texto);
