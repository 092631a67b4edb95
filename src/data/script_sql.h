#pragma once
// Runs a DDL/DML script: statements end with ";" (or the terminator set by
// "SET TERM x ;" for triggers and procedures); "--" and "/* */" comments and
// quoted texts are honoured. Each statement is committed (retaining) as it
// runs, so later statements see the tables the earlier ones created.
#include <QString>
#include <QStringList>

namespace fb { class Transacao; }

// The statements of a script, without their terminators.
QStringList Divide_Script(const QString& script);

// Runs every statement; throws ErroFirebird naming the failing statement.
void Executa_Script(fb::Transacao& transacao, const QString& script);
