#pragma once
// Quantity promotions, settled when the sale is closed: a promotional unit
// price from a quantity on, per product or per promotion group. The summed
// quantity of each product (or of all products of a group) decides whether
// all their units take the promotional price or go back to the price they
// were registered at.
#include "checkout/item_venda.h"

#include <QString>
#include <functional>
#include <vector>

// One product or group of the sale with a quantity promotion (tblItensPro_Qtd).
// A group and a product of the same number are different keys.
struct LinhaPromocaoQuantidade {
    bool grupo = false;
    qint64 codigo = 0;          // product code, or group code when `grupo`
    int cod_prom_gru = 0;
    double qtd_desconto = 0;    // quantity from which the promotion applies
    double soma_qtd_ven = 0;    // quantity sold
    double vlr_uni_qtd = 0;     // promotional unit price
    double vlr_uni = 0;         // regular unit price
    QString nom_mer;            // product or group name (40)

    bool alcancada() const;     // the sold quantity reached the threshold
};

struct ResumoPromocoesQuantidade {
    bool temPromocoes = false;
    std::vector<LinhaPromocaoQuantidade> linhas;
};

// An item the promotions look at: active, numbered, with a product.
bool Item_Elegivel_Promocao(const ItemVenda& item);

// Totals the sale per product or group and rewrites the prices of its
// items. `nomeGrupo` gives a group's name.
ResumoPromocoesQuantidade Aplica_Promocoes_Quantidade(std::vector<ItemVenda>& itens,
                                                      const std::function<QString(int grupo)>& nomeGrupo);
