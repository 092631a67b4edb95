#pragma once
// Building blocks of SQL text. Every value reaches a statement as a quoted
// literal with its apostrophes doubled, every integer that goes unquoted into
// a condition is a checked integer, and every table or field name that may
// come from outside is checked against a plain-identifier pattern.
#include <QString>
#include <QStringList>

// 'text' with each apostrophe doubled: x') or ('1'='1 stays one literal.
QString Aspas(const QString& valor);

// The decimal text of an integer, for conditions such as "pes_cod=" + Inteiro_Sql(n).
QString Inteiro_Sql(qint64 valor);

// An integer given as text, as the value of the "0"-prefix convention: empty
// gives "0", "25" gives "025", a negative "-5" gives "-5" (never "0-5").
// Throws EConvertError when the text is not an integer, so outside input
// never reaches an unquoted condition.
QString Inteiro_Zero(const QString& texto);

// Numbers go in with Valor_Com_Ponto and dates with Formata_Data("MM/DD/AAAA", …).

// True for a plain identifier: a letter or "_", then letters, digits, "_" or "$", at most 63.
bool Identificador_Valido(const QString& nome);
// Throws EDatabaseError naming the text when it is not a plain identifier.
const QString& Exige_Identificador(const QString& nome);

// A flat list field, value, field, value…: the number of pairs. An odd list is
// a caller's error and throws EDatabaseError.
int Numero_De_Pares(const QStringList& pares);
