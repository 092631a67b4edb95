#pragma once
// The window a box of the program belongs to: boxes open modal over the
// window the operator is working in and centred on it. A box made without
// an owner is a window of its own; once the main window is hidden (the till
// is open) closing such a box used to leave Qt with no visible primary
// window, and Qt ended the program.
class QObject;
class QWidget;

// The modal window shown on top (the till, the payment screen, another box),
// else the active window, else any visible window of the program. Never a
// popup, a tooltip or `fora` (the wait box, which is deleted while others
// may still show). Null when the program shows no window.
QWidget* Janela_Dona_Das_Caixas(const QWidget* fora = nullptr);

// For a box that lives longer than one showing (the password prompt): ties
// its native window to `dona` (stacked over it, not a window of its own for
// the desktop) and centres it on it. Does nothing without an owner.
void Centraliza_Sobre(QWidget* caixa, QWidget* dona);

// When a modal window (a box, the payment screen, a dialog of the till)
// hides, the keyboard goes back to the window it was opened over. A window
// manager would do it; on a till whose X runs without one the keys would go
// to whatever lies under the pointer, or nowhere. The application object
// calls it for every Hide event.
void Devolve_Teclado_Ao_Fechar(QObject* escondido);
