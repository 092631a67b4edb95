#include "app/reprodutor_roteiro.h"

#include "app/resposta_caixa.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

// ---- DialogosDoRoteiro ----------------------------------------------------

void DialogosDoRoteiro::publica()
{
    // A password prompt may show more than one box per call: print all new ones.
    for (; publicados_ < mostrados().size(); ++publicados_) {
        const Mostrado& m = mostrados()[publicados_];
        const QString titulo = m.titulo.isEmpty() ? m.tipo : m.titulo;
        std::printf("[%s] %s\n", titulo.toUtf8().constData(), m.texto.toUtf8().constData());
    }
    if (semResposta() > semRespostaPublicados_) {
        semRespostaPublicados_ = semResposta();
        std::fprintf(stderr, "merkal-pdv: roteiro sem resposta para a pergunta acima\n");
    }
    std::fflush(stdout);
}

bool DialogosDoRoteiro::Confirma(const QString& mensagem, const QString& titulo, int botoes)
{
    const bool r = DialogosRoteirizados::Confirma(mensagem, titulo, botoes);
    publica();
    return r;
}

void DialogosDoRoteiro::Aguarde(const QString& modo, const QString& texto)
{
    DialogosRoteirizados::Aguarde(modo, texto);
    publica();
}

void DialogosDoRoteiro::Mensagem(const QString& texto)
{
    DialogosRoteirizados::Mensagem(texto);
    publica();
}

bool DialogosDoRoteiro::Pergunta(const QString& texto)
{
    const bool r = DialogosRoteirizados::Pergunta(texto);
    publica();
    return r;
}

QString DialogosDoRoteiro::Caixa_Mensagem(const QString& titulo, const QString& texto, int icone, int botoes)
{
    QString r = DialogosRoteirizados::Caixa_Mensagem(titulo, texto, icone, botoes);
    publica();
    return r;
}

std::optional<QString> DialogosDoRoteiro::Pede_Texto(const PedidoTexto& pedido)
{
    auto r = DialogosRoteirizados::Pede_Texto(pedido);
    publica();
    return r;
}

bool DialogosDoRoteiro::Pede_Senha(const QString& rotulo, const ConfereSenha& confere)
{
    const bool r = DialogosRoteirizados::Pede_Senha(rotulo, confere);
    publica();
    return r;
}

// ---- keys -------------------------------------------------------------------

QWidget* Alvo_Das_Teclas(QWidget* principal)
{
    QWidget* janela = QApplication::activePopupWidget();
    if (!janela)
        janela = QApplication::activeModalWidget();
    if (!janela)
        janela = QApplication::activeWindow();
    if (!janela)
        janela = principal;
    if (!janela)
        return nullptr;
    return janela->focusWidget() ? janela->focusWidget() : janela;
}

void Envia_Tecla(QWidget* principal, QKeyCombination tecla, const QString& texto)
{
    // Looked up per event: the press may open or close the window that takes the release.
    if (QWidget* alvo = Alvo_Das_Teclas(principal)) {
        QKeyEvent aperta(QEvent::KeyPress, tecla.key(), tecla.keyboardModifiers(), texto);
        QCoreApplication::sendEvent(alvo, &aperta);
    }
    if (QWidget* alvo = Alvo_Das_Teclas(principal)) {
        QKeyEvent solta(QEvent::KeyRelease, tecla.key(), tecla.keyboardModifiers(), texto);
        QCoreApplication::sendEvent(alvo, &solta);
    }
}

void Digita(QWidget* principal, const QString& texto)
{
    for (const QChar c : texto) {
        // Qt's code of a printable character is that of its upper case.
        const auto codigo = static_cast<Qt::Key>(c.toUpper().unicode());
        const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        Envia_Tecla(principal, QKeyCombination(mods, codigo), QString(c));
    }
}

// ---- ReprodutorRoteiro -------------------------------------------------------

ReprodutorRoteiro::ReprodutorRoteiro(std::vector<PassoRoteiro> passos, DialogosRoteirizados& dialogos,
                                     QWidget* principal, QObject* parent)
    : QObject(parent), passos_(std::move(passos)), dialogos_(&dialogos), principal_(principal)
{
    aoTerminar = [](int resultado) { QCoreApplication::exit(resultado); };
}

ReprodutorRoteiro::ReprodutorRoteiro(std::vector<PassoRoteiro> passos, QWidget* principal, QObject* parent)
    : QObject(parent), passos_(std::move(passos)), dialogos_(nullptr), principal_(principal)
{
    aoTerminar = [](int resultado) { QCoreApplication::exit(resultado); };
}

void ReprodutorRoteiro::inicia()
{
    agenda();
}

void ReprodutorRoteiro::agenda(int ms)
{
    QTimer::singleShot(ms, this, &ReprodutorRoteiro::quandoOcioso);
}

void ReprodutorRoteiro::quandoOcioso()
{
    if (terminado_)
        return;
    // Work left by the last step (posted events) first; while a wait box is
    // open the program is busy and a key would be discarded, as on a till.
    QCoreApplication::sendPostedEvents();
    const bool aguarde = dialogos_ ? dialogos_->aguardeAberto() : Caixa_Aguarde_Aberta();
    // While the program starts there is nothing to type into but its own
    // boxes (the database-path dialog); wait for one of them or the main window.
    if (aguarde || (!principal_ && !QApplication::activeModalWidget())) {
        agenda(10);
        return;
    }
    // A real box takes its answer before the script goes on.
    if (!dialogos_ && respondeCaixaAberta())
        return;
    if (proximo_ >= passos_.size()) {
        termina(0);
        return;
    }
    const PassoRoteiro& passo = passos_[proximo_++];
    // The next step is due before this one runs: a key may open a modal
    // window (the till), whose own loop must keep the script going.
    agenda(passo.tipo == PassoRoteiro::Tipo::Espera ? passo.ms : 0);
    executa(passo);
}

bool ReprodutorRoteiro::executa(const PassoRoteiro& passo)
{
    using Tipo = PassoRoteiro::Tipo;
    switch (passo.tipo) {
    case Tipo::Tecla:
        Envia_Tecla(principal_, passo.tecla, Texto_Da_Tecla(passo.tecla));
        break;
    case Tipo::Texto:
        Digita(principal_, passo.texto);
        break;
    case Tipo::Codigo:
        Digita(principal_, passo.texto);
        Envia_Tecla(principal_, QKeyCombination(Qt::Key_Return), QStringLiteral("\r"));
        break;
    case Tipo::Responde:
        guardaResposta(passo.sim);
        break;
    case Tipo::RespondeTexto:
        guardaResposta(std::optional<QString>(passo.texto));
        break;
    case Tipo::RespondeCancela:
        guardaResposta(std::optional<QString>());
        break;
    case Tipo::Espera:
        break;
    case Tipo::Captura: {
        QWidget* janela = QApplication::activeWindow() ? QApplication::activeWindow() : principal_.data();
        if (!janela || !janela->grab().save(passo.texto)) {
            std::fprintf(stderr, "merkal-pdv: roteiro, linha %d: não foi possível gravar %s\n", passo.linha,
                         passo.texto.toUtf8().constData());
            termina(1);
            return false;
        }
        break;
    }
    case Tipo::Fim:
        termina(0);
        return false;
    case Tipo::Operador:
        // The program goes on in the hands of the person at the keyboard.
        terminado_ = true;
        return false;
    }
    return true;
}

void ReprodutorRoteiro::guardaResposta(DialogosRoteirizados::Resposta resposta)
{
    if (!dialogos_) {
        respostas_.push_back(std::move(resposta));
        return;
    }
    if (const bool* sim = std::get_if<bool>(&resposta))
        dialogos_->responde(*sim);
    else
        dialogos_->respondeTexto(std::get<std::optional<QString>>(resposta));
}

bool ReprodutorRoteiro::respondeCaixaAberta()
{
    QWidget* caixa = Caixa_Aberta();
    if (!caixa)
        return false;
    agenda(0);
    // As with the scripted answers, a box that only informs takes none.
    const bool pergunta = caixa->property("caixaDialogo").toString() != QLatin1String("informa");
    std::optional<DialogosRoteirizados::Resposta> resposta;
    if (pergunta && !respostas_.empty()) {
        resposta = std::move(respostas_.front());
        respostas_.pop_front();
    }
    if (!Responde_Caixa(caixa, resposta, principal_))
        std::fprintf(stderr, "merkal-pdv: roteiro sem resposta para a pergunta acima\n");
    return true;
}

void ReprodutorRoteiro::termina(int resultado)
{
    if (terminado_)
        return;
    terminado_ = true;
    resultado_ = resultado;
    if (aoTerminar)
        aoTerminar(resultado);
}
