#pragma once
// A customer's bill received by card at the till: one item of the product
// the store set aside for it, at the value typed, paid on the credit-card
// form through the card service. Without the screen: the till's panel only
// asks for the value.
#include "checkout/busca_produto.h"
#include "checkout/item_venda.h"

class TdtmMerkal;
class TdtmPDV;

// The store's product for bills received by card (setting "edtCodRefTefCR");
// 0 when it is not set. Throws when the store cannot be read.
qint64 Produto_Recebimento_Tef(TdtmMerkal& merkal);

// The product as the bill's item shows it: its code is its barcode too.
Produto Produto_Do_Recebimento(Produto produto);

// The pending item as the bill: one unit at `valor`, registered at that
// price, outside any promotion.
void Prepara_Item_Recebimento(ItemVenda& item, double valor);

// A bill receiving given up on the payment screen: the coupon that holds its
// item is cancelled on the device and the sale's recovery rows go. False when
// the device refuses: the sale then stays as it is.
bool Cancela_Recebimento_Tef(TdtmPDV& pdv);
