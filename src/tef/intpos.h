#pragma once
// The INTPOS file format spoken with the card managers: one field a line,
// "ccc-iii = value" (three-digit code, three-digit index), the last line
// "999-999 = 0", CR LF endings, Windows-1252 text.
//
// Reading is strict and never guesses: a line too short for its value gives
// an empty value, and a field that must be a number but is not counts as
// "no number" (identifier: not ours; status: refused; counts and amounts: 0).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One line of a response: the in-memory table tblTEF.
struct CampoIntpos {
    QString codigo;      // characters 1-3
    QString campo2;      // characters 5-7 (the index)
    QString Dados_linha; // from character 11, cut to 80 (field "825" kept whole)
};
using RespostaIntpos = QList<CampoIntpos>;

// "ccc-iii = valor".
QString Linha_Intpos(int codigo, int indice, const QString& valor);

// The request file: the lines given, then "999-999 = 0", each ended by CR LF.
QByteArray Texto_Intpos(const QStringList& linhas);

// Reads a response or status file; CR LF or LF endings, blank lines skipped.
RespostaIntpos Le_Intpos(const QByteArray& dados);

// The value of the first line of that code (and index); empty when absent.
QString Valor_Intpos(const RespostaIntpos& resposta, const QString& codigo);
QString Valor_Intpos(const RespostaIntpos& resposta, const QString& codigo, const QString& indice);

// A field made of digits only (blanks around allowed); nullopt otherwise.
std::optional<qint64> Numero_Intpos(const QString& valor);
// The same with 0 for anything that is not a number.
qint64 Numero_Intpos_Ou_Zero(const QString& valor);

// True when the response's "001" is the identifier sent, compared as numbers;
// a missing or non-numeric identifier is never ours.
bool Identificador_Confere(const RespostaIntpos& resposta, const QString& identificador);

// Status "009" is the number 0. Empty or not a number: refused.
bool Transacao_Aprovada(const RespostaIntpos& resposta);

// "028": number of receipt lines (0 when absent or not a number).
int Linhas_Do_Comprovante(const RespostaIntpos& resposta);

// The "029" values in index order, each without its first and last
// character (the quotes).
QStringList Comprovante_Intpos(const RespostaIntpos& resposta);
// The same for the lines whose index lies in [primeira, ultima] (a receipt
// split into the customer's and the establishment's copies).
QStringList Comprovante_Intpos(const RespostaIntpos& resposta, qint64 primeira, qint64 ultima);

// The manager wrote the whole file: its "999" line is there.
bool Resposta_Completa(const RespostaIntpos& resposta);

// An amount as whole cents, digits only: 10.50 -> "1050", 25.30 -> "2530".
QString Valor_Centavos_Intpos(double valor);

// The card brand "601" as a number (0 when absent or not a number).
int Bandeira_Intpos(const RespostaIntpos& resposta);
