// Firebird server control on Linux, against a stub server process.
#include "data/gerenciador_firebird.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A server stand-in: forks into the background (like fbguard -daemon), writes
// its pid file and listens on 127.0.0.1:<port> until killed; with a third
// argument it never listens, like a hung server.
const char* kStub = R"(import os, socket, sys, time
porta, arquivo = int(sys.argv[1]), sys.argv[2]
if os.fork():
    sys.exit(0)
os.setsid()
nulo = os.open(os.devnull, os.O_RDWR)
for fd in (0, 1, 2):
    os.dup2(nulo, fd)
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', porta))
if len(sys.argv) < 4:
    s.listen(5)
with open(arquivo + '.tmp', 'w') as f:
    f.write(str(os.getpid()))
os.rename(arquivo + '.tmp', arquivo)
time.sleep(120)
)";

// Gets a free loopback port by binding to port 0 and reading back the port assigned; the socket is
// closed before returning, so the port is free only at that moment.
quint16 Porta_Livre()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// Each test runs the stub through python3 on its own port, with a pid file in a temporary folder;
// the start and stop lists are the commands the service object runs.
class GerenciadorFirebird : public ::testing::Test {
protected:
    void SetUp() override
    {
        python = QStandardPaths::findExecutable("python3");
        // The stub cannot run without python3, so the test is skipped.
        if (python.isEmpty())
            GTEST_SKIP() << "python3 is needed for the stub server";
        config.nome = "Stub";
        config.porta = Porta_Livre();
        config.arquivoPid = pasta.filePath("stub.pid");
        config.iniciar = {{python, {"-c", kStub, QString::number(config.porta), config.arquivoPid}}};
        // Stopping kills the process named in the pid file.
        config.parar = {{"pkill", {"-F", config.arquivoPid}}};
    }
    // Kills any stub still alive, which would otherwise sleep for 120 seconds holding its port.
    void TearDown() override
    {
        QFile arquivo(config.arquivoPid);
        if (arquivo.open(QIODevice::ReadOnly))
            if (const int pid = arquivo.readAll().trimmed().toInt(); pid > 0)
                kill(pid, SIGKILL);
    }
    // Records each progress notice and expects every notice at level 0.
    void Observa(TBaseAppService& c)
    {
        c.OnProgress = [this](const QString& texto, int nivel) {
            EXPECT_EQ(nivel, 0);
            avisos << texto;
        };
    }

    QTemporaryDir pasta;
    QString python;
    ConfigFirebirdLinux config;
    QStringList avisos;
};

TEST_F(GerenciadorFirebird, StartStopAndRestartTheStub)
{
    TFirebirdLinux c(config);
    Observa(c);
    // With start commands present the service is available, and before any start it reads as
    // stopped.
    EXPECT_TRUE(c.Available);
    EXPECT_EQ(c.State(), TBaseAppService::EstadoParado);
    EXPECT_TRUE(c.IsStopped());

    // Start returns 0 once the stub is running.
    ASSERT_EQ(c.Start(10), 0);
    EXPECT_EQ(c.State(), TBaseAppService::EstadoRodando);
    EXPECT_TRUE(c.IsRunning());
    EXPECT_EQ(c.Start(10), 0);  // running: not started twice (the stub would fail on the busy port)

    // A restart stops and then starts, adding a stop pair and a start pair of notices.
    EXPECT_EQ(Reiniciar_Servico_Firebird(c), 0);
    EXPECT_TRUE(c.IsRunning());

    EXPECT_EQ(c.Stop(10), 0);
    EXPECT_EQ(c.State(), TBaseAppService::EstadoParado);
    // Each start and each stop adds two notices in order; the second Start call adds none.
    EXPECT_EQ(avisos, QStringList({"Starting Service: Stub", "  - Stub started",
                                   "Stopping Service: Stub", "  - Stub stopped",
                                   "Starting Service: Stub", "  - Stub started",
                                   "Stopping Service: Stub", "  - Stub stopped"}));
}

TEST_F(GerenciadorFirebird, HungServerIsStartPendingAndStopped)
{
    // The extra argument makes the stub bind its port but never listen.
    config.iniciar.first().argumentos << "mudo";
    TFirebirdLinux c(config);
    Observa(c);
    EXPECT_EQ(c.Start(1), 1);  // its process is alive, but it never listens
    EXPECT_EQ(c.State(), TBaseAppService::EstadoIniciando);
    EXPECT_EQ(c.Start(1), 0);  // on its way: neither started again nor waited for
    // A pending start can still be stopped.
    EXPECT_EQ(c.Stop(10), 0);
    EXPECT_EQ(c.State(), TBaseAppService::EstadoParado);
}

TEST_F(GerenciadorFirebird, StartThatFailsReturnsOne)
{
    // Each case is a start command that fails in a different way, with the expected start of the
    // last notice.
    struct Caso {
        const char* nome;
        QList<ComandoServico> iniciar;
        const char* aviso;  // start of the last notice
    };
    const Caso casos[] = {
        {"never comes up", {{"true", {}}}, "Exception Starting Service: Timed out, unable to start Stub"},
        {"exits non-zero", {{"false", {}}}, "Exception Starting Service: false ended with code 1"},
        {"cannot be run", {{"/nao/existe/fbguard", {}}}, "Exception Starting Service: Não foi possível executar"},
    };
    // Each case builds its own service object from the changed config, which must end up stopped
    // with Start returning 1.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        avisos.clear();
        config.iniciar = caso.iniciar;
        TFirebirdLinux c(config);
    Observa(c);
        EXPECT_EQ(c.Start(1), 1);
        EXPECT_EQ(c.State(), TBaseAppService::EstadoParado);
        ASSERT_FALSE(avisos.isEmpty());
        EXPECT_TRUE(avisos.last().startsWith(caso.aviso)) << avisos.last().toStdString();
    }

    // With no start command, the service is unavailable, its state is unknown and Start fails.
    config.iniciar.clear();  // no way to start it
    TFirebirdLinux c(config);
    Observa(c);
    EXPECT_FALSE(c.Available);
    EXPECT_EQ(c.State(), TBaseAppService::EstadoDesconhecido);
    EXPECT_EQ(c.Start(1), 1);
}

TEST_F(GerenciadorFirebird, StopWhenNotRunningDoesNothing)
{
    const QString marca = pasta.filePath("parou");
    // The stop command would create this marker file if it ran.
    config.parar = {{"touch", {marca}}};
    TFirebirdLinux c(config);
    Observa(c);
    // When the service is not running, Stop runs nothing and gives no notice.
    EXPECT_EQ(c.Stop(10), 0);
    EXPECT_FALSE(QFile::exists(marca));
    EXPECT_TRUE(avisos.isEmpty());
}

TEST(GerenciadorFirebirdComandos, ChosenByWhatTheMachineOffers)
{
    // Each case gives five machine flags and the expected start and stop commands.
    struct Caso {
        AmbienteFirebird ambiente;
        QString iniciar, parar;  // programs and arguments, joined by blanks
    };
    // The first flag picks systemctl, else the second picks the init.d script, else the third
    // picks fbguard. The fourth drops sudo, running systemctl directly and fbguard through
    // runuser. The fifth runs fbguard directly, and with none of the first three set there is no
    // command.
    const Caso casos[] = {
        {{true, true, true, true, false}, "/usr/bin/systemctl start firebird3.0", "/usr/bin/systemctl stop firebird3.0"},
        {{true, true, true, false, false}, "sudo -n /usr/bin/systemctl start firebird3.0",
         "sudo -n /usr/bin/systemctl stop firebird3.0"},
        {{false, true, true, false, false}, "sudo -n /etc/init.d/firebird3.0 start",
         "sudo -n /etc/init.d/firebird3.0 stop"},
        {{false, false, true, true, false},
         "runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile /run/firebird3.0/firebird.pid",
         "runuser -u firebird -- /usr/bin/pkill -x fbguard|runuser -u firebird -- /usr/bin/pkill -x firebird"},
        {{false, false, true, false, false},
         "sudo -n -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile /run/firebird3.0/firebird.pid",
         "sudo -n -u firebird -- /usr/bin/pkill -x fbguard|sudo -n -u firebird -- /usr/bin/pkill -x firebird"},
        {{false, false, true, false, true}, "/usr/sbin/fbguard -daemon -forever -pidfile /run/firebird3.0/firebird.pid",
         "/usr/bin/pkill -x fbguard|/usr/bin/pkill -x firebird"},
        {{false, false, false, true, false}, "", ""},
    };
    // Joins each command's program and arguments with blanks and the commands with '|', so a whole
    // list compares as one string.
    auto junta = [](const QList<ComandoServico>& comandos) {
        QStringList r;
        for (const ComandoServico& c : comandos)
            r << (QStringList{c.programa} + c.argumentos).join(' ');
        return r.join('|');
    };
    for (const Caso& caso : casos) {
        const ConfigFirebirdLinux c = Config_Firebird_Linux(caso.ambiente);
        EXPECT_EQ(junta(c.iniciar), caso.iniciar);
        EXPECT_EQ(junta(c.parar), caso.parar);
        // The port is 3050 in every case, and the service is available only when a start command
        // exists.
        EXPECT_EQ(c.porta, 3050);
        EXPECT_EQ(TFirebirdLinux(c).Available, !caso.iniciar.isEmpty());
    }
}

}  // namespace
