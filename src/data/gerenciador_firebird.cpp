/*
 * Detects how the Firebird 3.0 server is managed on this Linux host and wraps its start, stop and
 * state polling in TFirebirdLinux, a TBaseAppService. Ambiente_Firebird_Atual probes systemd, the
 * init script, fbguard and the effective user; Config_Firebird_Linux turns that into the commands
 * to run, through sudo or runuser when the current user lacks the rights. State combines a TCP
 * probe of the port with the pid file or pgrep, and Start and Stop run their commands, then poll
 * State until the wanted state or the time limit. Reiniciar_Servico_Firebird stops, then starts.
 */
#include "data/gerenciador_firebird.h"

#include "base/processo.h"
#include "base/rede.h"
#include "base/relogio.h"

#include <QFile>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString kUnidade = QStringLiteral("firebird3.0");
const QString kScriptInit = QStringLiteral("/etc/init.d/firebird3.0");
const QString kFbguard = QStringLiteral("/usr/sbin/fbguard");
const QString kArquivoPid = QStringLiteral("/run/firebird3.0/firebird.pid");
const int kPassoMs = 100;
const int kLimiteConexaoMs = 250;

// A process that ended but was not yet reaped still has its /proc entry.
bool Pid_Vivo(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linha = stat.readAll();
    // The name in /proc/<pid>/stat sits in parentheses and may itself contain ')', so the last one
    // is used; the state letter follows one space later and Z counts as dead, while a file whose
    // layout does not match counts as alive.
    const int fim = linha.lastIndexOf(')');
    return fim < 0 || fim + 2 >= linha.size() || linha.at(fim + 2) != 'Z';
}

}  // namespace

void TBaseAppService::Notifica(const QString& texto)
{
    // Progress goes out with 0 as the second argument and only when a handler is set.
    if (OnProgress)
        OnProgress(texto, 0);
}

void TBaseAppService::EsperaDelay()
{
    if (Delay > 0)
        esperador().espera(Delay);
}

AmbienteFirebird Ambiente_Firebird_Atual()
{
    AmbienteFirebird a;
    // systemd counts as running when /run/systemd/system exists.
    a.systemd = QFileInfo::exists(QStringLiteral("/run/systemd/system"));
    a.scriptInit = QFileInfo(kScriptInit).isExecutable();
    a.fbguard = QFileInfo(kFbguard).isExecutable();
    a.root = geteuid() == 0;
    const passwd* fb = getpwnam("firebird");
    // True only when the effective user is the firebird account itself; a missing account gives
    // false.
    a.usuarioFirebird = fb && fb->pw_uid == geteuid();
    return a;
}

ConfigFirebirdLinux Config_Firebird_Linux(const AmbienteFirebird& ambiente)
{
    ConfigFirebirdLinux c;
    c.arquivoPid = kArquivoPid;
    c.nomeProcesso = QStringLiteral("firebird");
    // The command, as root or through sudo (see the header for the rule).
    auto comoRoot = [&](const QString& programa, const QStringList& argumentos) {
        // As root the command runs directly, otherwise through sudo -n, which fails rather than
        // asking for a password: "systemctl start firebird3.0" becomes "sudo -n /usr/bin/systemctl
        // start firebird3.0".
        if (ambiente.root)
            return ComandoServico{programa, argumentos};
        return ComandoServico{QStringLiteral("sudo"), QStringList{QStringLiteral("-n"), programa} + argumentos};
    };
    auto comoFirebird = [&](const QString& programa, const QStringList& argumentos) {
        // fbguard and pkill run as the firebird user: directly when already it, through runuser as
        // root, else through sudo -n -u firebird.
        if (ambiente.usuarioFirebird)
            return ComandoServico{programa, argumentos};
        if (ambiente.root)
            return ComandoServico{QStringLiteral("runuser"),
                                  QStringList{QStringLiteral("-u"), QStringLiteral("firebird"), QStringLiteral("--"),
                                              programa} +
                                      argumentos};
        return ComandoServico{QStringLiteral("sudo"),
                              QStringList{QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("firebird"),
                                          QStringLiteral("--"), programa} +
                                  argumentos};
    };
    // Only the first manager found is used, in the order systemd, init script, fbguard; with none,
    // iniciar stays empty.
    if (ambiente.systemd) {
        const QString systemctl = QStringLiteral("/usr/bin/systemctl");
        c.iniciar = {comoRoot(systemctl, {QStringLiteral("start"), kUnidade})};
        c.parar = {comoRoot(systemctl, {QStringLiteral("stop"), kUnidade})};
    } else if (ambiente.scriptInit) {
        c.iniciar = {comoRoot(kScriptInit, {QStringLiteral("start")})};
        c.parar = {comoRoot(kScriptInit, {QStringLiteral("stop")})};
    } else if (ambiente.fbguard) {
        const QString pkill = QStringLiteral("/usr/bin/pkill");
        c.iniciar = {comoFirebird(kFbguard, {QStringLiteral("-daemon"), QStringLiteral("-forever"),
                                             QStringLiteral("-pidfile"), kArquivoPid})};
        // The guardian first, so that it does not bring the server back.
        c.parar = {comoFirebird(pkill, {QStringLiteral("-x"), QStringLiteral("fbguard")}),
                   comoFirebird(pkill, {QStringLiteral("-x"), QStringLiteral("firebird")})};
    }
    return c;
}

TFirebirdLinux::TFirebirdLinux(ConfigFirebirdLinux config) : config_(std::move(config))
{
    Name = config_.nome;
    // A missing start command (no manager found) makes the service unavailable, and Start then
    // returns 1.
    Available = !config_.iniciar.isEmpty();
    Delay = 0;  // the state is polled: nothing to wait for afterwards
}

bool TFirebirdLinux::Escutando() const
{
    // Running means the port accepts a connection on the loopback address within 250 ms.
    return Porta_Aceita_Conexao(QStringLiteral("127.0.0.1"), config_.porta, kLimiteConexaoMs);
}

bool TFirebirdLinux::ProcessoVivo() const
{
    if (!config_.arquivoPid.isEmpty()) {
        QFile arquivo(config_.arquivoPid);
        // The pid file is tried first; an unreadable file or a dead pid falls through to pgrep by
        // exact name.
        if (arquivo.open(QIODevice::ReadOnly) && Pid_Vivo(arquivo.readAll().trimmed().toLongLong()))
            return true;
    }
    if (!config_.nomeProcesso.isEmpty()) {
        const ResultadoProcesso r = Executa_Programa(QStringLiteral("pgrep"), {QStringLiteral("-x"), config_.nomeProcesso}, {});
        // pgrep exits 0 only when a process matched; a pgrep that could not start counts as no
        // process.
        return r.iniciou && r.codigoSaida == 0;
    }
    return false;
}

int TFirebirdLinux::State()
{
    int estado;
    if (Escutando())
        estado = EstadoRodando;
    else if (ProcessoVivo())
        estado = parando_ ? EstadoParando : EstadoIniciando;
    else
        estado = Available ? EstadoParado : EstadoDesconhecido;
    // When the server itself is below EstadoIniciando, a Partner's state takes its place.
    if (estado < EstadoIniciando && Partner)
        estado = Partner->State();
    return estado;
}

bool TFirebirdLinux::IsRunning()
{
    return State() == EstadoRodando;
}

QString TFirebirdLinux::Executa(const QList<ComandoServico>& comandos, bool exigeSucesso) const
{
    for (const ComandoServico& c : comandos) {
        const ResultadoProcesso r = Executa_Programa(c.programa, c.argumentos, {});
        // A program that could not start ends the list, its output returned as the error; with
        // exigeSucesso false, non-zero exit codes are ignored, so in Stop a pkill that finds no
        // process does not count as an error.
        if (!r.iniciou)
            return r.saida;
        if (exigeSucesso && r.codigoSaida != 0)
            return QStringLiteral("%1 ended with code %2: %3").arg(c.programa).arg(r.codigoSaida).arg(r.saida.trimmed());
    }
    return {};
}

bool TFirebirdLinux::AguardaAte(int segundos, const std::function<bool()>& pronto)
{
    const qint64 inicio = relogio().monotonicoMs();
    for (;;) {
        if (pronto())
            return true;
        // pronto is checked before the deadline, so it runs at least once even with 0 seconds; 30
        // seconds in 100 ms steps polls about 300 times.
        if (relogio().monotonicoMs() - inicio >= qint64(segundos) * 1000)
            return false;
        esperador().espera(kPassoMs);
    }
}

int TFirebirdLinux::Start(int segundos)
{
    if (!Available)
        return 1;
    if (State() != EstadoParado)
        return 0;  // running, or on its way: not started twice
    Notifica("Starting Service: " + Name);
    const QString erro = Executa(config_.iniciar, true);
    if (!erro.isEmpty()) {
        Notifica("Exception Starting Service: " + erro);
        return 1;
    }
    const bool rodando = AguardaAte(segundos, [this] { return State() == EstadoRodando; });
    // Runs whether or not the wait succeeded; Delay is 0 as constructed, so it normally waits
    // nothing.
    EsperaDelay();
    if (!rodando) {
        Notifica("Exception Starting Service: Timed out, unable to start " + Name);
        return 1;
    }
    Notifica("  - " + Name + " started");
    return 0;
}

int TFirebirdLinux::Stop(int segundos)
{
    // A running Partner is stopped first, with its own 30-second limit and its result ignored.
    if (Partner && Partner->IsRunning())
        Partner->Stop(30);
    // A server already stopped, or in an unknown state, counts as stopped: 0.
    if (State() < EstadoIniciando)
        return 0;
    Notifica("Stopping Service: " + Name);
    const QString erro = Executa(config_.parar, false);
    if (!erro.isEmpty()) {
        Notifica("Exception Stopping Service: " + erro);
        return 1;
    }
    // parando_ makes State report a live, non-listening process as stopping during the wait; it is
    // reset right after.
    parando_ = true;
    const bool parado = AguardaAte(segundos, [this] { return State() < EstadoIniciando; });
    parando_ = false;
    EsperaDelay();
    // A timeout returns 1 without a progress message, unlike Start.
    if (!parado)
        return 1;
    Notifica("  - " + Name + " stopped");
    return 0;
}

int Reiniciar_Servico_Firebird(TBaseAppService& servico)
{
    // Start is not attempted when Stop fails, so a server that would not stop is left as it is.
    if (servico.Stop(30) != 0)
        return 1;
    return servico.Start(30);
}

int Reiniciar_Servico_Firebird(const ProgressoServico& progresso)
{
    TFirebirdLinux servico;
    // The service object lives only for this call; its progress reaches the caller through
    // OnProgress.
    servico.OnProgress = progresso;
    return Reiniciar_Servico_Firebird(servico);
}
