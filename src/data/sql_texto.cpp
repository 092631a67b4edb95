/*
 * Turns values, integers and names into SQL text, throwing EConvertError or EDatabaseError for
 * text that does not fit.
 */
#include "data/sql_texto.h"

#include "base/erros.h"

#include <QRegularExpression>

QString Aspas(const QString& valor)
{
    QString r;
    r.reserve(valor.size() + 2);
    r += QLatin1Char('\'');
    for (const QChar c : valor) {
        r += c;
        // Doubling each apostrophe turns O'Hara into 'O''Hara'; an empty value gives ''.
        if (c == QLatin1Char('\''))
            r += c;
    }
    r += QLatin1Char('\'');
    return r;
}

QString Inteiro_Sql(qint64 valor) { return QString::number(valor); }

QString Inteiro_Zero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    // Non-negative results get the leading "0", so "25" gives "025" and "0" gives "00"; a negative
    // keeps its sign first.
    return n < 0 ? QString::number(n) : QLatin1Char('0') + QString::number(n);
}

bool Identificador_Valido(const QString& nome)
{
    // One letter or underscore plus up to 62 more characters, 63 in all. A name starting with a
    // digit, or holding a blank or a dot, fails.
    static const QRegularExpression padrao(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]{0,62}$"));
    return padrao.match(nome).hasMatch();
}

const QString& Exige_Identificador(const QString& nome)
{
    if (!Identificador_Valido(nome))
        throw EDatabaseError(QStringLiteral("Nome de tabela ou campo inválido: '%1'").arg(nome));
    return nome;
}

int Numero_De_Pares(const QStringList& pares)
{
    if (pares.size() % 2 != 0)
        throw EDatabaseError(QStringLiteral("Lista de campos e valores incompleta: %1 elementos (%2)")
                                 .arg(pares.size())
                                 .arg(pares.join(QLatin1Char(','))));
    return int(pares.size() / 2);
}
