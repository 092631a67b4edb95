#pragma once
// Stopping and starting the local Firebird server, so that the database-path
// dialog can restart a hung server.
//
// Privilege a cashier's account needs: none to read the state (a TCP connect
// to 127.0.0.1 and a look at /proc). To stop and start, the controller runs,
// when the program is not root, its commands through "sudo -n" (never asks for
// a password; fails at once without the rule). The cashier's account needs a
// sudoers rule for exactly the commands of the chosen way. The package ships
// the rules for systemd and the init script, for the group merkal-pdv, as
// /etc/sudoers.d/merkal-pdv (pacote/sudoers). With fbguard only, a site adds:
//   caixa ALL=(firebird) NOPASSWD: /usr/sbin/fbguard -daemon -forever -pidfile /run/firebird3.0/firebird.pid
//   caixa ALL=(firebird) NOPASSWD: /usr/bin/pkill -x fbguard, /usr/bin/pkill -x firebird
// Commands always run with a fixed argument list and no shell.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Progress notices: a text and a level (always 0).
using ProgressoServico = std::function<void(const QString& texto, int nivel)>;

class TBaseAppService {
public:
    // State numbers.
    enum {
        EstadoDesconhecido = 0,  // not installed: no way to start it
        EstadoParado = 1,
        EstadoIniciando = 2,
        EstadoParando = 3,
        EstadoRodando = 4,
    };

    virtual ~TBaseAppService() = default;

    int Delay = 8000;                          // ms slept after an action
    std::unique_ptr<TBaseAppService> Partner;  // also watched and stopped first; owned
    bool Available = false;                    // it can be started at all
    QString Name;                              // display name
    ProgressoServico OnProgress;               // may be empty: notices go nowhere

    virtual int State() = 0;
    virtual bool IsRunning() = 0;
    bool IsStopped() { return !IsRunning(); }
    // Both return 0 when done or nothing was to be done, 1 on failure; they
    // wait at most `segundos` for the state to be reached.
    virtual int Start(int segundos) = 0;
    virtual int Stop(int segundos) = 0;

protected:
    void Notifica(const QString& texto);
    // Sleeps Delay (when positive).
    void EsperaDelay();
};

struct ComandoServico {
    QString programa;
    QStringList argumentos;
};

struct ConfigFirebirdLinux {
    QString nome = "Firebird Server";
    quint16 porta = 3050;           // listening on 127.0.0.1:porta means running
    QString arquivoPid;             // the server's pid file; empty: not used
    QString nomeProcesso;           // looked up with "pgrep -x"; empty: not used
    QList<ComandoServico> iniciar;  // run in order; empty: not available
    QList<ComandoServico> parar;
};

// What the machine offers, for choosing the commands.
struct AmbienteFirebird {
    bool systemd = false;     // /run/systemd/system exists
    bool scriptInit = false;  // /etc/init.d/firebird3.0 is executable
    bool fbguard = false;     // /usr/sbin/fbguard is executable
    bool root = false;        // the program runs as root
    bool usuarioFirebird = false;  // the program runs as user firebird
};
AmbienteFirebird Ambiente_Firebird_Atual();

// The Debian package's server, stopped and started through, by preference, the
// systemd unit, the init script, or fbguard run as user firebird.
ConfigFirebirdLinux Config_Firebird_Linux(const AmbienteFirebird& ambiente);

// The Firebird server on this Linux machine. State: listening on its port is
// running (4); else its process alive is start pending (2), or stop pending
// (3) while Stop waits; else stopped (1), or not known (0) when it cannot be
// started. The state of a partner counts when this one's is below 2.
class TFirebirdLinux : public TBaseAppService {
public:
    explicit TFirebirdLinux(ConfigFirebirdLinux config = Config_Firebird_Linux(Ambiente_Firebird_Atual()));

    int State() override;
    bool IsRunning() override;
    // Runs the start commands when the state is 1 (a non-zero exit fails at
    // once) and waits for running.
    int Start(int segundos) override;
    // Stops the partner first; runs the stop commands when anything is alive
    // (a hung server may still hold its process) and waits for stopped. The
    // stop commands' exit codes do not count: the state does.
    int Stop(int segundos) override;

    const ConfigFirebirdLinux& config() const { return config_; }

private:
    bool Escutando() const;
    bool ProcessoVivo() const;
    // Runs the commands; the first failure text, or empty.
    QString Executa(const QList<ComandoServico>& comandos, bool exigeSucesso) const;
    // Polls until `pronto` or `segundos` have run out; its last answer.
    bool AguardaAte(int segundos, const std::function<bool()>& pronto);

    ConfigFirebirdLinux config_;
    bool parando_ = false;
};

// The restart button of the database-path dialog: Stop (30), then Start (30).
// 0 when both succeed, else 1.
int Reiniciar_Servico_Firebird(TBaseAppService& servico);
int Reiniciar_Servico_Firebird(const ProgressoServico& progresso = {});
