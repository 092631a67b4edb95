#pragma once
// The current-routine marker: the routine the operator's last action entered,
// shown by the error report as "Ultima funcao". One value for the process, so
// every library and screen can set it; only the error report reads it.
#include <QString>

// Stores the routine's qualified name ("Tmov_PDV.addItem") or a step name.
void Define_Rotina_Atual(const QString& rotina);

// The last value stored (empty until the first routine ran).
QString Rotina_Atual();
