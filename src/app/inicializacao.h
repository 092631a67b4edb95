#pragma once
// The start of the program with its screens: the splash window, the local
// configuration file (asking for the database path when it is missing), and
// the data modules and the utility module in their fixed order.
#include <functional>

class QWidget;

// What the start decided.
enum class InicioPrograma {
    Continuar,   // modules created: run the main window
    Encerrar,    // the operator cancelled the database-path dialog
};

// Steps 2 to 5 of the start: splash, Config_PDV.ini (message "Arquivo de
// configuração Config_PDV.ini não encontrado" and the path dialog when it is
// missing; "CANCEL" ends the program), then the data modules (dtmPDV,
// dtmMerkal, dtmReceber, dtmNFE) and ger_uteis, then `criaJanelaPrincipal`.
// A module that cannot be made (the invoice database not answering) is
// reported and left out; the program goes on.
InicioPrograma Inicia_Programa(const std::function<QWidget*()>& criaJanelaPrincipal);

// Ends what the start made: the modules' transactions are rolled back and
// their connections detached before the process ends.
void Encerra_Programa();
