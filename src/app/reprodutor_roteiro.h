#pragma once
// Plays a keystroke script against the real screens, one step at a time and
// only when the application is idle, and the dialog service of a scripted run.
#include "app/roteiro_teclas.h"
#include "base/dialogos.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

// The scripted dialogs of a run: no box ever blocks (answers come from the
// script's "responde" lines) and every box shown is printed to stdout as
// "[titulo] texto", so whoever runs the script can read what the operator saw.
class DialogosDoRoteiro : public DialogosRoteirizados {
public:
    bool Confirma(const QString& mensagem, const QString& titulo, int botoes) override;
    void Aguarde(const QString& modo, const QString& texto) override;
    void Mensagem(const QString& texto) override;
    bool Pergunta(const QString& texto) override;
    QString Caixa_Mensagem(const QString& titulo, const QString& texto, int icone, int botoes) override;
    std::optional<QString> Pede_Texto(const PedidoTexto& pedido) override;
    bool Pede_Senha(const QString& rotulo, const ConfereSenha& confere) override;

private:
    void publica();
    std::size_t publicados_ = 0;
    int semRespostaPublicados_ = 0;
};

class ReprodutorRoteiro : public QObject {
public:
    // Scripted answers: `dialogos` takes the "responde" lines and no box is
    // shown. `principal` is the window pictured or typed into when no other
    // is active.
    ReprodutorRoteiro(std::vector<PassoRoteiro> passos, DialogosRoteirizados& dialogos, QWidget* principal,
                      QObject* parent = nullptr);
    // Real boxes: the program shows them (DialogosQt) and the player answers
    // each with key presses, as a cashier would (app/resposta_caixa.h).
    ReprodutorRoteiro(std::vector<PassoRoteiro> passos, QWidget* principal, QObject* parent = nullptr);

    // Starts playing once the event loop runs. Until the main window is given
    // (definePrincipal) only modal boxes of the start are played into.
    void inicia();
    void definePrincipal(QWidget* principal) { principal_ = principal; }

    // Called once at the end: 0 after the last step or "fim", 1 when a step
    // failed. By default the application's event loops are left with that code.
    std::function<void(int)> aoTerminar;

    bool terminado() const { return terminado_; }
    int resultado() const { return resultado_; }

private:
    void agenda(int ms = 0);
    void quandoOcioso();
    bool respondeCaixaAberta();
    bool executa(const PassoRoteiro& passo);
    void guardaResposta(DialogosRoteirizados::Resposta resposta);
    void termina(int resultado);

    std::vector<PassoRoteiro> passos_;
    std::size_t proximo_ = 0;
    DialogosRoteirizados* dialogos_;  // null: real boxes
    std::deque<DialogosRoteirizados::Resposta> respostas_;  // real boxes: answers not used yet
    QPointer<QWidget> principal_;
    bool terminado_ = false;
    int resultado_ = 0;
};

// Where a key of the script goes: the focus of the popup, modal box or active
// window, else the window itself, else `principal`'s focus.
QWidget* Alvo_Das_Teclas(QWidget* principal);
// A key pressed and released on the target.
void Envia_Tecla(QWidget* principal, QKeyCombination tecla, const QString& texto);
// The characters of `texto`, one key each.
void Digita(QWidget* principal, const QString& texto);
