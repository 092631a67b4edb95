/*
 * Settles quantity promotions in three passes over the sale's items. The first finds whether any
 * item has one. The second totals the sold quantity per product or group line. The third rewrites
 * every such item's price from its line's verdict. Lines are kept in a vector and found by a
 * linear search on the (group flag, code) key.
 */
#include "checkout/promocoes_quantidade.h"

#include "base/arredondamento.h"

bool LinhaPromocaoQuantidade::alcancada() const
{
    // Both sides are rounded to three decimals before comparing. A threshold of 3 is reached by
    // items of 2 and 1 units, but not by 2.5 units sold.
    return !(Arredonda(qtd_desconto, 3) > Arredonda(soma_qtd_ven, 3));
}

bool Item_Elegivel_Promocao(const ItemVenda& item)
{
    return item.item_ativo && item.cod_item > 0 && item.cod_pro > 0;
}

namespace {

bool Tem_Promocao_Quantidade(const ItemVenda& item)
{
    return Item_Elegivel_Promocao(item) && item.qtd_desconto > 0 && item.vlr_uni_qtd > 0;
}

// The returned pointer points into the vector and stays valid only until the next push_back.
LinhaPromocaoQuantidade* Linha_Do_Item(std::vector<LinhaPromocaoQuantidade>& linhas, const ItemVenda& item)
{
    const bool grupo = item.cod_prom_gru > 0;
    const qint64 codigo = grupo ? item.cod_prom_gru : item.cod_pro;
    for (LinhaPromocaoQuantidade& l : linhas)
        if (l.grupo == grupo && l.codigo == codigo)
            return &l;
    return nullptr;
}

}  // namespace

ResumoPromocoesQuantidade Aplica_Promocoes_Quantidade(std::vector<ItemVenda>& itens,
                                                      const std::function<QString(int grupo)>& nomeGrupo)
{
    ResumoPromocoesQuantidade r;
    for (const ItemVenda& item : itens)
        if (Tem_Promocao_Quantidade(item))
            r.temPromocoes = true;
    if (!r.temPromocoes)
        return r;

    for (const ItemVenda& item : itens) {
        if (!Tem_Promocao_Quantidade(item))
            continue;
        LinhaPromocaoQuantidade* linha = Linha_Do_Item(r.linhas, item);
        if (!linha) {
            LinhaPromocaoQuantidade nova;
            nova.grupo = item.cod_prom_gru > 0;
            nova.codigo = nova.grupo ? item.cod_prom_gru : item.cod_pro;
            nova.cod_prom_gru = item.cod_prom_gru;
            // The threshold and the promotional price likewise come from the line's first item
            // only; later items of the group with other values do not change them.
            nova.qtd_desconto = item.qtd_desconto;
            nova.vlr_uni_qtd = item.vlr_uni_qtd;
            nova.nom_mer = (nova.grupo && nomeGrupo ? nomeGrupo(item.cod_prom_gru) : item.desc_pro).left(40);
            // A group takes the prices of its first item.
            nova.vlr_uni = item.vlr_uni_arm_qtd;
            r.linhas.push_back(nova);
            linha = &r.linhas.back();
        }
        linha->soma_qtd_ven = Arredonda_Decimal(linha->soma_qtd_ven + item.qtd_ven, 3);
    }

    for (ItemVenda& item : itens) {
        if (!Tem_Promocao_Quantidade(item))
            continue;
        // Never null: the pass above opened a line for each item that passes the same test.
        const LinhaPromocaoQuantidade* linha = Linha_Do_Item(r.linhas, item);
        if (!linha->alcancada()) {
            // Below the threshold an item changes only when its price differs from the registered
            // one, so an untouched item keeps its subtotal.
            if (item.vlr_uni != item.vlr_uni_arm_qtd) {
                item.vlr_uni = item.vlr_uni_arm_qtd;
                item.sub_tot = Arredonda_Decimal(item.qtd_ven * item.vlr_uni, 2);
            }
        } else {
            // Once the threshold is reached, every unit takes the promotional price: 3 units at
            // 1.99 give 5.97.
            item.vlr_uni = linha->vlr_uni_qtd;
            item.sub_tot = Arredonda_Decimal(item.qtd_ven * item.vlr_uni, 2);
        }
    }
    return r;
}
