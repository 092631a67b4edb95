#pragma once
// Fresh Firebird databases for tests, made from the DDL fixtures.
#include "data/firebird.h"
#include "support/impressao_qt.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary folder that the Firebird server (user firebird) may also write.
class PastaTeste {
public:
    PastaTeste();
    QString caminho(const QString& nome) const;

private:
    QTemporaryDir dir_;
};

// The text of a fixture file of tests/fixtures.
QString Texto_Fixture(const QString& nome);

// Creates the database `conexao` (a local path, or "127.0.0.1:/path") and runs
// the fixture scripts in it. Returns the connection string.
QString Cria_Banco_Fixture(const QString& conexao, const QStringList& fixtures);

// The first column of every row of a select, as text.
QStringList Primeira_Coluna(fb::Transacao& transacao, const QString& sql);

// Makes `tabela` refuse `operacao` ("INSERT", "DELETE", "UPDATE") with an
// exception while the table TRAVA_TESTE holds a row; a test empties
// TRAVA_TESTE to let the database take it again.
void Trava_Tabela_Teste(fb::Transacao& transacao, const QString& tabela, const QString& operacao);

// Creates an empty database (no forced writes: tests never need the sync).
void Cria_Banco_Vazio(const QString& conexao);

// A local database made by the whole upgrade, once per test program (its
// messages answered by a scripted dialog); tests work on a copy of it.
const QString& Banco_Local_Atualizado();

// "127.0.0.1" when the test script started or found a Firebird server
// (MERKAL_TESTE_SERVIDOR), else empty: tests that need it skip.
QString Servidor_Teste();

// The server drops the attachment (as when it restarts or the network fails):
// every later statement on it fails with a network error. Needs the server.
void Derruba_Anexo(fb::Banco& banco);
