#pragma once
// Time seams: one clock and one waiter for the whole program. Production code
// asks relogio()/esperador(); tests install a fake that advances at once.
#include <QDateTime>
#include <functional>

class Relogio {
public:
    virtual ~Relogio() = default;
    // Local wall-clock time.
    virtual QDateTime agora() const = 0;
    // Milliseconds of a clock that never jumps (midnight, clock changes): for throttles.
    virtual qint64 monotonicoMs() const = 0;

    QDate hoje() const { return agora().date(); }
    // hour*3600 + minute*60 + second of the current time.
    int segundosDoDia() const;
};

class Esperador {
public:
    virtual ~Esperador() = default;
    // Waits the given time while the screen repaints; keyboard and mouse input stay queued.
    virtual void espera(int milissegundos) = 0;
};

class RelogioSistema : public Relogio {
public:
    QDateTime agora() const override;
    qint64 monotonicoMs() const override;
};

class EsperadorSistema : public Esperador {
public:
    void espera(int milissegundos) override;
};

// A clock for tests: time only moves when told to or when something waits.
// Each wait advances the clock at once and then gives the simulators their turn.
class RelogioFalso : public Relogio, public Esperador {
public:
    explicit RelogioFalso(QDateTime inicio = QDateTime(QDate(2024, 1, 15), QTime(10, 0, 0)));
    QDateTime agora() const override { return atual_; }
    qint64 monotonicoMs() const override { return monotonico_; }
    void espera(int milissegundos) override;
    void avanca(qint64 milissegundos);
    void ajusta(const QDateTime& quando) { atual_ = quando; }
    // Called after every wait, e.g. to let a peer simulator answer a request.
    std::function<void()> aoEsperar;

private:
    QDateTime atual_;
    qint64 monotonico_ = 0;
};

Relogio& relogio();
Esperador& esperador();
// Install a clock/waiter for the process (nullptr restores the system ones). Not owned.
void instalaRelogio(Relogio* r);
void instalaEsperador(Esperador* e);
