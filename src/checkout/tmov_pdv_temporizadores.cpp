// The till's timers: server status, price refresh, idle close and scale. None
// of them acts while a sale is in progress.
#include "base/rede.h"
#include "base/rotina_atual.h"
#include "checkout/conexao_loja.h"
#include "checkout/sincronizacao_vendas.h"
#include "checkout/tmov_pdv.h"
#include "data/dtm_pdv.h"
#include "fiscal/dispositivo_fiscal.h"
#include "util/barras_botoes.h"
#include "util/importacao_dados.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

QTimer* Temporizador(QObject* pai, const char* nome, int intervalo)
{
    auto* t = new QTimer(pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setInterval(intervalo);
    return t;
}

}  // namespace

void Tmov_PDV::montaTemporizadores()
{
    timerPing = Temporizador(this, "timerPing", 1000);
    TimerAtualizaTXT = Temporizador(this, "TimerAtualizaTXT", 10000);
    timerClose = Temporizador(this, "timerClose", 30000);
    TimerBalanca = Temporizador(this, "TimerBalanca", 1000);
    connect(timerPing, &QTimer::timeout, this, &Tmov_PDV::timerPingTimer);
    connect(TimerAtualizaTXT, &QTimer::timeout, this, &Tmov_PDV::TimerAtualizaTXTTimer);
    connect(timerClose, &QTimer::timeout, this, &Tmov_PDV::timerCloseTimer);
    connect(TimerBalanca, &QTimer::timeout, this, &Tmov_PDV::TimerBalancaTimer);
    TimerAtualizaTXT->start();
    timerClose->start();
    TimerBalanca->start();
}

void Tmov_PDV::timerPingTimer()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.timerPingTimer"));
    timerPing->stop();
    if (!venda_.vendaEmAndamento()) {
        const bool ativo = Testar_Ping(caminhoLoja_);
        mostraServidor(ativo);
        deixaDeConectar();
        if (!ativo) {
            lojaPerdida_ = true;
        } else {
            // Back (or an outage between two pings): attachments it killed are
            // made again, then what was sold meanwhile goes to the store.
            const EstadoLoja estado = Reconecta_Loja(pdv_, merkal_, receber_, nfe_);
            const bool voltou = lojaPerdida_ || estado == EstadoLoja::Reconectada;
            lojaPerdida_ = estado == EstadoLoja::Fora;
            mostraServidor(!lojaPerdida_);
            // A backlog (many sales made while the store was away) drains
            // 10 coupons a tick between sales, as well as after each sale.
            if (!lojaPerdida_ && (voltou || Ha_Pendencias_Para_Loja(pdv_)))
                sincronizaPendentes();
        }
        if (ativo && ++pingsComSucesso_ == 1)
            TimerAtualizaTXTTimer();
    } else {
        deixaDeConectar();  // a restored sale: the server is not asked until it ends
    }
    timerPing->setInterval(30000);
    timerPing->start();
}

void Tmov_PDV::mostraServidor(bool ativo)
{
    imgPingServidor->setPixmap(Imagem_Programa(ativo ? QStringLiteral("imagens\\ico-server-ok.bmp")
                                                     : QStringLiteral("imagens\\ico-server-erro.bmp")));
    statusPingServidor->setText((ativo ? QStringLiteral("Servidor ativo - ") : QStringLiteral("Servidor Inativo - ")) +
                                caminhoLoja_);
}

bool Tmov_PDV::voltaALoja()
{
    if (!lojaPerdida_)
        return true;
    if (Reconecta_Loja(pdv_, merkal_, receber_, nfe_) == EstadoLoja::Fora) {
        mostraServidor(false);
        return false;
    }
    lojaPerdida_ = false;
    mostraServidor(true);
    return true;
}

ResultadoSincronizacao Tmov_PDV::sincronizaPendentes()
{
    return Sincroniza_Pendentes(pdv_, merkal_, receber_, nfe_, QStringLiteral("T"), QStringLiteral("NAO"),
                         [this](const QString& texto) { say_status_frente(texto); });
}

void Tmov_PDV::deixaDeConectar()
{
    // The server panel tells whether it answered; the status line goes back
    // to the device, unless something else was said meanwhile.
    if (!aguardaServidor_)
        return;
    aguardaServidor_ = false;
    if (statusFrente->text() == venda_.textoStatus(QStringLiteral("Conectando... banco de dados servidor.")))
        say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
}

void Tmov_PDV::TimerAtualizaTXTTimer()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.TimerAtualizaTXTTimer"));
    if (venda_.vendaEmAndamento() || venda_.temItens() || atualizando_) {
        TimerAtualizaTXT->setInterval(30000);
        return;
    }
    atualizando_ = true;
    TimerAtualizaTXT->stop();
    const QString anterior = statusFrente->text();
    const bool ok = AtualizarPrecos(pdv_, [this](int linha, int total) {
        statusFrente->setText(QStringLiteral("Atualizando preços: linha %1 de %2").arg(linha).arg(total));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    statusFrente->setText(anterior);
    if (ok && entradaLiberada_)
        edtBarras->setFocus();
    TimerAtualizaTXT->setInterval(30000);
    TimerAtualizaTXT->start();
    atualizando_ = false;
    atualizacaoConcluida_ = true;
}

void Tmov_PDV::timerCloseTimer()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.timerCloseTimer"));
    if (venda_.vendaEmAndamento() || !atualizacaoConcluida_ || atualizando_ || naoFechaTela_ || !isVisible())
        return;
    // A window the till opened on top (a question, a list) is left alone.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        return;
    close();
}

