/*
 * Prints a card receipt through a loop of attempts. Imprime_Comprovante_Tef repeats Tentativa
 * until the receipt ends printed or not printed. It switches to a management report when a printer
 * fault the operator retried left the linked receipt uncertain. Each attempt closes any open
 * report, checks the printer, opens the receipt and prints the copies, checking the printer after
 * each part. The keyboard is locked while printing and unlocked before every question and at the
 * end.
 */
#include "tef/comprovante_tef.h"

#include "base/dialogos.h"
#include "base/relogio.h"
#include "fiscal/dispositivo_fiscal.h"

#include <optional>

namespace {

const QString NAO_RESPONDE = QStringLiteral("Impressora não responde. Tente imprimir novamente ?");
const QString FIM_DO_PAPEL = QStringLiteral("Fim do papel. Tente imprimir novamente ?");

// How one attempt at the receipt ended.
enum class Fim { Impresso, NaoImpresso, RepeteIgual, RepeteGerencial };

int Imprime_Texto(TipoComprovanteTef tipo, const QString& texto)
{
    return tipo == TipoComprovanteTef::Vinculado ? Imprimir_Vinculado_TEF(texto) : Imprimir_Gerencial_TEF(texto, 7);
}

// A print that failed: when the operator retries and the printer answers,
// the receipt starts again as a management report.
Fim Falha_De_Impressao()
{
    // The keyboard is freed so the operator can answer. A retry restarts only when the printer
    // check answers 0 or 1; otherwise the report is closed and the receipt is given up.
    Travar_Teclado(false);
    const bool repete = Dialogos().Pergunta(NAO_RESPONDE);
    if (repete) {
        Travar_Teclado(true);
        if (Testa_Fim_De_Papel_E_Ativa() < 2) {
            Fechar_Relatorio_TEF();
            return Fim::RepeteGerencial;
        }
    }
    Fechar_Relatorio_TEF();
    return Fim::NaoImpresso;
}

// After each printed part: a printer that needed the operator leaves the
// receipt in doubt, so it starts again as a management report.
std::optional<Fim> Depois_De_Imprimir()
{
    // 0 means the printer stayed ready and printing goes on. 1 (ready only after a retry) restarts
    // as a management report, and 2 (operator declined) gives up. The report is closed in both of
    // these cases.
    const int estado = Testa_Fim_De_Papel_E_Ativa();
    if (estado == 0)
        return std::nullopt;
    Fechar_Relatorio_TEF();
    return estado == 1 ? Fim::RepeteGerencial : Fim::NaoImpresso;
}

Fim Tentativa(const QString& texto, TipoComprovanteTef tipo, const QString& indicePagamento, const QString& valor,
              const QString& documento, int vias)
{
    Travar_Teclado(true);
    // The close result is kept for later: a report that would not close means the printer ignored
    // commands, and retrying repeats the same kind of receipt.
    const bool fechou = Fechar_Relatorio_TEF() == 0;
    const int estado = Testa_Fim_De_Papel_E_Ativa();
    if (estado == 2)
        return Fim::NaoImpresso;  // the operator already declined to retry
    if (!fechou) {
        Travar_Teclado(false);
        return Dialogos().Pergunta(NAO_RESPONDE) ? Fim::RepeteIgual : Fim::NaoImpresso;
    }
    const int aberto = tipo == TipoComprovanteTef::Vinculado ? Abrir_Vinculado_TEF(indicePagamento, valor, documento)
                                                             : Abrir_Gerencial_TEF();
    // A receipt that cannot be opened ends the attempt without asking the operator anything.
    if (aberto != 0)
        return Fim::NaoImpresso;
    if (auto fim = Depois_De_Imprimir())
        return *fim;

    // Eight lines of a space and CR LF separate the copies. The last copy is followed by closing
    // the report instead of a gap.
    const QString intervalo = QString(QStringLiteral(" \r\n")).repeated(8);
    for (int via = 1; via <= vias; ++via) {
        if (Imprime_Texto(tipo, texto) != 0)
            return Falha_De_Impressao();
        if (auto fim = Depois_De_Imprimir())
            return *fim;
        if (via == vias) {
            if (Fechar_Relatorio_TEF() != 0)
                return Falha_De_Impressao();
        } else if (Imprime_Texto(tipo, intervalo) != 0) {
            return Falha_De_Impressao();
        }
        // Example with vias = 3: copy 1, gap, 2 s wait, copy 2, gap, copy 3, close.
        if (via == 1 && vias > 1)
            esperador().espera(2000);
    }
    return Fim::Impresso;
}

} // namespace

int Testa_Fim_De_Papel_E_Ativa()
{
    // repetiu records whether any question was answered yes, so a printer that came back after the
    // operator acted answers 1 instead of 0.
    bool repetiu = false;
    for (;;) {
        const bool ativa = Impressora_Ativa_TEF();
        // Paper is only checked on a printer that answers; an inactive printer gets the no-answer
        // question.
        const bool semPapel = ativa && Fim_de_Papel_TEF();
        if (ativa && !semPapel) {
            esperador().espera(500);
            return repetiu ? 1 : 0;
        }
        Travar_Teclado(false);
        if (!Dialogos().Pergunta(semPapel ? FIM_DO_PAPEL : NAO_RESPONDE))
            return 2;
        Travar_Teclado(true);
        repetiu = true;
    }
}

int Imprime_Comprovante_Tef(const QString& texto, TipoComprovanteTef tipo, const QString& indicePagamento,
                            const QString& valor, const QString& documento, int vias)
{
    // A zero or negative copy count prints once.
    vias = vias < 1 ? 1 : vias;
    for (;;) {
        const Fim fim = Tentativa(texto, tipo, indicePagamento, valor, documento, vias);
        // The switch carries over to every later attempt, so a receipt that fell back never
        // returns to linked.
        if (fim == Fim::RepeteGerencial)
            tipo = TipoComprovanteTef::Gerencial;
        if (fim == Fim::RepeteIgual || fim == Fim::RepeteGerencial)
            continue;
        // The keyboard is unlocked on every way out, printed or not.
        Travar_Teclado(false);
        return fim == Fim::Impresso ? 0 : 1;
    }
}
