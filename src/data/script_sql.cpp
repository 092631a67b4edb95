/*
 * Divide_Script turns a script into statements by reading it character by character and tracking
 * the current terminator. Executa_Script then runs those statements one at a time on the caller's
 * transaction.
 */
#include "data/script_sql.h"

#include "data/consulta.h"

QStringList Divide_Script(const QString& script)
{
    QStringList comandos;
    // The terminator starts as ";" and changes only through SET TERM.
    QString terminador = QStringLiteral(";");
    QString atual;
    const qsizetype n = script.size();
    // fecha ends the current statement: it trims the text, drops it if empty, and either consumes
    // a SET TERM or appends the statement.
    auto fecha = [&]() {
        const QString c = atual.trimmed();
        atual.clear();
        if (c.isEmpty())
            return;
        // "SET TERM ^ ;" changes the terminator; it is not sent to the server.
        const QStringList partes = c.simplified().split(QLatin1Char(' '));
        if (partes.size() >= 3 && partes[0].compare(QLatin1String("SET"), Qt::CaseInsensitive) == 0 &&
            partes[1].compare(QLatin1String("TERM"), Qt::CaseInsensitive) == 0) {
            // With ";" as terminator, "SET TERM ^ ;" closes as "SET TERM ^", so the terminator
            // becomes "^". A later "SET TERM ; ^" closes at "^" and restores ";".
            terminador = partes[2];
            return;
        }
        comandos << c;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        // Quoted text is copied whole, so a terminator inside quotes never splits a statement.
        // With no closing quote, the rest of the script is taken.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype fim = script.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? n : fim + 1;
            atual += script.mid(i, ate - i);
            i = ate;
        } else if (script.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fim = script.indexOf(QLatin1Char('\n'), i);
            // The comment is dropped but its newline is kept, so it still separates the words on
            // either side.
            i = fim < 0 ? n : fim;
        } else if (script.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = script.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (script.mid(i, terminador.size()) == terminador) {
            fecha();
            i += terminador.size();
        } else {
            atual += c;
            ++i;
        }
    }
    // Text after the last terminator still becomes a statement.
    fecha();
    return comandos;
}

void Executa_Script(fb::Transacao& transacao, const QString& script)
{
    fb::Consulta q(transacao);
    for (const QString& comando : Divide_Script(script)) {
        // Every statement is committed anyway; a COMMIT run as a statement
        // would end the transaction behind the module's back.
        const QString simples = comando.simplified().toUpper();
        if (simples == QLatin1String("COMMIT") || simples == QLatin1String("COMMIT WORK")) {
            transacao.commitRetaining();
            continue;
        }
        q.SQL = comando.split(QLatin1Char('\n'));
        try {
            q.executa();
            transacao.commitRetaining();
        } catch (const fb::ErroFirebird& e) {
            // Earlier statements stay committed; only the failing one is rolled back. The error
            // keeps its codes and gains the statement text.
            transacao.rollbackRetaining();
            throw fb::ErroFirebird(e.mensagem() + QStringLiteral("\nComando: ") + comando, e.codigos());
        }
    }
}
