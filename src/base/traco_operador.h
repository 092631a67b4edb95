#pragma once
// The operator's trace: what the program shows the operator in its boxes and
// in the till's status line, told to whoever listens. The program prints it
// to stdout as "[caption] text" when MERKAL_PDV_TRACO is set and while it
// plays a script; nothing listens by default.
#include <QString>

#include <functional>

using DestinoTraco = std::function<void(const QString& titulo, const QString& texto)>;

// Installs the listener (an empty function removes it).
void Define_Traco_Operador(DestinoTraco destino);
void Traco_Operador(const QString& titulo, const QString& texto);
