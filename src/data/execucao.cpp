/*
 * Shared helpers that run statement text on a query or transaction: connect, open a select, run a
 * command, reserve a row, commit or roll back retaining, and read generator or next numbers. Each
 * reuses the query it is given and closes it before new SQL is assigned.
 */
#include "data/execucao.h"

#include "base/dialogos.h"
#include "data/sql_texto.h"

const char* const MENSAGEM_COMMIT_FALHOU = "Transação não efetuada, será revertida, favor tentar novamente.";

bool Conecta_Banco(fb::Banco& banco, fb::Transacao& transacao) noexcept
{
    try {
        // A failure in connecting or starting the transaction disconnects, so a connection without
        // a transaction is not left behind; the error is swallowed.
        banco.conecta();
        transacao.inicia();
        return true;
    } catch (const std::exception&) {
        banco.desconecta();
        return false;
    }
}

bool Abre_Select(fb::Consulta& q, const QStringList& linhas)
{
    // True means at least one row; errors from opening reach the caller.
    q.fecha();
    q.SQL = linhas;
    q.abre();
    return !q.vazia();
}

bool Reserva_Linha(fb::Consulta& q, const QStringList& linhas)
{
    q.fecha();
    q.SQL = linhas;
    try {
        q.abre();
    } catch (const fb::ErroFirebird& e) {
        // A lock conflict means another transaction holds the row, so it gives false rather than
        // an error; other Firebird errors are rethrown.
        if (e.conflitoDeBloqueio())
            return false;
        throw;
    }
    // Reserved only when a row came back with a non-null first field; the query is closed before
    // returning.
    const bool reservou = !q.eof() && !q.campo(0).isNull();
    q.fecha();
    return reservou;
}

void Executa_Comando(fb::Consulta& q, const QStringList& linhas)
{
    q.fecha();
    q.SQL = linhas;
    q.executa();
}

bool Commit_Retendo(fb::Transacao& t)
{
    try {
        t.commitRetaining();
        return true;
    } catch (const std::exception&) {
        // A failed commit is rolled back retaining, then the operator is told, and the caller gets
        // false.
        Rollback_Retendo(t);
        Dialogos().Confirma(QString::fromUtf8(MENSAGEM_COMMIT_FALHOU), QString(), 3);
        return false;
    }
}

void Rollback_Retendo(fb::Transacao& t) noexcept
{
    try {
        t.rollbackRetaining();
    } catch (const std::exception&) {
        // A transaction that cannot roll back is ended so the next statement starts clean.
        t.rollback();
    }
}

qint64 Numero_Do_Gerador(fb::Consulta& q, const QStringList& linhas, const QString& gerador)
{
    if (!Abre_Select(q, linhas)) {
        q.fecha();
        throw EDatabaseError(
            QStringLiteral("Gerador %1 sem número: a tabela \"gerador\" está vazia").arg(gerador));
    }
    const qint64 n = q.campo(0).asInteger();
    q.fecha();
    return n;
}

qint64 Proximo_Numero(fb::Consulta& q, const QString& tabela, const QString& campo)
{
    Abre_Select(q, {QStringLiteral("Select max(%1) codigo from %2")
                        .arg(Exige_Identificador(campo), Exige_Identificador(tabela))});
    // The select's result is not checked; the first column plus one is returned, so max 41 gives
    // 42.
    const qint64 n = q.campo(0).asInteger() + 1;
    q.fecha();
    return n;
}
