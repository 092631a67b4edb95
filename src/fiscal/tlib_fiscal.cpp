/*
 * Holds the device-layer state for the whole run and keeps the current spooler printer present in
 * the freshly read list.
 */
#include "fiscal/tlib_fiscal.h"

#include "fiscal/documento_spooler.h"

TLibFiscal::TLibFiscal()
{
    carregaImpressoras();
}

void TLibFiscal::carregaImpressoras()
{
    CBImpressoras = DocumentoSpooler::Impressoras();
    // A printer that has disappeared is replaced by the first one listed, or by an empty name when
    // no printers are listed.
    if (!CBImpressoras.contains(impressoraAtual))
        impressoraAtual = CBImpressoras.value(0);
}

TLibFiscal& libFiscal()
{
    static TLibFiscal instancia;
    return instancia;
}
