/*
 * Due once strictly more than IntervaloMs has passed, or when flagged; either way the flag clears
 * and the timing restarts.
 */
#include "app/controle_atualizacao_web.h"

#include "base/relogio.h"

bool ControleAtualizacaoWeb::deveVerificar()
{
    const qint64 agora = relogio().monotonicoMs();
    if (!noProximoTick_ && agora - ultimaMs_ <= IntervaloMs)
        return false;
    noProximoTick_ = false;
    ultimaMs_ = agora;
    return true;
}
