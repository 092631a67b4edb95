// The shortcut matrix: key x "ecfAtivo2" x "edtCtrlF2" x modifiers.
#include "app/atalhos_principal.h"

#include <gtest/gtest.h>

TEST(AtalhosPrincipal, Matrix)
{
    using A = AcaoAtalho;
    // Ctrl+F5 also opens the fiscal options when the keypad flag is set, as in the second row, so
    // the keypad bit is ignored there; Shift alongside Ctrl is not ignored and gives Nenhuma.
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto ctrlShift = Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    const auto ctrlAlt = Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
    const auto ctrlKeypad = Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier);
    const auto nada = Qt::KeyboardModifiers();
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    struct Caso {
        int tecla;
        Qt::KeyboardModifiers mod;
        bool ativo2, ctrlF2;
        AcaoAtalho acao;
    };
    // Ctrl+F3 gives MenuMovimentacao only when "ecfAtivo2" is on and "edtCtrlF2" is off, and Pdv1
    // in the other three cases. Ctrl+F2 gives Pdv2 whenever "ecfAtivo2" is on, whatever
    // "edtCtrlF2" is. Any extra modifier turns both keys into Nenhuma.
    const Caso casos[] = {
        {Qt::Key_F5, ctrl, false, false, A::OpcoesFiscais},
        {Qt::Key_F5, ctrlKeypad, true, true, A::OpcoesFiscais},
        {Qt::Key_F5, ctrlShift, false, false, A::Nenhuma},
        {Qt::Key_F5, nada, false, false, A::Nenhuma},
        // Ctrl+F3: ecfAtivo2 x edtCtrlF2
        {Qt::Key_F3, ctrl, false, false, A::Pdv1},
        {Qt::Key_F3, ctrl, false, true, A::Pdv1},
        {Qt::Key_F3, ctrl, true, false, A::MenuMovimentacao},
        {Qt::Key_F3, ctrl, true, true, A::Pdv1},
        {Qt::Key_F3, ctrlAlt, true, false, A::Nenhuma},
        {Qt::Key_F3, ctrlShift, false, false, A::Nenhuma},
        // Ctrl+F2
        {Qt::Key_F2, ctrl, false, false, A::Nenhuma},
        {Qt::Key_F2, ctrl, false, true, A::Nenhuma},
        {Qt::Key_F2, ctrl, true, false, A::Pdv2},
        {Qt::Key_F2, ctrl, true, true, A::Pdv2},
        {Qt::Key_F2, ctrlShift, true, false, A::Nenhuma},
        // F10 closes unless Ctrl alone is held
        {Qt::Key_F10, nada, false, false, A::Fechar},
        {Qt::Key_F10, shift, true, true, A::Fechar},
        {Qt::Key_F10, ctrlShift, false, false, A::Fechar},
        {Qt::Key_F10, ctrl, false, false, A::Nenhuma},
        {Qt::Key_F9, nada, false, false, A::Nenhuma},
    };
    // The failure message carries the key in hex, the modifier bits and both flags, so a failing
    // row of the table can be told apart from the others.
    for (const Caso& c : casos)
        EXPECT_EQ(Acao_Do_Atalho(c.tecla, c.mod, c.ativo2, c.ctrlF2), c.acao)
            << std::hex << c.tecla << " mod " << c.mod.toInt() << " ativo2 " << c.ativo2 << " ctrlF2 " << c.ctrlF2;
}
