#pragma once
// The options of the main window: which one an option text selects, and the
// entries of the menu buttons' pop-up menus.
#include <QList>
#include <QString>
#include <QStringList>

enum class OpcaoMenu {
    Nenhuma,
    VerificaAberturaDeArquivo,  // "ger_verifica_abertura_de_arquivo"
    ConfiguraGeral,             // "ger_configura_geral"
    CriacaoDeArquivo,           // "ger_criacao_de_arquivo"
    CaixaAberturaFechamento,    // "cad_caixa_abertura_fechamento"
    OpcoesFiscais,              // "mrg_opcoes_fiscais"
    Pdv,                        // "mov_pdv=1", "mov_pdv=2"
};

struct OpcaoEscolhida {
    OpcaoMenu opcao = OpcaoMenu::Nenhuma;
    QString pdv;  // "01" or "02" for OpcaoMenu::Pdv
};

// The option names in the order they are tried.
const QStringList& Nomes_Opcoes_Menu();

// The first option whose name contains the text (both upper-cased). An empty
// text selects nothing, and a checkout is selected only when the text names
// its number, so "mov_pdv" alone selects nothing.
OpcaoEscolhida Identifica_Opcao(const QString& texto);

// One entry of a pop-up menu.
struct EntradaMenu {
    int tag = 0;
    QString legenda;
};

// The entries of the pop-up menu of kind 1 to 5 (Manutenção, Movimentação,
// Relatórios, Consultas, Gerência). The checkout names come from the settings
// "ecfNomePdv1"/"ecfNomePdv2"; empty ones fall back to the standard captions.
QList<EntradaMenu> Entradas_Do_Menu(int tipo, bool ecfAtivo2, const QString& nomePdv1, const QString& nomePdv2);

// The option an entry's tag selects (empty for an unknown tag).
QString Opcao_Da_Tag(int tag);
