#pragma once
// What every data module does with a statement: assemble its lines into a
// query, run it, and commit or roll back its transaction.
#include "data/consulta.h"

// The message shown when a commit fails and the work is rolled back.
extern const char* const MENSAGEM_COMMIT_FALHOU;

// Connects (when needed) and starts the transaction; false on any error, with
// the connection closed again. For the modules whose connect answers false.
bool Conecta_Banco(fb::Banco& banco, fb::Transacao& transacao) noexcept;

// Replaces the query's text with `linhas` and opens it; true when a row came back.
bool Abre_Select(fb::Consulta& q, const QStringList& linhas);

// Replaces the query's text with `linhas`, prepares and executes it (no commit).
void Executa_Comando(fb::Consulta& q, const QStringList& linhas);

// Claims one row: runs an "update … returning <a column never null in a
// claimable row>" on the query's no-wait transaction. True when the row was
// updated; false when another transaction holds it (lock or update conflict)
// or no row matched (the one row returned then holds nulls). Other errors throw.
bool Reserva_Linha(fb::Consulta& q, const QStringList& linhas);

// Commit-retaining of a module's transaction. On any error it rolls back
// (retaining), shows MENSAGEM_COMMIT_FALHOU and returns false: the work is
// gone, and the caller must treat the operation as not done.
[[nodiscard]] bool Commit_Retendo(fb::Transacao& t);

// Rollback-retaining that never throws (an error leaves nothing to undo).
void Rollback_Retendo(fb::Transacao& t) noexcept;

// «Select max(<field>) codigo from <table>» plus 1: 1 for an empty table.
qint64 Proximo_Numero(fb::Consulta& q, const QString& tabela, const QString& campo);

// Runs a "select gen_id(…) codigo …" and returns the number. A select that
// returns no row (an empty generator table) is an error, not 0.
qint64 Numero_Do_Gerador(fb::Consulta& q, const QStringList& linhas, const QString& gerador);
