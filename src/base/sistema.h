#pragma once
// System services: computer name, local address, waits, message boxes.
#include <QString>

// The computer's name: the host name up to its first '.', at most 15 characters.
QString Nome_Computador();

// The first IPv4 address of an interface that is up and not the loopback,
// "127.0.0.1" when there is none.
QString IP_Local();

// Waits through esperador() (the screen repaints; input stays queued).
void Espera(int milissegundos);

// Returns freed heap memory to the system (malloc_trim), then lets the
// application process its pending events when there is one.
void Libera_Memoria();

// On Linux the program never formats numbers or dates through the locale, so
// there is nothing to configure; kept for its callers.
void Configura_Regional();
// Nothing to check on Linux (see Configura_Regional); always true.
bool Verifica_Virgula();

// Forward to Dialogos().
void Mensagem(const QString& texto);
bool Pergunta(const QString& texto);
QString Caixa_Mensagem(const QString& titulo, const QString& texto, int icone, int botoes);
