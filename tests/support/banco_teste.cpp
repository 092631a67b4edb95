/*
 * Builds Firebird databases for tests: temporary folders the server can write, databases filled
 * from fixture scripts, and one fully upgraded model database per test program. It also provides a
 * trigger that makes a table refuse writes while TRAVA_TESTE holds a row, and a way to have the
 * server drop a connection. Banco_Local_Atualizado swaps in a scripted dialog service during the
 * upgrade and puts the previous one back afterwards.
 */
#include "support/banco_teste.h"
#include "data/dtm_pdv.h"
#include "data/atualizacao_pdv.h"
#include "base/dialogos.h"

#include "data/consulta.h"
#include "data/script_sql.h"

#include <QFile>
#include <stdexcept>

PastaTeste::PastaTeste()
{
    // QTemporaryDir deletes the folder when PastaTeste is destroyed, so every database made inside
    // it goes with it.
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // The server runs as user firebird and must create files here too.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                           QFileDevice::WriteGroup | QFileDevice::ExeGroup);
}

QString PastaTeste::caminho(const QString& nome) const { return dir_.filePath(nome); }

QString Texto_Fixture(const QString& nome)
{
    QFile f(QStringLiteral(MERKAL_FIXTURES_DIR "/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + nome.toStdString());
    return QString::fromUtf8(f.readAll());
}

QString Cria_Banco_Fixture(const QString& conexao, const QStringList& fixtures)
{
    fb::Banco banco;
    banco.setNome(conexao);
    // A page size of 8192 with forced writes off.
    banco.cria(8192, false);
    {
        fb::Transacao t(banco);
        // All fixture scripts run in one transaction, committed once at the end.
        for (const QString& f : fixtures)
            Executa_Script(t, Texto_Fixture(f));
        t.commit();
    }
    // The database is disconnected before returning, so the caller opens it through its own
    // connection.
    banco.desconecta();
    return conexao;
}

QString Servidor_Teste() { return qEnvironmentVariable("MERKAL_TESTE_SERVIDOR"); }

QStringList Primeira_Coluna(fb::Transacao& transacao, const QString& sql)
{
    fb::Consulta q(transacao);
    q.SQL = {sql};
    QStringList r;
    // One string per row from column 0. A select with no rows gives an empty list.
    for (q.abre(); !q.eof(); q.proximo())
        r << q.campo(0).asString();
    return r;
}

void Cria_Banco_Vazio(const QString& conexao)
{
    fb::Banco banco;
    banco.setNome(conexao);
    banco.cria(8192, false);
    banco.desconecta();
}

const QString& Banco_Local_Atualizado()
{
    // Both statics are built on the first call only. If the lambda throws, C++ leaves caminho
    // uninitialised, and the next call tries the upgrade again.
    static PastaTeste pasta;
    static const QString caminho = [] {
        // The caller's dialog service comes back afterwards (a fixture may have installed one).
        ServicoDialogos* anterior = &Dialogos();
        DialogosRoteirizados dialogos;
        Instala_Dialogos(&dialogos);
        const QString c = pasta.caminho("modelo.kzt");
        Cria_Banco_Vazio(c);
        bool ok = false;
        {
            // The scope closes TdtmPDV before the dialogs are restored and the path is handed out.
            TdtmPDV pdv(c);
            ok = Executa_Passos_PDV(pdv).sucesso();
        }
        // The previous dialog service is restored before the failure check, so a failed upgrade
        // does not leave the scripted dialogs installed.
        Instala_Dialogos(anterior);
        if (!ok)
            throw std::runtime_error("upgrade of the model database failed");
        return c;
    }();
    return caminho;
}

void Trava_Tabela_Teste(fb::Transacao& transacao, const QString& tabela, const QString& operacao)
{
    // SET TERM lets the trigger body contain ";". The %1 and %2 placeholders take the table and
    // the operation. The trigger fires while TRAVA_TESTE has a row.
    Executa_Script(transacao, QStringLiteral(R"(
        CREATE TABLE TRAVA_TESTE (X INTEGER);
        INSERT INTO TRAVA_TESTE VALUES (1);
        CREATE EXCEPTION E_TRAVA_TESTE 'gravacao recusada';
        SET TERM ^ ;
        CREATE TRIGGER T_TRAVA_TESTE FOR %1 BEFORE %2 AS
        BEGIN IF (EXISTS (SELECT 1 FROM TRAVA_TESTE)) THEN EXCEPTION E_TRAVA_TESTE; END^
        SET TERM ; ^
    )").arg(tabela, operacao));
}

void Derruba_Anexo(fb::Banco& banco)
{
    // Reads this attachment's id in a short transaction of its own. A second connection then
    // deletes that row from mon$attachments, which makes the Firebird server end the attachment.
    fb::Transacao propria(banco);
    const QString id = Primeira_Coluna(propria, "select current_connection from rdb$database").value(0);
    propria.rollback();
    fb::Banco outro;
    outro.setNome(banco.nome());
    fb::Transacao t(outro);
    Executa_Script(t, "delete from mon$attachments where mon$attachment_id=" + id);
}
