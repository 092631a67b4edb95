#pragma once
// Named points of the work that must survive a crash (a sale's item, its
// closing, a cash movement, an import, an upgrade step). The program passes
// them without doing anything; a test program installs an observer to stop
// the process at one of them and check what the next start recovers.
#include <QString>
#include <functional>

// Tells the observer, if any, that the work reached `nome`.
void Ponto_Controle(const QString& nome);

// Installs the observer (nullptr removes it). Only test programs install one.
void Define_Observador_Pontos(std::function<void(const QString& nome)> observador);
