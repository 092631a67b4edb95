#pragma once
// The child side of the crash harness: the test program run again as a till
// (or cash screen, import, upgrade) on the program folder MERKAL_PDV_HOME,
// stopped by SIGKILL the `vez`-th time the work reaches the point `ponto`.
// A folder holding an invoice database ("Danfe_PDV.kzt") is an NFC-e till.
#include <QString>

// What a child does on the program folder.
enum class Trabalho {
    Venda,         // two items on the till, closed paid in cash (F4, payment screen F9)
    VendaCartao,   // two items, paid by card through the card manager (Ctrl+F2, F9)
    VendaDoisCartoes, // two items, paid by two cards through the SiTef client (Ctrl+F2, 10,00 on the second card, F9)
    CancelaItem,   // two items on the till, the last one cancelled (F5, Enter)
    Suprimento,    // a supply on the cash screen's quick menu
    Sangria,       // a withdrawal on the cash screen's quick menu
    Importacao,    // the till opened with an update file waiting (imported at the first activation)
    Atualizacao,   // the upgrade window's button on the local database
    Reinicio,      // the till opened again: reconciliation and the restore question
    ReinicioFecha, // the till opened again, and a restored sale closed paid in cash
};

QString Nome_Trabalho(Trabalho t);

// The child's arguments after "--filho": work, point ("" none), n-th time,
// answer to the restore question ("SIM"/"NAO").
struct PedidoFilho {
    Trabalho trabalho = Trabalho::Reinicio;
    QString ponto;
    int vez = 1;
    QString resposta = QStringLiteral("NAO");
};

// Exit codes of a child that was not stopped.
constexpr int FILHO_CONCLUIDO = 0;
constexpr int FILHO_PONTO_NAO_ALCANCADO = 3;
constexpr int FILHO_FALHOU = 4;

// Runs the child (argv[1] == "--filho") and returns its exit code.
int Executa_Filho(int argc, char** argv);
