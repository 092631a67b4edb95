// The update service's settings file and its MariaDB database (on the
// private server scripts/test starts; skipped without it).
#include "util/servico_atualizacao_mariadb.h"
#include "util/servico_atualizacao_web.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Returns only the permission bits (st_mode & 0777), for example 0600 for owner read/write, or -1
// when stat fails, so a missing file never matches an expected mode.
int Modo(const QString& caminho)
{
    struct stat info {};
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

}  // namespace

TEST(ServicoAtualizacaoWeb, SettingsFileIsWrittenWithDefaultsAndReadableOnlyByTheTill)
{
    QTemporaryDir pasta;
    // Path of the settings file inside the empty temporary folder.
    const QString arquivo = pasta.filePath(kArquivoServicoWeb);
    // Reading from a folder with no settings file yields defaults (port 3306, a non-empty host)
    // and leaves a file there with mode 0600.
    const ConfiguracaoServicoWeb padrao = Le_Configuracao_Servico_Web(pasta.path());
    EXPECT_EQ(padrao.porta, 3306);
    EXPECT_FALSE(padrao.host.isEmpty());
    EXPECT_EQ(Modo(arquivo), 0600);

    // A file others could read is closed to them; its values are used.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The password "s=;x" contains '=' and ';', so the read must keep everything after the first
    // '=' of the line.
    f.write("[Servico]\nHost=db.exemplo\nPorta=3307\nBanco=b\nUsuario=u\nSenha=s=;x\n");
    f.close();
    // Widened to 0644 before the second read. That read must set it back to 0600 and still use the
    // file's values.
    ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0644), 0);
    const ConfiguracaoServicoWeb lida = Le_Configuracao_Servico_Web(pasta.path());
    EXPECT_EQ(Modo(arquivo), 0600);
    EXPECT_EQ(lida.host, "db.exemplo");
    EXPECT_EQ(lida.porta, 3307);
    EXPECT_EQ(lida.usuario, "u");
    EXPECT_EQ(lida.senha, "s=;x");
}

// Reads the server from MERKAL_TESTE_MARIADB as host:port and builds the four tables the tests use
// in a database named after the process id. TearDown drops that database.
class ServicoMariaDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString servidor = qEnvironmentVariable("MERKAL_TESTE_MARIADB");
        if (servidor.isEmpty())
            GTEST_SKIP() << "no MariaDB test server (scripts/test starts one: scripts/mariadb-teste.sh)";
        config.host = servidor.section(':', 0, 0);
        config.porta = servidor.section(':', 1).toInt();
        config.banco = "merkal_atualizacao";
        config.usuario = qEnvironmentVariable("MERKAL_TESTE_MARIADB_USUARIO");
        config.senha = qEnvironmentVariable("MERKAL_TESTE_MARIADB_SENHA");
        config.arquivoCa = qEnvironmentVariable("MERKAL_TESTE_MARIADB_CA");
        // This first connection, to merkal_atualizacao, is used only to run the drop and create
        // statements for the per-process database.
        servico = std::make_unique<ServicoAtualizacaoMariaDb>(config);
        ASSERT_TRUE(servico->ConectBanco()) << servico->ultimoErro().toStdString();
        // A database of this test's own: tests run side by side.
        config.banco = QStringLiteral("merkal_teste_%1").arg(QCoreApplication::applicationPid());
        // The drop comes first so that a database left by an earlier run with the same pid does
        // not make the create fail.
        servico->Executa("drop database if exists " + config.banco);
        servico->Executa("create database " + config.banco);
        // Replacing the unique_ptr destroys the first service object. The new one is bound to the
        // per-process database named in config.banco.
        servico = std::make_unique<ServicoAtualizacaoMariaDb>(config);
        ASSERT_TRUE(servico->ConectBanco()) << servico->ultimoErro().toStdString();
        // Execution results are not checked here, so a table that failed to be created shows up
        // only in the test that uses it.
        for (const char* sql : {
                 "create table atualiza_nfe (Id int primary key, data_at date, descricao varchar(50), "
                 "memo_operacao text, memo_quem text, at_ativa int, versao_at varchar(10), release_at varchar(5))",
                 "create table cliente (Id int primary key, cnpjcpf varchar(20))",
                 "create table atualiza_nfe_cnpj (id_at int, at_ok varchar(50), log_ok_at int, "
                 "data_execucao datetime, cnpj varchar(20))",
                 "create table atendimento (idCliente int, contato varchar(60), dataAbertura date, horaAbertura time, "
                 "idTipo int, idForma int, solicitacao text, idStatus int, idTecnicoAbertura int, "
                 "idTecnicoConclusao int, dataConclusao date, horaConclusao time, dataCadastro date, "
                 "idUsuarioCadastro int)"})
            servico->Executa(sql);
    }

    void TearDown() override
    {
        // servico is null when SetUp skipped before creating it, and then nothing is dropped.
        if (servico)
            servico->Executa("drop database " + config.banco);
    }

    ConfiguracaoServicoWeb config;
    std::unique_ptr<ServicoAtualizacaoMariaDb> servico;
};

TEST_F(ServicoMariaDbTest, PublishedUpdatesAndTheShopsClient)
{
    // A memo with CRLF line breaks and 3000 'x' characters, passed as a "?" parameter, must come
    // back unchanged.
    const QString longo = "<script>\r\n<inicio>\r\n" + QString(3000, 'x') + "\r\n<fim>";
    servico->Executa("insert into atualiza_nfe values (2, '2024-03-05', 'b', ?, 'todos', 3, '2024.302', 'a')", {longo});
    servico->Executa("insert into atualiza_nfe values (1, '2024-01-02', 'a', 'm', 'todos', 3, '2024.300', 'z')");
    servico->Executa("insert into atualiza_nfe values (3, '2024-01-02', 'c', 'm', 'todos', 1, '2024.300', 'z')");
    servico->Executa("insert into cliente values (77, '11.222.333/0001-81')");

    // Only the rows with at_ativa 3 are expected: id 3 has 1 and is left out. Id 1 must come
    // before id 2, though the rows were inserted the other way round.
    const auto lista = servico->Atualizacoes_Publicadas();
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].id, 1);
    EXPECT_EQ(lista[1].id, 2);
    // The date column comes back as day/month/year text.
    EXPECT_EQ(lista[1].dataAt, "05/03/2024");
    EXPECT_EQ(lista[1].memoOperacao, longo);
    EXPECT_EQ(lista[1].versao, "2024.302");
    EXPECT_EQ(lista[1].release, "a");

    EXPECT_EQ(servico->Id_Cliente("11.222.333/0001-81"), "77");
    EXPECT_EQ(servico->Id_Cliente("99.999.999/9999-99"), "0");
    // A string with quotes that would match every row if spliced into the query text must still
    // give "0", as an unknown CNPJ does.
    EXPECT_EQ(servico->Id_Cliente("x' or '1'='1"), "0");
}

TEST_F(ServicoMariaDbTest, OutcomeAndSupportRecordKeepTheirTextsAsSent)
{
    // The single quote and backslash must be stored exactly as sent, not taken as SQL quoting or
    // escapes.
    const QString texto = "ERRO-SCRIPT (CAIXA'1\\) 2024.302";
    servico->Grava_Resultado(7, texto, "21", "2024-01-15 10:00:00", "11.222.333/0001-81");
    servico->Abre_Atendimento("77", "Atendimento de atualizacao automatica\r\n" + texto,
                              QDateTime(QDate(2024, 1, 15), QTime(10, 0, 5)));
    const auto log = servico->Executa("select id_at, at_ok, log_ok_at, data_execucao, cnpj from atualiza_nfe_cnpj");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], QStringList({"7", texto, "21", "2024-01-15 10:00:00", "11.222.333/0001-81"}));
    const auto atendimento = servico->Executa(
        "select idCliente, contato, dataAbertura, horaAbertura, idTipo, idForma, solicitacao, idStatus, "
        "idTecnicoAbertura, idTecnicoConclusao, dataConclusao, horaConclusao, dataCadastro, idUsuarioCadastro "
        "from atendimento");
    ASSERT_EQ(atendimento.size(), 1u);
    // Abre_Atendimento fills the other columns itself: a fixed contact text, the given date and
    // time in the opening, conclusion and registration columns, type 6, form 3, status 1, and 40
    // for the technician and user columns.
    EXPECT_EQ(atendimento[0],
              QStringList({"77", "Atualizacao Automatica - Merkal-PDV", "2024-01-15", "10:00:05", "6", "3",
                           "Atendimento de atualizacao automatica\r\n" + texto, "1", "40", "40", "2024-01-15",
                           "10:00:05", "2024-01-15", "40"}));
}

TEST_F(ServicoMariaDbTest, ServerWhoseCertificateIsNotTrustedIsNotUsed)
{
    ConfiguracaoServicoWeb outro = config;
    outro.arquivoCa.clear();  // the system's list does not hold the test server's certificate
    ServicoAtualizacaoMariaDb semConfianca(outro);
    // With no trusted CA the connection must fail, and its error text must not reveal the
    // password.
    EXPECT_FALSE(semConfianca.ConectBanco());
    EXPECT_FALSE(semConfianca.ultimoErro().isEmpty());
    EXPECT_FALSE(semConfianca.ultimoErro().contains(config.senha));
}
