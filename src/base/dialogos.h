#pragma once
// The operator-dialog service. Every message, question, wait box and input
// prompt of the program goes through it: the Qt implementation (src/util)
// shows modal boxes, the scripted one below answers from a test script and
// records what was shown. No screen calls QMessageBox or QInputDialog itself.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// What a text prompt shows.
struct PedidoTexto {
    QString titulo;     // window caption
    QString rotulo;     // label beside the edit
    QString inicial;    // initial text
    bool mascarado = false;  // password entry: shown as '*'
};

// Checks a typed password; the prompt never needs the stored value itself,
// so a stored hash works as well as the password of the day.
using ConfereSenha = std::function<bool(const QString& digitada)>;

// A checker that accepts exactly `esperada`.
ConfereSenha Senha_Exata(const QString& esperada);

class ServicoDialogos {
public:
    virtual ~ServicoDialogos() = default;

    // Message box. `botoes` is read digit by digit: 1 "Confirma", 2 "Cancela",
    // 3 "Fechar", 4 the flat "Fechar". Caption "Mensagem" when `titulo` is empty.
    // True only when the operator pressed "Confirma".
    virtual bool Confirma(const QString& mensagem, const QString& titulo, int botoes) = 0;

    // Wait box: mode "CRIAR" shows it (with `texto` under "Aguarde..."), any
    // other mode closes it. Modes are compared upper-cased.
    virtual void Aguarde(const QString& modo, const QString& texto) = 0;

    // Plain modal message with an OK button.
    virtual void Mensagem(const QString& texto) = 0;

    // Yes/No question under the caption "Confirmação"; true for Yes.
    virtual bool Pergunta(const QString& texto) = 0;

    // Message box with an icon kind (1 error, 2 question, 3 warning, 4 information)
    // and a Windows button-set code (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore,
    // 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel). Returns the button pressed:
    // "OK", "CANCELAR", "ANULAR", "REPETIR", "IGNORAR", "SIM" or "NAO".
    virtual QString Caixa_Mensagem(const QString& titulo, const QString& texto, int icone, int botoes) = 0;

    // Text prompt; nullopt when the operator cancelled (Esc).
    virtual std::optional<QString> Pede_Texto(const PedidoTexto& pedido) = 0;

    // Password prompt under the caption "Senha" with `rotulo` beside the box.
    // True only when `confere` accepts what the operator typed; a wrong one
    // shows Confirma("Senha inválida", "", 3) and asks again; false on cancel.
    virtual bool Pede_Senha(const QString& rotulo, const ConfereSenha& confere) = 0;
};

// The program's password prompt, through the installed service.
bool pede_senha(const QString& rotulo, const QString& esperada);
bool pede_senha(const QString& rotulo, const ConfereSenha& confere);

// The service of the process. Until one is installed, a console fallback
// prints to stderr and answers every question with "no"/cancel.
ServicoDialogos& Dialogos();
// Installs a service (not owned); nullptr restores the console fallback.
void Instala_Dialogos(ServicoDialogos* servico);

// True when `botoes` offers "Confirma", i.e. the box is a question.
bool Botoes_Tem_Confirma(int botoes);

// Test implementation: answers from a script, records everything shown.
// Boxes that only inform (Confirma without a "Confirma" button, Mensagem,
// Aguarde) need no answer; questions and prompts take the next answer of the
// script, and one without an answer is recorded in `semResposta` and answered
// "no"/cancel.
class DialogosRoteirizados : public ServicoDialogos {
public:
    struct Mostrado {
        QString tipo;    // "Confirma", "Aguarde", "Mensagem", "Pergunta", "Caixa_Mensagem", "Pede_Texto"
        QString titulo;
        QString texto;
        int botoes = 0;
    };
    using Resposta = std::variant<bool, std::optional<QString>>;

    // Next question is answered yes/no.
    void responde(bool sim) { respostas_.push_back(sim); }
    // Next prompt is answered with a text, or cancelled with nullopt; a
    // Caixa_Mensagem takes a text as the button's name.
    void respondeTexto(std::optional<QString> texto) { respostas_.push_back(std::move(texto)); }

    const std::vector<Mostrado>& mostrados() const { return mostrados_; }
    // Texts of everything shown, in order.
    QStringList textos() const;
    // Questions asked with no answer left in the script.
    int semResposta() const { return semResposta_; }
    std::size_t respostasPendentes() const { return respostas_.size(); }
    void limpa() { mostrados_.clear(); respostas_.clear(); semResposta_ = 0; }

    bool Confirma(const QString& mensagem, const QString& titulo, int botoes) override;
    void Aguarde(const QString& modo, const QString& texto) override;
    void Mensagem(const QString& texto) override;
    bool Pergunta(const QString& texto) override;
    QString Caixa_Mensagem(const QString& titulo, const QString& texto, int icone, int botoes) override;
    std::optional<QString> Pede_Texto(const PedidoTexto& pedido) override;
    // Takes text answers until one is the expected password (each wrong one
    // records "Senha inválida"); a cancelled or missing answer gives false.
    bool Pede_Senha(const QString& rotulo, const ConfereSenha& confere) override;

    // True while a wait box created by Aguarde("CRIAR") is open.
    bool aguardeAberto() const { return aguardeAberto_; }

private:
    bool proxima(Resposta& resposta);
    bool respostaSim();
    std::vector<Mostrado> mostrados_;
    std::deque<Resposta> respostas_;
    int semResposta_ = 0;
    bool aguardeAberto_ = false;
};
