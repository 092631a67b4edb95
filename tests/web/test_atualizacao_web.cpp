// The web update cycle on a local database made by the schema upgrade, with
// the update service in memory and the files on a loopback HTTPS server.
#include "base/dialogos.h"
#include "base/relogio.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "support/servidor_https_teste.h"
#include "support/banco_teste.h"
#include "util/atualizacao_web.h"
#include "util/servico_atualizacao_web.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// This shop's CNPJ as passed to the cycle, without punctuation; the service sees it formatted as
// 11.222.333/0001-81, as Id_Cliente and the recorded results show.
const QString kCnpj = "11222333000181";

// One result the cycle sends back, field for field as Grava_Resultado receives it.
struct Resultado {
    qint64 id;
    QString texto, codigo, dataHora, cnpj;
};

// Keeps the update service in memory: it publishes the jobs a test sets, knows one client, and
// records every result and service ticket the cycle writes.
class ServicoMemoria : public ServicoAtualizacaoWeb {
public:
    // Counts connection attempts and answers with disponivel, so a test can check that no
    // connection was tried or make the service unreachable.
    bool ConectBanco() override
    {
        ++conexoes;
        return disponivel;
    }
    void DisConectBanco() override {}
    std::vector<AtualizacaoPublicada> Atualizacoes_Publicadas() override { return publicadas; }
    // Only the formatted CNPJ of this shop is a known client, with id "77"; any other gets "0".
    QString Id_Cliente(const QString& cnpj) override { return cnpj == "11.222.333/0001-81" ? "77" : "0"; }
    void Grava_Resultado(qint64 id, const QString& texto, const QString& codigo, const QString& dataHora,
                         const QString& cnpj) override
    {
        resultados.push_back({id, texto, codigo, dataHora, cnpj});
    }
    // Recorded as client id, a bar and the request text; the date is not kept.
    void Abre_Atendimento(const QString& idCliente, const QString& solicitacao, const QDateTime&) override
    {
        atendimentos << idCliente + "|" + solicitacao;
    }
    // Result codes in the order they were written, which the tests compare as whole sequences.
    QStringList codigos() const
    {
        QStringList c;
        for (const Resultado& r : resultados)
            c << r.codigo;
        return c;
    }

    bool disponivel = true;
    int conexoes = 0;
    std::vector<AtualizacaoPublicada> publicadas;
    std::vector<Resultado> resultados;
    QStringList atendimentos;
};

// Gives an empty array when the file cannot be opened, so a missing file never equals published
// content.
QByteArray Conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT only leaves this helper, not the calling test.
void Grava(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Each test starts from a copy of the upgraded local database, an empty program folder named by
// MERKAL_PDV_HOME, recorded dialogs and a fake clock; teste_web is where published scripts write,
// so their effects can be read back.
class AtualizacaoWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loopback server must be listening before any test publishes files on it.
        ASSERT_TRUE(servidor.pronto());
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        programa = pasta.caminho("programa") + "/";
        QDir().mkpath(programa);
        qputenv("MERKAL_PDV_HOME", programa.toUtf8());
        Instala_Dialogos(&dialogos);
        instalaRelogio(&relogioFalso);
        // The fake clock also acts as the waiter, so nothing in the cycle sleeps for real; the
        // logged times show it stands at 15/01/2024 10:00 unless adjusted.
        instalaEsperador(&relogioFalso);
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        Executa_Script(pdv->ibtPDV, "create table teste_web (n integer);");
    }
    // Undoes SetUp in reverse order, closing the database first.
    void TearDown() override
    {
        pdv.reset();
        instalaEsperador(nullptr);
        instalaRelogio(nullptr);
        Instala_Dialogos(nullptr);
        qunsetenv("MERKAL_PDV_HOME");
    }

    void ciclo(bool programaDoPacote = false)
    {
        // A new form per cycle, so the only state carried between cycles is what the database and
        // the program folder hold; the callbacks below record the log, schema upgrades and
        // requested swaps instead of acting.
        TfrmAtualizacaoWeb web(*pdv, servico);
        web.programaDoPacote = programaDoPacote;
        web.versao = "2024.302";
        web.nomeComputador = "CAIXA1";
        web.pastaPrograma = programa;
        // The loopback server's certificate is the CA, so the HTTPS downloads verify against it.
        web.opcoesDownload.arquivoCa = servidor.certificado();
        web.memoLog = [this](const QString& linha) { memo << linha; };
        web.atualizaBanco = [this] { ++atualizacoesBanco; };
        web.programaTroca = MERKAL_TROCA_PROGRAMA;
        web.programa = programa + "merkal-pdv";
        // The helper and its arguments are only recorded; one test runs the helper itself.
        web.iniciaTroca = [this](const QString& ajudante, const QStringList& argumentos) {
            trocas.push_back({ajudante, argumentos});
        };
        web.Procura_atualizacao_do_emissor(kCnpj);
    }

    void publica(qint64 id, const QString& memo, const QString& quem = "todos")
    {
        servico.publicadas.push_back({id, "15/01/2024", "teste", memo, quem, 3, "2024.302", "a"});
    }
    // The campo_ref of a stored job; id 2 gives "(id=2)Versao=2024.302/a".
    static QString referencia(qint64 id) { return QStringLiteral("(id=%1)Versao=2024.302/a").arg(id); }

    QStringList coluna(const QString& select) { return Primeira_Coluna(pdv->ibtPDV, select); }
    // The state of a stored job: campo_valor of its 01/01/1900 row, matched by id in
    // campo_integer; empty when the job was never stored.
    QString situacao(qint64 id)
    {
        return coluna(QStringLiteral("select campo_valor from config_geral where campo_date='01/01/1900' and "
                                     "campo_integer=%1")
                          .arg(id))
            .join("|");
    }
    QStringList numeros() { return coluna("select n from teste_web order by n"); }

    // A download order: ordem("a.txt", "raiz", "a.txt") gives "url=" plus the server's URL for
    // a.txt, then "^destino=raiz=a.txt", with "^sha256=" and the hex appended only when a digest
    // is given.
    QString ordem(const QString& url, const QString& pasta, const QString& arquivo, const QString& sha = {})
    {
        return "url=" + servidor.url(url) + "^destino=" + pasta + "=" + arquivo + (sha.isEmpty() ? "" : "^sha256=" + sha);
    }
    // A job block: the tag, then the lines between <inicio> and <fim>, all separated by CRLF.
    static QString bloco(const QString& tag, const QStringList& linhas)
    {
        return tag + "\r\n<inicio>\r\n" + linhas.join("\r\n") + "\r\n<fim>\r\n";
    }

    PastaTeste pasta;
    QString programa;
    ServidorHttpsTeste servidor;
    ServicoMemoria servico;
    DialogosRoteirizados dialogos;
    RelogioFalso relogioFalso;
    std::unique_ptr<TdtmPDV> pdv;
    QStringList memo;
    int atualizacoesBanco = 0;
    std::vector<std::pair<QString, QStringList>> trocas;
};

}  // namespace

// Each moment differs from the default in day, month or hour and falls outside the update window,
// so the service is not even contacted.
TEST_F(AtualizacaoWebTest, OutsideTheTimeWindowNothingHappens)
{
    publica(1, bloco("<script>", {"insert into teste_web values (1)"}));
    for (const QDateTime& quando : {QDateTime(QDate(2024, 1, 13), QTime(10, 0)), QDateTime(QDate(2024, 9, 20), QTime(10, 0)),
                                   QDateTime(QDate(2024, 1, 15), QTime(12, 0))}) {
        relogioFalso.ajusta(quando);
        ciclo();
    }
    EXPECT_EQ(servico.conexoes, 0);
    EXPECT_TRUE(memo.isEmpty());
    EXPECT_TRUE(numeros().isEmpty());
}

TEST_F(AtualizacaoWebTest, UpdatesStoredOnlyForThisShopAndOnce)
{
    publica(1, bloco("<script>", {"insert into teste_web values (1)"}), "99.999.999/0001-91");
    publica(2, bloco("<script>", {"insert into teste_web values (2)"}), "TODOS");
    publica(3, bloco("<script>", {"insert into teste_web values (3)"}), "99.999.999/0001-91\r\n11.222.333/0001-81");
    ciclo();
    ciclo();
    EXPECT_EQ(coluna("select campo_ref from config_geral where campo_date='01/01/1900' order by campo_integer"),
              QStringList({referencia(2), referencia(3)}));
    EXPECT_EQ(numeros(), QStringList({"2", "3"}));
    EXPECT_TRUE(memo.contains("10:00:00 - Add Config_geral = " + referencia(2)));
    // Exactly two stores over both cycles.
    EXPECT_EQ(memo.filter("- Add Config_geral").size(), 2);
}

// The two lines of the first block form one statement; each block reports code 11, writes its
// state to the stored job and opens one ticket for client 77.
TEST_F(AtualizacaoWebTest, EachScriptBlockRunsAndIsReported)
{
    publica(4, bloco("<script>", {"insert into teste_web", "values (1)"}) +
                   bloco("<script>", {"insert into teste_web values (2)"}));
    ciclo();
    EXPECT_EQ(numeros(), QStringList({"1", "2"}));
    EXPECT_EQ(servico.codigos(), QStringList({"11", "11"}));
    EXPECT_EQ(servico.resultados[0].texto, "EXECUTOU-OK-SCRIPT (CAIXA1) 2024.302");
    EXPECT_EQ(servico.resultados[0].dataHora, "2024-01-15 10:00:00");
    EXPECT_EQ(servico.resultados[0].cnpj, "11.222.333/0001-81");
    EXPECT_EQ(situacao(4), "EXECUTOU-OK-SCRIPT (CAIXA1) 2024.302");
    ASSERT_EQ(servico.atendimentos.size(), 2);
    EXPECT_TRUE(servico.atendimentos[0].startsWith(
        "77|Atendimento de atualizacao automatica\r\nEXECUTOU-OK-SCRIPT (CAIXA1) 2024.302\r\n"));
    EXPECT_TRUE(servico.atendimentos[0].endsWith("\r\n15/01/2024 10:00:00"));
    EXPECT_TRUE(memo.contains("10:00:00 - ok At 4"));
}

// The first statement fails, so the second block never runs; the job ends with code 21 once, is
// not retried by the second cycle, and opens no ticket.
TEST_F(AtualizacaoWebTest, FailingScriptEndsTheJobWithItsError)
{
    publica(5, bloco("<script>", {"insert into tabela_que_nao_existe values (1)"}) +
                   bloco("<script>", {"insert into teste_web values (2)"}));
    ciclo();
    ciclo();
    EXPECT_TRUE(numeros().isEmpty());
    EXPECT_EQ(servico.codigos(), QStringList({"21"}));
    EXPECT_EQ(situacao(5), "ERRO-SCRIPT (CAIXA1) 2024.302");
    EXPECT_TRUE(servico.atendimentos.isEmpty());
}

// The script block succeeds but the program is not yet on the server, so each cycle reports 22 and
// the job stays PENDENTE; the script is not run again on the second cycle.
TEST_F(AtualizacaoWebTest, HalfFailedJobStaysPendingAndItsScriptRunsOnce)
{
    QByteArray novo = "#!/bin/sh\necho novo\n";
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(novo, QCryptographicHash::Sha256).toHex());
    publica(6, bloco("<script>", {"insert into teste_web values (1)"}) +
                   bloco("<copiaexe>", {ordem("merkal-pdv", "pdv", "merkal-pdv", sha)}));
    ciclo();
    ciclo();
    EXPECT_EQ(numeros(), QStringList({"1"}));
    EXPECT_EQ(situacao(6), "PENDENTE");
    EXPECT_EQ(servico.codigos(), QStringList({"11", "22", "22"}));
    EXPECT_TRUE(trocas.empty());

    servidor.publica("merkal-pdv", novo);
    // Answers yes to the swap question shown before the helper is started.
    dialogos.responde(true);
    ciclo();
    EXPECT_EQ(numeros(), QStringList({"1"}));
    EXPECT_EQ(servico.codigos(), QStringList({"11", "22", "22", "12"}));
    EXPECT_EQ(situacao(6), "COPIOU-OK-EXE (CAIXA1) 2024.302");
    ASSERT_EQ(trocas.size(), 1u);
    EXPECT_EQ(trocas[0].first, MERKAL_TROCA_PROGRAMA);
    const QStringList& args = trocas[0].second;
    // --pid and its value, then --copia with the backup folder named after the clock's time, and
    // --reinicia with three paths, as checked below.
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0], "--pid");
    EXPECT_EQ(args.mid(2), QStringList({"--copia", programa + "exe_anterior/-20240115_1000", "--reinicia",
                                        programa + "merkal-pdv", programa + "download/pdv/merkal-pdv",
                                        programa + "merkal-pdv"}));
    EXPECT_EQ(Conteudo(programa + "download/pdv/merkal-pdv"), novo);
}

TEST_F(AtualizacaoWebTest, ProgramWhoseDigestDoesNotMatchIsNeverInstalled)
{
    servidor.publica("merkal-pdv", "#!/bin/sh\necho adulterado\n");
    // The digest given is 64 zeros, which the served file does not match.
    publica(7, bloco("<copiaexe>", {ordem("merkal-pdv", "raiz", "merkal-pdv", QString(64, '0'))}));
    // Runs two cycles beyond the limit to show that attempts stop there.
    for (int i = 0; i < kMaximoTentativas + 2; ++i) {
        dialogos.responde(true);
        ciclo();
    }
    EXPECT_TRUE(trocas.empty());
    EXPECT_FALSE(QFile::exists(programa + "merkal-pdv"));
    EXPECT_FALSE(QFile::exists(programa + "download/raiz/merkal-pdv"));
    // No 02/02/1900 row: a swap was never set pending.
    EXPECT_TRUE(coluna("select campo_ref from config_geral where campo_date='02/02/1900'").isEmpty());
    // Tried a few times, then the job ends with the failure.
    EXPECT_EQ(servidor.pedidos().size(), kMaximoTentativas);
    EXPECT_EQ(servico.codigos(), QStringList(kMaximoTentativas, "23"));
    EXPECT_EQ(situacao(7), "ERRO-VERIFICACAO-SHA256 (CAIXA1) 2024.302");
}

// When programaDoPacote is set, the exe block is refused before any download, so no request
// reaches the server.
TEST_F(AtualizacaoWebTest, APackagedProgramIsNeverSwappedByTheWebUpdate)
{
    const QByteArray novo = "#!/bin/sh\necho novo\n";
    servidor.publica("merkal-pdv", novo);
    publica(6, bloco("<copiaexe>", {ordem("merkal-pdv", "raiz", "merkal-pdv", QString::fromLatin1(QCryptographicHash::hash(novo, QCryptographicHash::Sha256).toHex()))}));
    dialogos.responde(true);
    ciclo(true);
    EXPECT_TRUE(trocas.empty());
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_FALSE(QFile::exists(programa + "merkal-pdv"));
    EXPECT_EQ(servico.codigos(), QStringList({"22"}));
    EXPECT_EQ(situacao(6), "PACOTE-COPIA-ERRO-DOWNLOAD-EXE (CAIXA1) 2024.302");
    EXPECT_TRUE(memo.join("\n").contains("instalado pelo pacote")) << memo.join("\n").toStdString();
}

// An executable and a .zip data file both need a digest; without one they are refused with code 23
// without being fetched, and neither job is retried on the second cycle.
TEST_F(AtualizacaoWebTest, ProgramOrArchiveWithoutDigestIsRefusedAtOnce)
{
    servidor.publica("merkal-pdv", "#!/bin/sh\n");
    publica(8, bloco("<copiaexe>", {ordem("merkal-pdv", "raiz", "merkal-pdv")}));
    publica(9, bloco("<copiatxt>", {ordem("pacote.zip", "dados", "a.txt")}));
    ciclo();
    ciclo();
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_EQ(servico.codigos(), QStringList({"23", "23"}));
    EXPECT_EQ(situacao(8), "ERRO-VERIFICACAO-SHA256 (CAIXA1) 2024.302");
    EXPECT_EQ(situacao(9), "ERRO-VERIFICACAO-SHA256 (CAIXA1) 2024.302");
}

// Each case publishes a new job, ids 11 to 14, into an emptied program folder: "raiz" saves into
// the folder itself, another name into that subfolder, and a failed download leaves neither the
// file nor a .parcial leftover.
TEST_F(AtualizacaoWebTest, DataFilesArriveWholeOrTheJobFails)
{
    const QByteArray dados = "1=produto^pro_cod=1^pro_nom=ARROZ\r\n";
    servidor.publica("Atualizacao.Txt", dados);
    struct Caso {
        QString url, pasta;
        QString codigo;
        QString arquivo;  // where the file must (or must not) be
    };
    const Caso casos[] = {
        {"Atualizacao.Txt", "raiz", "12", "Atualizacao.Txt"},
        {"Atualizacao.Txt", "tabelas", "12", "tabelas/Atualizacao.Txt"},
        {"nao-existe.txt", "raiz", "22", "Atualizacao.Txt"},
        {"cortado/Atualizacao.Txt", "raiz", "22", "Atualizacao.Txt"},
    };
    qint64 id = 10;
    for (const Caso& c : casos) {
        // Emptied so a file left by an earlier case cannot satisfy the next one.
        QDir(programa).removeRecursively();
        QDir().mkpath(programa);
        servico.resultados.clear();
        publica(++id, bloco("<copiatxt>", {ordem(c.url, c.pasta, "Atualizacao.Txt")}));
        ciclo();
        EXPECT_EQ(servico.codigos(), QStringList({c.codigo})) << c.url.toStdString();
        EXPECT_EQ(situacao(id), (c.codigo == "12" ? "COPIA-OK-TXT" : "ERRO-DOWNLOAD-TXT") + QString(" (CAIXA1) 2024.302"));
        if (c.codigo == "12")
            EXPECT_EQ(Conteudo(programa + c.arquivo), dados) << c.url.toStdString();
        else
            EXPECT_FALSE(QFile::exists(programa + c.arquivo)) << c.url.toStdString();
        EXPECT_TRUE(QDir(programa).entryList({"*.parcial"}).isEmpty());
    }
}

// Destinations leaving the program folder, a data file over an existing executable and one named
// Atualizacao_Web.ini are all refused before any request, each with an ORDEM- state.
TEST_F(AtualizacaoWebTest, OrderLeavingTheProgramFolderIsRefused)
{
    servidor.publica("a.txt", "x");
    publica(20, bloco("<copiatxt>", {ordem("a.txt", "..", "a.txt")}));
    publica(21, bloco("<copiaexe>", {ordem("a.txt", "raiz", "../../a.txt", QString(64, '1'))}));
    // A data file never replaces a program (it would run unverified) nor the service's settings.
    Grava(programa + "merkal-pdv", "#!/bin/sh\n");
    // Made executable so the data job would write onto a program, not a plain file.
    QFile::setPermissions(programa + "merkal-pdv", QFile::permissions(programa + "merkal-pdv") | QFile::ExeOwner);
    publica(22, bloco("<copiatxt>", {ordem("a.txt", "raiz", "merkal-pdv")}));
    publica(23, bloco("<copiatxt>", {ordem("a.txt", "raiz", "Atualizacao_Web.ini")}));
    ciclo();
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_FALSE(QFile::exists(pasta.caminho("a.txt")));
    EXPECT_EQ(Conteudo(programa + "merkal-pdv"), "#!/bin/sh\n");
    EXPECT_FALSE(QFile::exists(programa + "Atualizacao_Web.ini"));
    EXPECT_EQ(situacao(20), "ORDEM-ERRO-DOWNLOAD-TXT (CAIXA1) 2024.302");
    EXPECT_EQ(situacao(21), "ORDEM-COPIA-ERRO-DOWNLOAD-EXE (CAIXA1) 2024.302");
    EXPECT_EQ(situacao(22), "ORDEM-ERRO-DOWNLOAD-TXT (CAIXA1) 2024.302");
    EXPECT_EQ(situacao(23), "ORDEM-ERRO-DOWNLOAD-TXT (CAIXA1) 2024.302");
}

TEST_F(AtualizacaoWebTest, ProgramSwappedByTheHelperIsVerifiedAfterTheRestart)
{
    // The program comes in a ZIP whose own name gives the program's name.
    QFile zip(QStringLiteral(MERKAL_FIXTURES_DIR "/web/programa.zip"));
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    // The digest is the one the server reports when publishing the ZIP; the trailing
    // <executar_at_create_file> asks for the schema upgrade, which waits until the swapped program
    // is verified.
    const QString sha = servidor.publica("programa.v2.zip", zip.readAll());
    Grava(programa + "merkal-pdv", "#!/bin/sh\necho programa velho\n");
    QFile::setPermissions(programa + "merkal-pdv", QFile::permissions(programa + "merkal-pdv") | QFile::ExeOwner);
    publica(30, bloco("<copiaexe>", {ordem("programa.v2.zip", "pdv", "merkal-pdv", sha)}) +
                    "<executar_at_create_file>");
    dialogos.responde(true);
    ciclo();
    ASSERT_EQ(trocas.size(), 1u);
    EXPECT_EQ(atualizacoesBanco, 0);  // the job was just carried out: the upgrade waits for the verification
    // The pending 02/02/1900 row marks the program to be verified on the next cycle.
    EXPECT_EQ(coluna("select campo_valor from config_geral where campo_date='02/02/1900'"), QStringList({"PENDENTE_EXE"}));

    // The program ended: the helper swaps the files (no process to wait for here).
    QStringList args = trocas[0].second.mid(2);
    // The helper is run directly without --pid, and the program it would restart is replaced by
    // /bin/true.
    args.replace(args.indexOf("--reinicia") + 1, "/bin/true");
    ASSERT_EQ(QProcess::execute(MERKAL_TROCA_PROGRAMA, args), 0);
    EXPECT_EQ(Conteudo(programa + "merkal-pdv"), "#!/bin/sh\necho programa novo\n");
    EXPECT_EQ(Conteudo(programa + "exe_anterior/-20240115_1000/merkal-pdv"), "#!/bin/sh\necho programa velho\n");

    // The next cycle finds the new program: the job ends as EXECUTOU-OK-EXE-ATUALIZADO, the
    // pending rows are removed, the upgrade runs once and the ATUALIZA_WEB row is cleared.
    ciclo();
    EXPECT_EQ(servico.codigos(), QStringList({"12", "12"}));
    EXPECT_EQ(situacao(30), "EXECUTOU-OK-EXE-ATUALIZADO (CAIXA1) 2024.302");
    EXPECT_TRUE(coluna("select campo_valor from config_geral where campo_date in ('02/02/1900', '03/03/1900')").isEmpty());
    EXPECT_EQ(atualizacoesBanco, 1);
    EXPECT_TRUE(coluna("select campo_valor from config_geral where campo_ref='ATUALIZA_WEB'").isEmpty());
}

TEST_F(AtualizacaoWebTest, SwapThatDoesNotShowIsFetchedAgainAFewTimes)
{
    // The helper is never run, so the check after each requested swap finds the old program.
    const QString sha = servidor.publica("merkal-pdv", "#!/bin/sh\necho novo\n");
    publica(31, bloco("<script>", {"insert into teste_web values (1)"}) +
                    bloco("<copiaexe>", {ordem("merkal-pdv", "pdv", "merkal-pdv", sha)}));
    // The swap never happens: each cycle finds the old file, forgets the job and fetches it again.
    for (int i = 0; i < 2 * kMaximoTentativas + 2; ++i) {
        dialogos.responde(true);
        ciclo();
    }
    EXPECT_EQ(numeros(), QStringList({"1"}));
    // The swap is requested kMaximoTentativas times, then the job ends with code 24; the script
    // block still ran only once.
    EXPECT_EQ(static_cast<int>(trocas.size()), kMaximoTentativas);
    EXPECT_EQ(situacao(31), "ERRO-VERIFICACAO-TROCA-EXE (CAIXA1) 2024.302");
    EXPECT_EQ(servico.codigos().last(), "24");
}

TEST_F(AtualizacaoWebTest, PostponedSwapIsAskedAgainAtTheNextCycle)
{
    const QString sha = servidor.publica("merkal-pdv", "#!/bin/sh\n");
    publica(40, bloco("<copiaexe>", {ordem("merkal-pdv", "pdv", "merkal-pdv", sha)}));
    // Answering no postpones the swap and writes a 03/03/1900 TROCA_EXE_PENDENTE row.
    dialogos.responde(false);
    ciclo();
    EXPECT_TRUE(trocas.empty());
    EXPECT_EQ(coluna("select campo_valor from config_geral where campo_date='03/03/1900'"),
              QStringList({"TROCA_EXE_PENDENTE"}));
    // Not verified while postponed.
    dialogos.responde(false);
    // While postponed the program is not checked; the 02/02/1900 row stays PENDENTE_EXE.
    ciclo();
    EXPECT_EQ(coluna("select campo_valor from config_geral where campo_date='02/02/1900'"), QStringList({"PENDENTE_EXE"}));

    // The yes on the third cycle starts the swap and removes the postponement row.
    dialogos.responde(true);
    ciclo();
    ASSERT_EQ(trocas.size(), 1u);
    EXPECT_EQ(trocas[0].second.mid(2, 2), QStringList({"--copia", programa + "exe_anterior/-20240115_1000"}));
    EXPECT_TRUE(coluna("select campo_valor from config_geral where campo_date='03/03/1900'").isEmpty());
    // The question was shown once per cycle, three times in all.
    int perguntas = 0;
    for (const auto& m : dialogos.mostrados())
        perguntas += m.texto.startsWith("Há uma atualização de sistema para ser realizada.") ? 1 : 0;
    EXPECT_EQ(perguntas, 3);
}

// A job that only asks for the schema upgrade is done at once, and the
// upgrade runs in the same cycle.
TEST_F(AtualizacaoWebTest, JobThatOnlyAsksForTheUpgradeIsDoneAndTheUpgradeRuns)
{
    // The job carries no block, only the upgrade marker.
    publica(31, "<executar_at_create_file>");
    ciclo();
    EXPECT_EQ(situacao(31), "EXECUTOU-OK-SCRIPT (CAIXA1) 2024.302");
    EXPECT_EQ(atualizacoesBanco, 1);
    EXPECT_TRUE(coluna("select campo_valor from config_geral where campo_ref='ATUALIZA_WEB'").isEmpty());
}

TEST_F(AtualizacaoWebTest, WithoutTheServiceStoredJobsStillRun)
{
    servico.disponivel = false;
    // With the service unreachable, a job already stored in config_geral runs anyway; its lines
    // are separated by LF only, nothing is sent back, and the log records the failed connection.
    Executa_Script(pdv->ibtPDV,
                   "insert into config_geral (campo_date, campo_ref, campo_integer, campo_memo, campo_valor) values "
                   "('01/01/1900', '(id=51)Versao=x/y', 51, '<script>' || ascii_char(10) || '<inicio>' || "
                   "ascii_char(10) || 'insert into teste_web values (5)' || ascii_char(10) || '<fim>', 'PENDENTE');");
    ciclo();
    EXPECT_EQ(numeros(), QStringList({"5"}));
    EXPECT_TRUE(memo.contains("10:00:00 - Nao foi possivel a Conexão com Banco de Dados na Internet"));
    EXPECT_TRUE(servico.resultados.empty());
    EXPECT_EQ(situacao(51), "EXECUTOU-OK-SCRIPT (CAIXA1) 2024.302");
}
