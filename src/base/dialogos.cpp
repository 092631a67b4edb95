/*
 * Holds the process-wide dialog service pointer, which starts at a console implementation and is
 * swapped by Instala_Dialogos. It also holds the scripted test service. The console version prints
 * each box to stderr and answers the choice that backs out. The scripted version appends every box
 * to mostrados_ and draws answers from the front of respostas_ through proxima, which counts each
 * missing answer in semResposta_. respostaSim and the prompt methods then read the drawn variant
 * according to which alternative it holds.
 */
#include "base/dialogos.h"

#include <cstdio>

namespace {

// Used when no screen is up (tools, early start-up): prints and declines.
class DialogosConsole : public ServicoDialogos {
public:
    bool Confirma(const QString& mensagem, const QString& titulo, int) override
    {
        imprime(titulo.isEmpty() ? QStringLiteral("Mensagem") : titulo, mensagem);
        return false;
    }
    void Aguarde(const QString&, const QString&) override {}
    void Mensagem(const QString& texto) override { imprime(QString(), texto); }
    bool Pergunta(const QString& texto) override
    {
        imprime(QStringLiteral("Confirmação"), texto);
        return false;
    }
    QString Caixa_Mensagem(const QString& titulo, const QString& texto, int, int botoes) override
    {
        imprime(titulo, texto);
        // With no operator, the console picks the button that backs out of each set: CANCELAR for
        // OK/Cancel and Retry/Cancel, ANULAR for Abort/Retry/Ignore, NAO for the Yes/No sets, and
        // OK for anything else.
        switch (botoes) {
        case 1: case 5: return QStringLiteral("CANCELAR");
        case 2: return QStringLiteral("ANULAR");
        case 3: case 4: return QStringLiteral("NAO");
        default: return QStringLiteral("OK");
        }
    }
    std::optional<QString> Pede_Texto(const PedidoTexto& pedido) override
    {
        imprime(pedido.titulo, pedido.rotulo);
        return std::nullopt;
    }
    bool Pede_Senha(const QString& rotulo, const ConfereSenha&) override
    {
        imprime(QStringLiteral("Senha"), rotulo);
        return false;
    }

private:
    static void imprime(const QString& titulo, const QString& texto)
    {
        std::fprintf(stderr, "[%s] %s\n", titulo.toUtf8().constData(), texto.toUtf8().constData());
    }
};

DialogosConsole g_console;
ServicoDialogos* g_servico = &g_console;

}  // namespace

ServicoDialogos& Dialogos() { return *g_servico; }
// A null argument resets the pointer to the static console object, so Dialogos() always has an
// object to return.
void Instala_Dialogos(ServicoDialogos* servico) { g_servico = servico ? servico : &g_console; }

ConfereSenha Senha_Exata(const QString& esperada)
{
    // The expected text is captured by value, so the checker stays usable after the caller's
    // string is gone.
    return [esperada](const QString& digitada) { return digitada == esperada; };
}

bool pede_senha(const QString& rotulo, const QString& esperada) { return Dialogos().Pede_Senha(rotulo, Senha_Exata(esperada)); }

bool pede_senha(const QString& rotulo, const ConfereSenha& confere) { return Dialogos().Pede_Senha(rotulo, confere); }

bool Botoes_Tem_Confirma(int botoes)
{
    // The code is read as decimal digits: 31 contains a 1 and offers "Confirma", while 23 does
    // not.
    for (const QChar c : QString::number(botoes))
        if (c == QLatin1Char('1'))
            return true;
    return false;
}

QStringList DialogosRoteirizados::textos() const
{
    QStringList r;
    for (const auto& m : mostrados_)
        r << m.texto;
    return r;
}

bool DialogosRoteirizados::proxima(Resposta& resposta)
{
    if (respostas_.empty()) {
        ++semResposta_;
        return false;
    }
    // Answers are consumed first in, first out, one per question or prompt, whatever kind of box
    // asks.
    resposta = std::move(respostas_.front());
    respostas_.pop_front();
    return true;
}

bool DialogosRoteirizados::respostaSim()
{
    Resposta r;
    if (!proxima(r))
        return false;
    // A text answer drawn where a yes/no is expected is still consumed, but it counts as no.
    const bool* sim = std::get_if<bool>(&r);
    return sim && *sim;
}

bool DialogosRoteirizados::Confirma(const QString& mensagem, const QString& titulo, int botoes)
{
    mostrados_.push_back({QStringLiteral("Confirma"), titulo.isEmpty() ? QStringLiteral("Mensagem") : titulo,
                          mensagem, botoes});
    // The && short-circuits, so a purely informative Confirma does not advance the script; only a
    // box offering "Confirma" draws an answer.
    return Botoes_Tem_Confirma(botoes) && respostaSim();
}

void DialogosRoteirizados::Aguarde(const QString& modo, const QString& texto)
{
    const bool criar = modo.toUpper() == QLatin1String("CRIAR");
    mostrados_.push_back({QStringLiteral("Aguarde"), modo, texto, 0});
    // Any mode other than CRIAR closes the box, so a second CRIAR simply keeps it open.
    aguardeAberto_ = criar;
}

void DialogosRoteirizados::Mensagem(const QString& texto)
{
    mostrados_.push_back({QStringLiteral("Mensagem"), QString(), texto, 0});
}

bool DialogosRoteirizados::Pergunta(const QString& texto)
{
    mostrados_.push_back({QStringLiteral("Pergunta"), QStringLiteral("Confirmação"), texto, 0});
    return respostaSim();
}

QString DialogosRoteirizados::Caixa_Mensagem(const QString& titulo, const QString& texto, int, int botoes)
{
    mostrados_.push_back({QStringLiteral("Caixa_Mensagem"), titulo, texto, botoes});
    // Button set 0 is plain OK and consumes no scripted answer.
    if (botoes == 0)
        return QStringLiteral("OK");
    Resposta r;
    if (proxima(r)) {
        // A text answer is returned as the button's name and a yes/no becomes SIM or NAO. A
        // cancelled text (nullopt) matches neither branch and falls through like a missing answer.
        if (const auto* texto = std::get_if<std::optional<QString>>(&r); texto && *texto)
            return **texto;
        if (const bool* sim = std::get_if<bool>(&r))
            return *sim ? QStringLiteral("SIM") : QStringLiteral("NAO");
    }
    return (botoes == 1 || botoes == 5) ? QStringLiteral("CANCELAR") : QStringLiteral("NAO");
}

std::optional<QString> DialogosRoteirizados::Pede_Texto(const PedidoTexto& pedido)
{
    mostrados_.push_back({QStringLiteral("Pede_Texto"), pedido.titulo, pedido.rotulo, 0});
    Resposta r;
    if (proxima(r))
        if (const auto* texto = std::get_if<std::optional<QString>>(&r))
            return *texto;
    return std::nullopt;
}

bool DialogosRoteirizados::Pede_Senha(const QString& rotulo, const ConfereSenha& confere)
{
    mostrados_.push_back({QStringLiteral("Pede_Senha"), QStringLiteral("Senha"), rotulo, 0});
    for (;;) {
        Resposta r;
        if (!proxima(r))
            return false;
        const auto* texto = std::get_if<std::optional<QString>>(&r);
        if (!texto || !*texto)
            return false;
        // Each wrong password records a Confirma with button set 3, which has no "Confirma" digit
        // and so draws no answer; the loop then draws the next text.
        if (confere(**texto))
            return true;
        Confirma(QStringLiteral("Senha inválida"), QString(), 3);
    }
}
