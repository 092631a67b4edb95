#pragma once
// The issuing company of the till's NFC-e: the one CONFIGNFE row the till
// keeps, built from its general configuration, and read back for the note.
#include "nfce/nota_nfce.h"

#include <QString>

class TdtmNFE;
class TdtmPDV;

// Brings the CONFIGNFE row of the configured CNPJ ("nfce_edtCnpj") up to date
// from the settings; rows of any other CNPJ are deleted. Done once per run
// of the program (`sempre` does it again: tests, a configuration saved).
// Committed; false when the commit failed (the module told the operator).
bool Criar_tabela_empresa_nfce(TdtmPDV& pdv, TdtmNFE& nfe, bool sempre = false);

// The company row whose CNPJ digits are those of `cnpj` (the first row when
// none matches, an empty record without rows).
ConfigNfe Le_Config_Nfe(TdtmNFE& nfe, const QString& cnpj);
