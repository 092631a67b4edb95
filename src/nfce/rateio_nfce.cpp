/*
 * Spreads a note-level amount over items by their share of the products total, and picks a unit
 * price precise enough to give back an item's value.
 */
#include "nfce/rateio_nfce.h"

#include "base/arredondamento.h"
#include "nfce/formatos_nfce.h"

std::vector<double> Rateia_Valor(double total, const std::vector<double>& valores,
                                 double totalProdutos, bool meioAcima)
{
    std::vector<double> partes(valores.size(), 0.0);
    double distribuido = 0;
    for (std::size_t i = 0; i < valores.size(); ++i) {
        // The last item takes the remainder: 10 over values 1, 1, 1 with products 3 gives ratio
        // 0.333333 and shares 3.33, 3.33 and 3.34.
        if (i + 1 == valores.size()) {
            partes[i] = Arredonda_Decimal(total - distribuido, 2);
            break;
        }
        const double razao = Arredonda_Decimal(Divide(valores[i], totalProdutos), 6);
        const double parte = meioAcima ? Arredonda_Meio_Acima(total * razao, 2)
                                       : Arredonda_Decimal(total * razao, 2);
        partes[i] = parte;
        distribuido = Arredonda_Decimal(distribuido + parte, 2);
    }
    return partes;
}

PrecoUnitarioNfce Preco_Unitario_Nfce(double quantidade, double unitario, double valorItem)
{
    PrecoUnitarioNfce preco{unitario, 4};
    // A zero quantity keeps the given price and avoids dividing by zero.
    if (quantidade == 0)
        return preco;
    if (Arredonda_Decimal(unitario * quantidade, 4) != Arredonda_Decimal(valorItem, 4)) {
        preco.valor = Arredonda_Decimal(valorItem / quantidade, 4);
        if (Arredonda_Decimal(preco.valor * quantidade, 2) != Arredonda_Decimal(valorItem, 2)) {
            preco.valor = Arredonda_Decimal(valorItem / quantidade, 10);
            preco.casas = 10;
        }
    }
    return preco;
}
