#pragma once
// Note values spread over the items (discount, freight, insurance, other)
// and the unit price that reproduces an item's value.
#include <vector>

// The shares of `total` over items of the given values, `totalProdutos`
// being the note's products total: each item but the last gets
// round(total x round(value / totalProdutos, 6), 2), the last what is left,
// so the shares always add up to the total. `meioAcima` rounds the shares'
// halves up (the discount), otherwise to even.
std::vector<double> Rateia_Valor(double total, const std::vector<double>& valores,
                                 double totalProdutos, bool meioAcima);

struct PrecoUnitarioNfce {
    double valor = 0;
    int casas = 4;  // 4, or 10 when 4 decimals cannot give back the item's value
};

// The unit price written for an item: the given one when it times the
// quantity gives the value (at 4 decimals), else value / quantity at 4
// decimals, or at 10 when that still misses the value at 2 decimals
// (10,00 / 3 -> 3,3333; 100,00 / 300 -> 0,3333333333).
PrecoUnitarioNfce Preco_Unitario_Nfce(double quantidade, double unitario, double valorItem);
