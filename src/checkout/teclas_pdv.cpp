/*
 * Turns a key and its modifiers into one of the till's actions, and keeps the pop-up menu's
 * entries. Only Shift, Ctrl and Alt are considered, and only the exact Ctrl state changes the
 * meaning of a function key.
 */
#include "checkout/teclas_pdv.h"

ComandoTecla Comando_Da_Tecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Masking drops the keypad and Meta bits, so Shift+F4 still reads as the cash payment and a
    // keypad Enter is unaffected.
    const Qt::KeyboardModifiers estado = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (estado == Qt::ControlModifier) {
        if (tecla >= Qt::Key_F2 && tecla <= Qt::Key_F12)
            return {AcaoTecla::TeclaDireta, 11 + (tecla - Qt::Key_F2), "Outras_Teclas"};
        // Exactly Ctrl with any other key, Ctrl+F1 and Ctrl+Esc included, yields Nenhuma.
        return {};
    }
    switch (tecla) {
    case Qt::Key_F1: return {AcaoTecla::MenuAtalhos};
    case Qt::Key_F2: return {AcaoTecla::AbreGaveta};
    case Qt::Key_F3: return {AcaoTecla::Pagamento, 3, "Venda_a_Prazo"};
    case Qt::Key_F4: return {AcaoTecla::Pagamento, 1, "Dinheiro"};
    case Qt::Key_F5: return {AcaoTecla::CancelaItem};
    case Qt::Key_F6: return {AcaoTecla::Pagamento, 2, "Cheque"};
    case Qt::Key_F7: return {AcaoTecla::ConsultaPrecos};
    case Qt::Key_F8: return {AcaoTecla::Quantidade};
    case Qt::Key_F10:
    case Qt::Key_Escape: return {AcaoTecla::Fecha};
    case Qt::Key_F11: return {AcaoTecla::ConsultaCliente};
    case Qt::Key_F12: return {AcaoTecla::FocoProduto};
    default: return {};
    }
}

const QStringList& Entradas_Menu_Pdv()
{
    // Built once on first call. The text "TEF Receber conta com Cartão" is matched verbatim when
    // the menu's actions are enabled, so it must not change on its own.
    static const QStringList entradas{
        "F2 - Abre gaveta", "F3 - Venda a prazo", "F4 - Dinheiro", "F6 - Cheque", "F5 - Cancela item",
        "F8 - X quantidade", "F7 - Consulta preços", "F11 - Consulta cliente", "F12 - Codigo de barras", "-",
        "Tabela de preço - 1", "Tabela de preço - 2", "-", "TEF ADM - Sitef", "TEF ADM - Cielo",
        "TEF Receber conta com Cartão", "-", "Imprimir cupom de uma Pré-venda", "Eliminar Pré-venda",
        "Reimpressão de cupom de outro PDV", "-", "Fechar menu atalhos", "ESC - Sair"};
    return entradas;
}
