// The simulated emitter: request names it takes, the answers its scenario
// gives, and the program itself answering a request handed over in a folder.
#include "cenario_emissor.h"

#include "base/cp1252.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// This company number goes into the request and answer names, and the note key built by the
// scenario must contain it.
const QString CNPJ = QStringLiteral("12345678000190");

// The emitter's file under `pasta`, once it is there (a few seconds at most).
QByteArray Espera_Arquivo(const QString& caminho, int limiteMs = 5000)
{
    // Polls every 20 ms until limiteMs runs out and returns an empty array on timeout, so a
    // missing answer shows up as a content mismatch rather than a hang.
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < limiteMs) {
        // The file is reopened on each pass, and the open fails until the emitter has created it.
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
        QThread::msleep(20);
    }
    return {};
}

// Hands a request over as the program does: written under "<name>x", then renamed.
void Entrega(const QString& pastaFil, const QString& nome, const QByteArray& texto)
{
    // Writing under the name plus "x" keeps the emitter from reading a partial request, since a
    // ".txtx" name parses to no kind. The rename makes the request appear complete at once.
    QFile f(pastaFil + "/" + nome + "x");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
    f.close();
    ASSERT_TRUE(QFile::rename(pastaFil + "/" + nome + "x", pastaFil + "/" + nome));
}

}  // namespace

// Le_Nome_Pedido reads the kind, a three-digit series and a nine-digit number from the name.
// "nfce001000000123#…" gives series 1 and number 123, and its answer is "resp-nota" with the same
// digits. The alternative answer name drops the series and keeps the nine-digit number.
TEST(EmissorSimulado, NomesDosPedidosEDasRespostas)
{
    const struct {
        const char* pedido;
        const char* tipo;
        qint64 numero;
        int serie;
        const char* resposta;
        const char* alternativa;
    } casos[] = {
        {"nfce001000000123#12345678000190.txt", "nfce", 123, 1, "resp-nota001000000123#12345678000190.txt",
         "resp-nota000000123#12345678000190.txt"},
        {"cancel002000000045#12345678000190.txt", "cancel", 45, 2, "resp-cancel002000000045#12345678000190.txt",
         "resp-cancel000000045#12345678000190.txt"},
        {"Status000000000007#1.txt", "status", 7, 0, "resp-status000000000007#1.txt", "resp-status000000007#1.txt"},
        {"restart000000000000#1.txt", "restart", 0, 0, "", ""},
        {"nfce001000000123#12345678000190.txtx", "", 0, 0, "", ""},  // still being handed over
        {"nota.txt", "", 0, 0, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        const PedidoEmissor p = Le_Nome_Pedido(c.pedido);
        EXPECT_EQ(p.tipo, c.tipo);
        // An unrecognised or half-delivered name yields an empty kind, and nothing else about it
        // is checked. Restart parses but gets empty answer names.
        if (p.tipo.isEmpty())
            continue;
        EXPECT_EQ(p.numero, c.numero);
        EXPECT_EQ(p.serie, c.serie);
        EXPECT_EQ(Nome_Resposta(p, false), c.resposta);
        EXPECT_EQ(Nome_Resposta(p, true), c.alternativa);
    }
}

TEST(EmissorSimulado, OCenarioDaAsRespostasEmOrdemERepeteAUltima)
{
    // Each line is a kind followed by ';'-separated pairs. Upper-case keys become answer lines,
    // while atraso, nome and resposta set how the answer is given. '#' starts a comment line.
    CenarioEmissor c = CenarioEmissor::De_Texto("# a rejection, then authorised\n"
                                                "nfce;RESULTADO=539;MENSAGEM=Rejeicao: Duplicidade;atraso=10\n"
                                                "nfce;RESULTADO=100;MEMO=linha 1^linha 2;nome=alternativo\n"
                                                "status;resposta=nenhuma\n");
    const PedidoEmissor nota = Le_Nome_Pedido("nfce001000000123#12345678000190.txt");
    RespostaEmissor r = c.proxima(nota);
    EXPECT_EQ(r.atrasoMs, 10);
    // The answer lines are joined with CRLF in the order the scenario gave them.
    EXPECT_EQ(Texto_Resposta(r, nota), "RESULTADO=539\r\nMENSAGEM=Rejeicao: Duplicidade\r\n");
    r = c.proxima(nota);
    EXPECT_TRUE(r.nomeAlternativo);
    // The answer bytes are CP1252, so they are decoded before the text checks.
    const QString texto = De_Cp1252(Texto_Resposta(r, nota));
    // An authorised nfce answer gets a CHAVENFE line after the scenario's own fields.
    EXPECT_TRUE(texto.startsWith("RESULTADO=100\r\nMEMO=linha 1^linha 2\r\nCHAVENFE=35")) << texto.toStdString();
    const QString chave = texto.section("CHAVENFE=", 1).section("\r\n", 0, 0);
    EXPECT_EQ(chave.size(), 44);
    // After the CNPJ, the key carries model 65, the three-digit series 001 and the nine-digit
    // number 000000123 of the request.
    EXPECT_TRUE(chave.contains(CNPJ + "65001000000123"));
    // This is a third nfce request with only two nfce lines, so the second line is given again.
    EXPECT_EQ(c.proxima(nota).nomeAlternativo, true);  // the last line repeats
    EXPECT_EQ(c.proxima(Le_Nome_Pedido("status000000000001#1.txt")).modo, "nenhuma");
    // A kind without lines gets the default answer.
    EXPECT_EQ(Texto_Resposta(c.proxima(Le_Nome_Pedido("cancel001000000123#1.txt")), {}),
              "RESULTADO=101\r\nMENSAGEM=Cancelamento de NF-e homologado\r\n");
    // "nfe" is not a kind the scenario accepts, and neither is "talvez" as a resposta value. Both
    // make De_Texto throw.
    EXPECT_THROW(CenarioEmissor::De_Texto("nfe;RESULTADO=100"), std::runtime_error);
    EXPECT_THROW(CenarioEmissor::De_Texto("nfce;resposta=talvez"), std::runtime_error);
}

TEST(EmissorSimulado, OProgramaRespondeOPedidoEntregueERegistraOQueRecebeu)
{
    PastaTeste pasta;
    const QString comunicacao = pasta.caminho("nfce");
    // Requests go in "-fil" and answers come back in "-resp" under the same folder.
    QDir().mkpath(comunicacao + "/-fil");
    QFile cenario(pasta.caminho("cenario.txt"));
    ASSERT_TRUE(cenario.open(QIODevice::WriteOnly));
    // The first answer goes under the alternative name, and the second asks for a malformed
    // answer, whose text is checked for "RESULTADO=abc".
    cenario.write("nfce;RESULTADO=998;MENSAGEM=Cancelamento automatico;nome=alternativo\n"
                  "nfce;resposta=lixo\n");
    cenario.close();
    QProcess emissor;
    // "--pedidos 2" makes the program end by itself after two requests, which waitForFinished
    // relies on later.
    emissor.start(MERKAL_EMISSOR, {"--pasta", comunicacao, "--cenario", cenario.fileName(), "--intervalo", "20",
                                   "--pedidos", "2"});
    ASSERT_TRUE(emissor.waitForStarted());

    // A request written slowly under its final name is taken only once complete.
    const QString primeiro = comunicacao + "/-fil/nfce001000000123#" + CNPJ + ".txt";
    {
        QFile f(primeiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        f.write("[ide]\r\n");
        // The pause is far longer than the 20 ms interval. The log check below shows the emitter
        // still read both halves.
        QThread::msleep(150);
        f.write("    nnf            = 123\r\n");
    }
    // Because of nome=alternativo the answer name has no series.
    const QByteArray resposta = Espera_Arquivo(comunicacao + "/-resp/resp-nota000000123#" + CNPJ + ".txt");
    EXPECT_EQ(resposta, "RESULTADO=998\r\nMENSAGEM=Cancelamento automatico\r\n");
    EXPECT_FALSE(QFile::exists(primeiro));  // taken

    Entrega(comunicacao + "/-fil", "nfce001000000124#" + CNPJ + ".txt", "[ide]\r\n");
    EXPECT_TRUE(Espera_Arquivo(comunicacao + "/-resp/resp-nota001000000124#" + CNPJ + ".txt").contains("RESULTADO=abc"));
    // Exit code 0 after the second request shows the run ended normally.
    ASSERT_TRUE(emissor.waitForFinished(5000));
    EXPECT_EQ(emissor.exitCode(), 0);

    // The log keeps each request's name, a newline and then its content.
    QFile log(comunicacao + "/emissor.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray registrado = log.readAll();
    EXPECT_TRUE(registrado.contains("nfce001000000123#" + CNPJ.toUtf8() + ".txt\n[ide]\r\n    nnf            = 123"));
    EXPECT_TRUE(registrado.contains("nfce001000000124#"));
}

TEST(EmissorSimulado, OProgramaRespondeOsPedidosDoBancoDoEmissor)
{
    // The simulator opens the database from its own process, so it needs a server address and
    // cannot use a local file.
    if (Servidor_Teste().isEmpty())
        GTEST_SKIP() << "needs the test server (the simulator is another process)";
    PastaTeste pasta;
    const QString conexao = Cria_Banco_Fixture(Servidor_Teste() + ":" + pasta.caminho("emissor.kzt"), {"nfe_emissor.sql"});
    {
        fb::Banco b;
        b.setNome(conexao);
        fb::Transacao t(b);
        // This is one pending row with status 0 for note 123, series 1, model 65.
        Executa_Script(t, "INSERT INTO NOTAS_TXT (CNPJ, IDTIMER, STATUS, NRO_FLAG, NNOTA, NSERIE, NMODELO, TXT_NOTA) "
                          "VALUES ('" + CNPJ + "', 1, 0, 0, 123, 1, 65, '[ide]');");
    }
    QProcess emissor;
    emissor.start(MERKAL_EMISSOR, {"--pasta", pasta.caminho("nfce"), "--banco", conexao, "--intervalo", "20",
                                   "--pedidos", "1"});
    // If the run times out, the simulator's stderr is printed.
    ASSERT_TRUE(emissor.waitForFinished(10000)) << emissor.readAllStandardError().toStdString();
    fb::Banco b;
    b.setNome(conexao);
    fb::Transacao t(b);
    // After answering, the request row's status is 1.
    EXPECT_EQ(Primeira_Coluna(t, "select status from NOTAS_TXT"), QStringList({"1"}));
    // The answer row repeats CNPJ, number and model with status 0. With no scenario given, its
    // text starts with RESULTADO=100.
    const QStringList resposta = Primeira_Coluna(t, "select cnpj || ':' || nNota || ':' || nModelo || ':' || status || ':' || "
                                                    "txt_nota from NOTAS_TXT_RET");
    ASSERT_EQ(resposta.size(), 1);
    EXPECT_TRUE(resposta[0].startsWith(CNPJ + ":123:65:0:RESULTADO=100\r\n")) << resposta[0].toStdString();
}
