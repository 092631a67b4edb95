/*
 * Formats doubles with a subset of FormatFloat masks and parses numeric text without the locale.
 * Every output path goes through Decimal15, which holds the value's 15 significant digits with
 * trailing zeros dropped plus a decimal exponent. geral writes that form in general notation.
 * formata splits a mask into sections, parses the chosen one into a Formato, rounds to its
 * decimals, and lets monta lay the digits into the placeholders. Texto_Para_Valor accepts '.' or
 * ',' as the decimal point.
 */
#include "base/numeros.h"

#include "base/erros.h"

#include <QList>
#include <charconv>
#include <cmath>
#include <cstdlib>

Decimal15 Forma_Decimal_15(double valor)
{
    Decimal15 d;
    // Negative zero is reported as not negative; zero and non-finite values leave digitos empty.
    d.negativo = std::signbit(valor) && valor != 0;
    if (valor == 0 || !std::isfinite(valor))
        return d;
    char buf[64];
    // "d.dddddddddddddde+XX": correctly rounded, independent of any locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 14);
    const std::string s(buf, r.ptr);
    const auto e = s.find('e');
    d.digitos = s.substr(0, 1) + s.substr(2, e - 2);
    d.expoente = std::atoi(s.c_str() + e + 1) + 1;
    while (!d.digitos.empty() && d.digitos.back() == '0')
        d.digitos.pop_back();
    return d;
}

namespace {

QString nao_finito(double valor)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString geral(double valor, QChar separador)
{
    if (!std::isfinite(valor))
        return nao_finito(valor);
    const Decimal15 d = Forma_Decimal_15(valor);
    if (d.digitos.empty())
        return QStringLiteral("0");
    QString s = d.negativo ? QStringLiteral("-") : QString();
    const QString dig = QString::fromLatin1(d.digitos.c_str());
    // Scientific notation is used when the point lies more than 15 places right or more than 3
    // zeros left. 1e20 has expoente 21 and prints "1E20"; 0.0001 has expoente -3 and stays
    // "0.0001", while 0.00001 prints "1E-5".
    if (d.expoente > 15 || d.expoente < -3) {
        s += dig.left(1);
        if (dig.size() > 1)
            s += separador + dig.mid(1);
        s += QLatin1Char('E') + QString::number(d.expoente - 1);
    } else if (d.expoente <= 0) {
        // Writes the zeros between the point and the first digit: 0.005 has digits "5" and
        // expoente -2, giving "0.005".
        s += QLatin1Char('0') + QString(separador) + QString(-d.expoente, QLatin1Char('0')) + dig;
    } else {
        s += dig.left(d.expoente);
        // An integer with fewer significant digits than its exponent is padded: 1200 has digits
        // "12" and expoente 4, giving "1200".
        if (dig.size() < d.expoente)
            s += QString(d.expoente - dig.size(), QLatin1Char('0'));
        else if (dig.size() > d.expoente)
            s += separador + dig.mid(d.expoente);
    }
    return s;
}

// ---- FormatFloat subset ---------------------------------------------------

struct Item {
    enum Tipo { Literal, Digito, Ponto } tipo = Literal;
    QString texto;        // Literal
    bool inteiro = true;  // Digito: in the integer part
    int indice = 0;       // Digito: position among the placeholders of its part, from the left
};

struct Formato {
    QList<Item> itens;
    int nInteiro = 0, nFracao = 0;
    int minInteiro = 0, minFracao = 0;
    bool agrupa = false;
};

// Splits at ';' only outside quotes and keeps the quote marks for analisa; an unterminated quote
// swallows the rest of the mask, including any ';'.
QStringList secoes(const QString& mascara)
{
    QStringList lista;
    QString atual;
    QChar aspa;
    for (QChar c : mascara) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspa = c;
        } else if (c == QLatin1Char(';')) {
            lista << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    lista << atual;
    return lista;
}

Formato analisa(const QString& secao)
{
    Formato f;
    bool temPonto = false;
    int primeiroZeroInteiro = -1;
    auto literal = [&](const QString& t) {
        if (!f.itens.isEmpty() && f.itens.last().tipo == Item::Literal)
            f.itens.last().texto += t;
        else
            f.itens.append(Item{Item::Literal, t});
    };
    for (qsizetype i = 0; i < secao.size(); ++i) {
        const QChar c = secao[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype fim = secao.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? secao.size() : fim;
            literal(secao.mid(i + 1, ate - i - 1));
            i = ate;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            Item it;
            it.tipo = Item::Digito;
            it.inteiro = !temPonto;
            if (it.inteiro) {
                // minInteiro counts from the leftmost integer '0' to the end: "#0#0" has nInteiro
                // 4 and its first zero at 1, so at least 3 integer digits are shown.
                if (c == QLatin1Char('0') && primeiroZeroInteiro < 0)
                    primeiroZeroInteiro = f.nInteiro;
                it.indice = f.nInteiro++;
            } else {
                // minFracao ends up at the position of the last '0' in the fraction, so "0.0#0#"
                // keeps at least 3 decimals.
                if (c == QLatin1Char('0'))
                    f.minFracao = f.nFracao + 1;
                it.indice = f.nFracao++;
            }
            f.itens.append(it);
        } else if (c == QLatin1Char('.')) {
            if (!temPonto) {
                temPonto = true;
                Item ponto;
                ponto.tipo = Item::Ponto;
                f.itens.append(ponto);
            }
        } else if (c == QLatin1Char(',')) {
            // A ',' anywhere before the point turns on thousands grouping, whatever its position;
            // after the point it is dropped.
            if (!temPonto)
                f.agrupa = true;
        } else {
            literal(QString(c));
        }
    }
    if (primeiroZeroInteiro >= 0)
        f.minInteiro = f.nInteiro - primeiroZeroInteiro;
    return f;
}

// The 15-digit form rounded half away from zero to `casas` decimals.
Decimal15 arredonda_decimal15(double valor, int casas)
{
    Decimal15 d = Forma_Decimal_15(valor);
    if (d.digitos.empty())
        return d;
    const int manter = d.expoente + casas;
    // The value already fits in the wanted decimals, so there is nothing to round.
    if (manter >= static_cast<int>(d.digitos.size()))
        return d;
    // The first kept digit would lie past the requested decimals: 0.0004 (expoente -3) with 2
    // decimals gives manter -1 and becomes zero.
    if (manter < 0) {
        d.digitos.clear();
        return d;
    }
    // Rounds half away from zero, since the sign is kept apart in negativo: -2.5 with no decimals
    // gives -3. 0.005 with 2 decimals has manter 0 and rounds up from an empty prefix, which
    // inserts '1' below.
    const bool sobe = d.digitos[manter] >= '5';
    d.digitos.resize(manter);
    if (sobe) {
        int i = manter - 1;
        // The carry runs through nines: 9.996 with 2 decimals keeps "999", which becomes "000". A
        // '1' is then prepended and expoente rises to 2, giving 10 once trailing zeros are
        // dropped.
        while (i >= 0 && d.digitos[i] == '9')
            d.digitos[i--] = '0';
        if (i >= 0) {
            ++d.digitos[i];
        } else {
            d.digitos.insert(d.digitos.begin(), '1');
            ++d.expoente;
        }
    }
    while (!d.digitos.empty() && d.digitos.back() == '0')
        d.digitos.pop_back();
    return d;
}

QString monta(const Formato& f, const Decimal15& d, bool sinal, QChar decimal, QChar milhar)
{
    const int n = static_cast<int>(d.digitos.size());
    auto digito = [&](int pos) { return (pos >= 0 && pos < n) ? QLatin1Char(d.digitos[pos]) : QLatin1Char('0'); };

    QString inteiro;
    // The integer part is the first expoente digits, with '0' where the digits run out; it is
    // empty when expoente <= 0, leaving minInteiro to supply zeros.
    for (int p = 0; p < d.expoente; ++p)
        inteiro += digito(p);
    if (inteiro.size() < f.minInteiro)
        inteiro = QString(f.minInteiro - inteiro.size(), QLatin1Char('0')) + inteiro;
    QString fracao;
    for (int k = 0; k < f.nFracao; ++k)
        fracao += digito(d.expoente + k);
    // Optional '#' decimals lose trailing zeros, but never below the last '0' placeholder.
    while (fracao.size() > f.minFracao && fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);

    const int L = static_cast<int>(inteiro.size());
    QString saida = sinal ? QStringLiteral("-") : QString();
    auto poe_inteiro = [&](int de, int ate) {
        for (int pos = de; pos < ate; ++pos) {
            saida += inteiro[pos];
            const int aDireita = L - 1 - pos;
            // A separator follows each digit whose count of digits to its right is a nonzero
            // multiple of 3: 1234567 with milhar '.' gives "1.234.567".
            if (f.agrupa && !milhar.isNull() && aDireita > 0 && aDireita % 3 == 0)
                saida += milhar;
        }
    };
    bool inteiroPosto = false;
    for (const Item& it : f.itens) {
        switch (it.tipo) {
        case Item::Literal:
            saida += it.texto;
            break;
        case Item::Digito:
            if (it.inteiro) {
                const int daDireita = f.nInteiro - 1 - it.indice;
                // The leftmost integer placeholder takes every surplus digit: mask "00" with the
                // integer "12345" writes "1234" there and "5" at the second. Each other
                // placeholder writes the digit at its own distance from the right, or nothing when
                // the number is shorter.
                if (it.indice == 0 && L > f.nInteiro)
                    poe_inteiro(0, L - f.nInteiro + 1);
                else if (daDireita < L)
                    poe_inteiro(L - 1 - daDireita, L - daDireita);
                inteiroPosto = true;
            } else if (it.indice < fracao.size()) {
                saida += fracao[it.indice];
            }
            break;
        case Item::Ponto:
            // A mask with no integer placeholders, such as ".00", still writes the integer digits
            // before the point: 12.5 gives "12.50".
            if (!inteiroPosto && f.nInteiro == 0) {
                poe_inteiro(0, L);
                inteiroPosto = true;
            }
            // The decimal separator is left out when no fraction digit remains after trimming.
            if (!fracao.isEmpty())
                saida += decimal;
            break;
        }
    }
    return saida;
}

QString formata(const QString& mascara, double valor, QChar decimal, QChar milhar)
{
    if (!std::isfinite(valor))
        return nao_finito(valor);
    if (mascara.isEmpty())
        return geral(valor, decimal);
    const QStringList lista = secoes(mascara);
    int usada = 0;
    // A negative value uses the second section when it exists and is not empty; that section
    // supplies its own sign, as sinal only applies to section 0.
    if (valor < 0 && lista.size() >= 2 && !lista[1].isEmpty())
        usada = 1;
    Formato f = analisa(lista[usada]);
    Decimal15 d = arredonda_decimal15(valor, f.nFracao);
    // A value that rounds to zero under the chosen section switches to a non-empty third section,
    // formatted from an empty Decimal15.
    if (d.digitos.empty() && lista.size() >= 3 && !lista[2].isEmpty()) {
        usada = 2;
        f = analisa(lista[2]);
        d = Decimal15{};
    }
    // A negative value that rounds to nothing gets no minus: -0.001 with "0.00" prints "0.00".
    const bool sinal = usada == 0 && valor < 0 && !d.digitos.empty();
    return monta(f, d, sinal, decimal, milhar);
}

}  // namespace

QString Valor_Com_Ponto(double valor) { return geral(valor, QLatin1Char('.')); }

QString Valor_Com_Virgula(double valor) { return geral(valor, QLatin1Char(',')); }

double Texto_Para_Valor(const QString& texto)
{
    const auto falha = [&] {
        return EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    };
    const QString s = texto.trimmed();
    std::string ascii;
    // Copies the accepted characters to ASCII while validating: optional sign, digits, an optional
    // '.' or ',' written as '.', more digits, then an optional exponent. "1,5e3" becomes "1.5e3",
    // which gives 1500.
    qsizetype i = 0;
    auto digitos = [&] {
        const qsizetype inicio = i;
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            ascii += static_cast<char>(s[i++].unicode());
        return i - inicio;
    };
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ascii += static_cast<char>(s[i++].unicode());
    qsizetype mantissa = digitos();
    if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        ascii += '.';
        ++i;
        mantissa += digitos();
    }
    // At least one mantissa digit is needed on either side of the point: ".5" and "5." pass, while
    // "." and an empty text fail.
    if (mantissa == 0)
        throw falha();
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            ascii += static_cast<char>(s[i++].unicode());
        if (digitos() == 0)
            throw falha();
    }
    if (i != s.size())
        throw falha();
    // std::from_chars does not accept a leading '+', so it is dropped; a leading '-' is kept.
    if (ascii[0] == '+')
        ascii.erase(0, 1);
    double v = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // Text that parses only partly, or to a value out of double's range, is rejected here as well.
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size() || !std::isfinite(v))
        throw falha();
    return v;
}

QString Formata_Numero(const QString& mascara, double valor)
{
    // Comma as the decimal separator and '.' for thousands.
    return formata(mascara, valor, QLatin1Char(','), QLatin1Char('.'));
}

QString Formata_Numero_Ponto(const QString& mascara, double valor)
{
    // A null group separator means a ',' in the mask produces no grouping.
    return formata(mascara, valor, QLatin1Char('.'), QChar());
}
