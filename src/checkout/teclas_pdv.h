#pragma once
// The till's keyboard map: which action a key with its modifiers starts. A
// function key acts as itself under any shift state except exactly Ctrl;
// with exactly Ctrl, F2…F12 are the direct payment keys 11…21.
#include <Qt>
#include <QStringList>

enum class AcaoTecla {
    Nenhuma,
    MenuAtalhos,      // F1
    AbreGaveta,       // F2
    Pagamento,        // F3 (3), F4 (1), F6 (2): codigo is the payment code
    CancelaItem,      // F5
    ConsultaPrecos,   // F7
    Quantidade,       // F8
    Fecha,            // F10, Esc
    ConsultaCliente,  // F11
    FocoProduto,      // F12
    TeclaDireta       // Ctrl+F2…F12: codigo 11…21
};

struct ComandoTecla {
    AcaoTecla acao = AcaoTecla::Nenhuma;
    int codigo = 0;
    // Payment mode of Pagamento/TeclaDireta: "Venda_a_Prazo", "Dinheiro", "Cheque", "Outras_Teclas".
    const char* modo = "";
};

ComandoTecla Comando_Da_Tecla(int tecla, Qt::KeyboardModifiers modificadores);

// Entries of the till's pop-up menu in order ("-" for a separator).
const QStringList& Entradas_Menu_Pdv();
