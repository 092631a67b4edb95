/*
 * Stores one process-wide routine name in a static string, replaced on each call.
 */
#include "base/rotina_atual.h"

namespace {
QString& marcador()
{
    static QString valor;
    return valor;
}
}  // namespace

void Define_Rotina_Atual(const QString& rotina) { marcador() = rotina; }

QString Rotina_Atual() { return marcador(); }
