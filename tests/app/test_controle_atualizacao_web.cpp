// The 900-second web-update throttle on the monotonic clock.
#include "app/controle_atualizacao_web.h"
#include "base/relogio.h"

#include <gtest/gtest.h>

TEST(ControleAtualizacaoWeb, ChecksFirstThenEvery900SecondsAcrossMidnight)
{
    RelogioFalso falso(QDateTime(QDate(2024, 1, 15), QTime(23, 50, 0)));
    instalaRelogio(&falso);
    ControleAtualizacaoWeb controle;
    EXPECT_TRUE(controle.deveVerificar());
    EXPECT_FALSE(controle.deveVerificar());

    falso.avanca(900 * 1000);  // 00:05 next day: exactly 900 s is not enough
    EXPECT_FALSE(controle.deveVerificar());
    falso.avanca(1000);
    EXPECT_TRUE(controle.deveVerificar());

    falso.ajusta(QDateTime(QDate(2024, 1, 15), QTime(0, 0, 1)));  // wall clock set back: no effect
    falso.avanca(1000);
    EXPECT_FALSE(controle.deveVerificar());

    controle.verificarNoProximoTick();  // the checkout screen closed
    EXPECT_TRUE(controle.verificaNoProximoTick());
    EXPECT_TRUE(controle.deveVerificar());
    EXPECT_FALSE(controle.verificaNoProximoTick());
    EXPECT_FALSE(controle.deveVerificar());
    instalaRelogio(nullptr);
}
