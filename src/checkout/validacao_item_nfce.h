#pragma once
// The NFC-e check of an item before it takes a number on the coupon: what it
// lacks is shown as mandatory fields and the item is refused.
#include "checkout/item_venda.h"

#include <functional>

class Tger_uteis;

// Normalises the item's NCM to 8 digits and checks it; false (after the
// warning `aviso` and the message) when something is missing.
bool Validar_item_nfce(ItemVenda& item, Tger_uteis& uteis, const std::function<void()>& aviso);
