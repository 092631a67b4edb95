#pragma once
// Waiting in real time for another process (a simulated peer) to do its part.
#include <QElapsedTimer>
#include <QThread>
#include <functional>

// True once `condicao` holds; false after `limiteMs`, so that a broken
// program fails the test instead of hanging it.
inline bool Espera(const std::function<bool()>& condicao, int limiteMs = 10000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > limiteMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}
