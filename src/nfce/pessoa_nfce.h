#pragma once
// The registered customer of a sale as an NFC-e names it.
#include "nfce/nota_da_venda.h"

#include <optional>

class TdtmPDV;

// The customer `codigo` of the till's customer table; nullopt for a code
// below 1, a customer not found or a database error.
std::optional<PessoaNfce> Le_Pessoa_Nfce(TdtmPDV& pdv, qint64 codigo);
