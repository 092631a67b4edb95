/*
 * Implements the clock and waiter seams. The system versions read real time and sleep, while the
 * test clock moves only when told. Two global pointers, defaulting to the system objects, decide
 * what relogio() and esperador() return.
 */
#include "base/relogio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

int Relogio::segundosDoDia() const
{
    const QTime t = agora().time();
    // 10:00:00 gives 36000; the last second of a day gives 86399.
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

QDateTime RelogioSistema::agora() const { return QDateTime::currentDateTime(); }

qint64 RelogioSistema::monotonicoMs() const
{
    // Counts from the first call in the process, not from program start.
    static QElapsedTimer inicio = [] { QElapsedTimer t; t.start(); return t; }();
    return inicio.elapsed();
}

void EsperadorSistema::espera(int milissegundos)
{
    QElapsedTimer t;
    t.start();
    // Runs at least once, in steps of at most 10 ms of events and 10 ms of sleep, so a wait of 0
    // still processes pending events once.
    do {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        const qint64 resta = milissegundos - t.elapsed();
        if (resta > 0)
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(resta, 10)));
    } while (t.elapsed() < milissegundos);
}

RelogioFalso::RelogioFalso(QDateTime inicio) : atual_(std::move(inicio)) {}

void RelogioFalso::avanca(qint64 milissegundos)
{
    atual_ = atual_.addMSecs(milissegundos);
    monotonico_ += milissegundos;
}

void RelogioFalso::espera(int milissegundos)
{
    // The time jumps first, so aoEsperar already sees the advanced clock.
    avanca(milissegundos);
    if (aoEsperar)
        aoEsperar();
}

namespace {
RelogioSistema g_relogioSistema;
EsperadorSistema g_esperadorSistema;
Relogio* g_relogio = &g_relogioSistema;
Esperador* g_esperador = &g_esperadorSistema;
}

Relogio& relogio() { return *g_relogio; }
Esperador& esperador() { return *g_esperador; }
// nullptr restores the system object; the installed object is not owned and must outlive its use.
void instalaRelogio(Relogio* r) { g_relogio = r ? r : &g_relogioSistema; }
void instalaEsperador(Esperador* e) { g_esperador = e ? e : &g_esperadorSistema; }
