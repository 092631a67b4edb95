#pragma once
// The main window's keyboard shortcuts as a pure decision.
#include <Qt>

enum class AcaoAtalho {
    Nenhuma,          // the key is not a shortcut (not handled)
    OpcoesFiscais,    // "mrg_opcoes_fiscais"
    Pdv1,             // "mov_pdv=1"
    Pdv2,             // "mov_pdv=2"
    MenuMovimentacao, // pop up the Movimentação menu at its button
    Fechar,           // close the main window
};

// Ctrl+F5, Ctrl+F3 and Ctrl+F2 need Ctrl alone (the keypad flag is ignored);
// F10 closes with any other modifiers. The booleans are the settings
// "ecfAtivo2" and "edtCtrlF2".
AcaoAtalho Acao_Do_Atalho(int tecla, Qt::KeyboardModifiers modificadores, bool ecfAtivo2, bool edtCtrlF2);
