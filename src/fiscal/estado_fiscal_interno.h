#pragma once
// Shared by the routines of the device layer (not for callers).
#include "fiscal/componente_ecf.h"
#include "fiscal/tlib_acbr_ecf.h"
#include "fiscal/tlib_fiscal.h"

#include <QString>

inline ComponenteEcf& Ecf() { return libAcbrEcf().AcbrECF(); }

// Fiscal printer mode: the component does the work.
inline bool Modo_Ecf() { return !libFiscal().nfce && !libFiscal().spooler; }

// Models whose card receipts go to the fiscal printer.
inline bool Ecf_Com_Tef() { return Modo_Ecf() && (libFiscal().numeroModelo == 1 || libFiscal().numeroModelo == 4); }
inline bool Nfce_Com_Tef() { return libFiscal().nfce && libFiscal().numeroModelo == 23; }

// The path of the non-fiscal model's state file.
QString Arquivo_Estado_Ecf();
