#pragma once
// Taking back an item already sold on the coupon. Its recovery row is set
// aside first (kept with the sale under its item number negated, never
// offered by a restore), so that a crash between the device's cancel and the
// row's deletion cannot sell the item again; then the device cancels it; only
// then does it leave the item table, the running total and the recovery rows.
class TdtmPDV;
class VendaPdv;

// True when the device cancelled item `codItem`. The pending record being
// edited is dropped either way the device accepts; a refusal shows its
// message and changes nothing. `preVenda` non-zero: the items belong to a
// loaded pre-sale and have no recovery rows.
bool Cancela_Item_Vendido(VendaPdv& venda, TdtmPDV& pdv, int codItem, int preVenda);

// Deletes the recovery row of item `codItem` (set aside for its cancel) and
// commits; false (told to the operator, nothing left pending) when the
// database refused either.
bool Apaga_Recuperacao_Do_Item(TdtmPDV& pdv, int codItem);
