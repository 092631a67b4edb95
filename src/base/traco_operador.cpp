/*
 * Keeps a single listener in a function-local static; Traco_Operador calls it only while one is
 * installed.
 */
#include "base/traco_operador.h"

namespace {

DestinoTraco& Destino()
{
    static DestinoTraco destino;
    return destino;
}

}  // namespace

void Define_Traco_Operador(DestinoTraco destino)
{
    Destino() = std::move(destino);
}

void Traco_Operador(const QString& titulo, const QString& texto)
{
    if (Destino())
        Destino()(titulo, texto);
}
