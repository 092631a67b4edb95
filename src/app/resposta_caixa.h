#pragma once
// Answering the program's real boxes with key presses, as a cashier does.
// The boxes carry the property "caixaDialogo" (util/dialogos_qt.h).
#include "base/dialogos.h"

#include <optional>

class QWidget;

// The box of the dialog service on top that waits for the operator
// ("informa", "pergunta", "texto" or "senha"), or null.
QWidget* Caixa_Aberta();
// True while a wait box is shown: the program is busy.
bool Caixa_Aguarde_Aberta();

// Answers `caixa` with keys sent through Envia_Tecla:
//   yes: Enter (the first button: "Confirma", "Sim", "OK"); no: the "Não"
//   button when the box has one, else Esc;
//   a text: typed into a prompt and confirmed with Enter, or the button of
//   that name of a question ("SIM", "NAO", "CANCELAR"...);
//   no text (cancel): Esc.
// Without an answer a box that only informs is closed with Enter, and
// anything else with Esc; false then tells that a question went unanswered.
bool Responde_Caixa(QWidget* caixa, const std::optional<DialogosRoteirizados::Resposta>& resposta,
                    QWidget* principal);
