/*
 * Turns a key and its modifiers into one shortcut action; the caller carries it out.
 */
#include "app/atalhos_principal.h"

AcaoAtalho Acao_Do_Atalho(int tecla, Qt::KeyboardModifiers modificadores, bool ecfAtivo2, bool edtCtrlF2)
{
    // Ctrl+F10 is therefore Ctrl alone and falls to the default, doing nothing, while Shift+F10 or
    // Ctrl+Shift+F10 reach the F10 test and close.
    const bool soCtrl = (modificadores & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (soCtrl) {
        switch (tecla) {
        case Qt::Key_F5:
            return AcaoAtalho::OpcoesFiscais;
        case Qt::Key_F3:
            // edtCtrlF2 wins over ecfAtivo2: with it set, Ctrl+F3 opens checkout 1 whatever the
            // other setting.
            if (edtCtrlF2)
                return AcaoAtalho::Pdv1;
            return ecfAtivo2 ? AcaoAtalho::MenuMovimentacao : AcaoAtalho::Pdv1;
        case Qt::Key_F2:
            return ecfAtivo2 ? AcaoAtalho::Pdv2 : AcaoAtalho::Nenhuma;
        default:
            return AcaoAtalho::Nenhuma;
        }
    }
    return tecla == Qt::Key_F10 ? AcaoAtalho::Fechar : AcaoAtalho::Nenhuma;
}
