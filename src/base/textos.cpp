/*
 * Cuts, pads, compares and filters texts without changing their input. A width or count of zero or
 * less gives an empty string. Case-insensitive checks upper-case both sides with QString::toUpper.
 */
#include "base/textos.h"

#include <cstdlib>

QString Zeros_A_Esquerda(qint64 numero, int largura)
{
    if (largura <= 0)
        return QString();
    // E.g. 42 with width 5: "00000" + "42" = "0000042", and its last 5 characters give "00042".
    return (QString(largura, QLatin1Char('0')) + QString::number(numero)).right(largura);
}

QString Espacos(int quantidade)
{
    return quantidade > 0 ? QString(quantidade, QLatin1Char(' ')) : QString();
}

QString Repete(const QString& texto, int vezes)
{
    return vezes > 0 ? texto.repeated(vezes) : QString();
}

QString Alinha(const QString& texto, int largura, bool esquerda)
{
    if (largura <= 0)
        return QString();
    if (esquerda)
        return (texto + Espacos(largura)).left(largura);
    // E.g. "ab" with width 4: "    ab" cut to its last 4 gives "  ab"; a text longer than the
    // width loses its first characters.
    return (Espacos(largura) + texto).right(largura);
}

QString Centraliza(int primeira, int ultima, const QString& texto)
{
    const qsizetype tamanho = texto.size();
    // The span is computed in qsizetype so that ultima - primeira + 1 does not overflow int.
    if (tamanho > static_cast<qsizetype>(ultima) - primeira + 1)
        return texto;
    // Receipt example with 1 and 58 and a 10-character text: (57 / 2) = 28, plus 1, minus 10 / 2 =
    // 5, gives 24 blanks. llabs turns a negative count into a positive one.
    const qint64 brancos = std::llabs(static_cast<qint64>((ultima - primeira) / 2) + primeira - tamanho / 2);
    return Espacos(static_cast<int>(brancos)) + texto;
}

QString Antes_De(const QString& texto, QChar c)
{
    const qsizetype i = texto.indexOf(c);
    return i < 0 ? texto : texto.left(i);
}

QString Depois_De(const QString& texto, QChar c)
{
    const qsizetype i = texto.indexOf(c);
    return i < 0 ? QString() : texto.mid(i + 1);
}

QString Parte(const QString& texto, QChar c, const QString& qual)
{
    const QString q = qual.toLower();
    if (q == QLatin1String("inicio"))
        return Antes_De(texto, c);
    if (q == QLatin1String("resto"))
        return Depois_De(texto, c);
    return QString();
}

QString Troca_Caractere(const QString& texto, QChar c, const QString& troca)
{
    QString s = texto;
    return s.replace(c, troca);
}

QString Troca_Texto(const QString& texto, const QString& procurado, const QString& troca)
{
    // The result is upper-cased even when nothing is replaced, but troca goes in as given, so it
    // may bring lower-case letters.
    QString s = texto.toUpper();
    if (procurado.isEmpty())
        return s;
    return s.replace(procurado.toUpper(), troca, Qt::CaseSensitive);
}

QString Remove_Caractere(const QString& texto, QChar c)
{
    QString s = texto;
    return s.remove(c);
}

QString Inverte(const QString& texto)
{
    QString s;
    s.reserve(texto.size());
    for (qsizetype i = texto.size() - 1; i >= 0; --i)
        s += texto[i];
    return s;
}

bool Contem(const QString& procurado, const QString& texto)
{
    return texto.toUpper().contains(procurado.toUpper());
}

bool Na_Lista(const QStringList& lista, const QString& texto)
{
    const QString t = texto.toUpper();
    for (const QString& e : lista) {
        const QString u = e.toUpper();
        // An element "ALL" matches any text, the empty text included.
        if (u == t || u == QLatin1String("ALL"))
            return true;
    }
    return false;
}

QString Apenas_Digitos(const QString& texto)
{
    QString s;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            s += c;
    return s;
}

QString Apenas_Digitos_Ponto(const QString& texto)
{
    QString s;
    for (QChar c : texto)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            s += c;
    return s;
}

QString Filtra_Texto(const QString& texto)
{
    // acentuadas and simples are both 38 characters long and pair by position.
    static const QString sinais = QStringLiteral(" \"'@%$,.-_!#&*(){}[]<>;:?|~^+=/");
    static const QString acentuadas = QStringLiteral("ÁÀÂÃáàâãÉÊÈéêèÍÎÌíîìÓÒÔÕóòôõÚÙÛúùûÇçªº");
    static const QString simples    = QStringLiteral("AAAAAAAAEEEEEEIIIIIIOOOOOOOOUUUUUUCCoo");
    QString s;
    s.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || sinais.contains(c)) {
            s += c;
        } else if (const qsizetype i = acentuadas.indexOf(c); i >= 0) {
            // The position in acentuadas picks the letter in simples, e.g. 'ç' gives 'C' and 'º'
            // gives 'o'.
            s += simples[i];
        }
    }
    return s;
}

QString Barra_Final(const QString& caminho)
{
    if (caminho.endsWith(QLatin1Char('\\')) || caminho.endsWith(QLatin1Char('/')))
        return caminho;
    // A path with both kinds of separator, or with none, gets '\'.
    const bool barraNormal = caminho.contains(QLatin1Char('/')) && !caminho.contains(QLatin1Char('\\'));
    return caminho + (barraNormal ? QLatin1Char('/') : QLatin1Char('\\'));
}

QString Sim_Nao(bool valor) { return valor ? QStringLiteral("SIM") : QStringLiteral("NAO"); }

bool E_Sim(const QString& texto) { return texto.toUpper() == QLatin1String("SIM"); }
