#pragma once
// When the main window's idle duty looks for a web update: at most once every
// 900 seconds, measured on the monotonic clock so midnight or a clock change
// neither blocks nor repeats it. A new control checks at its first tick.
#include <QtGlobal>

class ControleAtualizacaoWeb {
public:
    static constexpr qint64 IntervaloMs = 900 * 1000;

    // True when a check is due now; the check then counts as done now.
    bool deveVerificar();
    // The next call of deveVerificar() is due whatever the time (after the
    // checkout screen closes).
    void verificarNoProximoTick() { noProximoTick_ = true; }
    bool verificaNoProximoTick() const { return noProximoTick_; }

private:
    bool noProximoTick_ = true;
    qint64 ultimaMs_ = 0;
};
