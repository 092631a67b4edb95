// The till's scale: switched on at the first activation when the settings
// ask for it, read by its timer into the preset quantity of the next item,
// switched off when the till closes.
#include "checkout/balanca_checkout.h"
#include "checkout/tmov_pdv.h"

#include "base/rotina_atual.h"
#include "fiscal/dispositivo_fiscal.h"

#include <QTimer>

void Tmov_PDV::iniciaBalanca()
{
    balancaAtiva_ = false;
    const ConfiguracaoBalanca c = Le_Configuracao_Balanca(pdv_);
    timeoutBalancaMs_ = c.timeoutMs;
    if (!c.ativa)
        return;
    balancaAtiva_ = Balanca_Checkout().AtivaBalcanca(c.modelo, c.handShake, c.paridade, c.stopBits, c.dataBits,
                                                     c.velocidade, c.porta, c.modo);
    if (!balancaAtiva_)
        return;
    intervaloBalancaMs_ = c.intervaloMs;
    // The first reading waits longer: the scale settles after the port opens.
    TimerBalanca->setInterval(intervaloBalancaMs_ + 2000);
    TimerBalanca->start();
}

void Tmov_PDV::encerraBalanca()
{
    if (balancaAtiva_)
        Balanca_Checkout().DesativaBalcanca();
    balancaAtiva_ = false;
}

void Tmov_PDV::TimerBalancaTimer()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.TimerBalancaTimer"));
    TimerBalanca->stop();
    if (!balancaAtiva_) {
        // Without a scale the timer stays idle from here on.
        presetQuantidade_ = 0;
        return;
    }
    const double peso = Balanca_Checkout().Ler_Peso_Balcanca(timeoutBalancaMs_);
    presetQuantidade_ = peso;
    if (peso > 0) {
        say_status_frente(QStringLiteral("Peso da Balança = ") +
                          QString::number(peso, 'g', 10).replace(QLatin1Char('.'), QLatin1Char(',')));
    } else {
        say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
        presetQuantidade_ = 0;
    }
    TimerBalanca->setInterval(intervaloBalancaMs_);
    TimerBalanca->start();
}
