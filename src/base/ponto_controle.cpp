/*
 * Keeps one process-wide observer, set by Define_Observador_Pontos, and passes each checkpoint
 * name to it; without an observer, checkpoints do nothing.
 */
#include "base/ponto_controle.h"

namespace {
std::function<void(const QString&)>& observador()
{
    static std::function<void(const QString&)> o;
    return o;
}
}  // namespace

void Ponto_Controle(const QString& nome)
{
    if (observador())
        observador()(nome);
}

void Define_Observador_Pontos(std::function<void(const QString& nome)> o)
{
    observador() = std::move(o);
}
