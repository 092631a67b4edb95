#pragma once
// Starting the card manager program when it does not answer.
#include <QString>
#include <functional>

// Starts the manager named by its Windows path (e.g. "C:\TEF_DIAL\tef_dial.exe")
// and does not wait for it. True when it was started.
using LancadorGerenciador = std::function<bool(const QString& programa)>;

// The program's launcher: the command line in the environment variable
// MERKAL_TEF_GERENCIADOR when set (a Linux manager and its arguments, e.g.
// "merkal-gerenciador-tef --pasta /srv/pdv/drives/c/TEF_DIAL"), otherwise the
// given program mapped by Caminho_Local when it is an executable file.
// Started detached with the work folder as its current folder.
bool Inicia_Gerenciador_Tef(const QString& programa);
