#pragma once
// The item lines of a non-fiscal receipt on a spooler printer, printed
// between the receipt's header and the totals that the device layer prints
// when the receipt closes.
#include "checkout/item_venda.h"
#include "checkout/mensagens_cupom.h"

#include <QStringList>
#include <vector>

// The groups of four texts (position, text, line mark, alignment) of the
// items, in table order, as the extra-document "PRINT" command takes them.
QStringList Grupos_Itens_NF_Spooler(const std::vector<ItemVenda>& itens, ModoDescricao modo);

// Sends those groups to the receipt being printed, only in the device layer's
// spooler mode (not NFC-e). False when nothing was sent.
bool Imprime_itens_NF_Spooler(const std::vector<ItemVenda>& itens, ModoDescricao modo);
