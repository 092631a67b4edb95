/*
 * Keeps the sale's items in order, and the last one may be the item being edited. addItem opens
 * that item, postaPendente closes it and cancelaPendente drops it, while acrescentaItem inserts
 * other items ahead of it. The total is kept rounded to two decimals and counts only active items
 * that have an item number. zera resets the sale, its payment, cards and documents.
 */
#include "checkout/venda_pdv.h"

#include "base/arredondamento.h"

std::vector<const ItemVenda*> VendaPdv::itensVisiveis() const
{
    std::vector<const ItemVenda*> r;
    for (const ItemVenda& i : itens_)
        if (i.item_ativo)
            r.push_back(&i);
    return r;
}

std::vector<ItemVenda> VendaPdv::itensVendidos() const
{
    std::vector<ItemVenda> r;
    for (const ItemVenda& i : itens_)
        if (i.item_ativo && i.cod_item > 0 && i.cod_pro > 0)
            r.push_back(i);
    return r;
}

bool VendaPdv::addItem()
{
    if (editando_)
        return false;
    ItemVenda novo;
    novo.qtd_ven = 1;
    itens_.push_back(novo);
    editando_ = true;
    // The pending item alone does not count; the flag drops only when a second item is added.
    if (itens_.size() > 1)
        semItens_ = false;
    return true;
}

ItemVenda* VendaPdv::pendente()
{
    return editando_ && !itens_.empty() ? &itens_.back() : nullptr;
}

void VendaPdv::cancelaPendente()
{
    if (!editando_)
        return;
    itens_.pop_back();
    editando_ = false;
}

void VendaPdv::postaPendente()
{
    if (!editando_)
        return;
    ItemVenda& item = itens_.back();
    // An item that got no item number stays in the list but inactive, so it is not shown, sold or
    // totalled.
    if (item.cod_item == 0)
        item.item_ativo = false;
    editando_ = false;
}

void VendaPdv::acrescentaItem(const ItemVenda& item)
{
    // Inserting before the pending item keeps it last, so pendente() still returns it.
    const auto onde = editando_ && !itens_.empty() ? itens_.end() - 1 : itens_.end();
    itens_.insert(onde, item);
    semItens_ = false;
}

void VendaPdv::somaAoTotal(double subTotal)
{
    total_ = Arredonda_Decimal(total_ + subTotal, 2);
}

void VendaPdv::recalculaTotal()
{
    total_ = 0;
    for (const ItemVenda& i : itens_)
        if (i.item_ativo && i.cod_item > 0)
            somaAoTotal(i.sub_tot);
}

bool VendaPdv::removeItem(int codItem)
{
    for (auto i = itens_.begin(); i != itens_.end(); ++i) {
        // Code 0 matches no item.
        if (codItem == 0 || i->cod_item != codItem)
            continue;
        total_ = Arredonda_Decimal(total_ - i->sub_tot, 2);
        itens_.erase(i);
        return true;
    }
    return false;
}

QString VendaPdv::textoStatus(const QString& texto) const
{
    const QString base = consulta_ ? QStringLiteral("Consulta de preços ativada") : texto;
    // With tabela 2 this gives "<text> (Tabela 2)"; price-check mode replaces the text.
    return base + QStringLiteral(" (Tabela %1)").arg(tabela_);
}

void VendaPdv::zeraCartoes()
{
    for (CartaoVenda& c : cartoes_)
        c = CartaoVenda{};
}

void VendaPdv::zera()
{
    itens_.clear();
    editando_ = false;
    semItens_ = true;
    emAndamento_ = false;
    consulta_ = false;
    total_ = 0;
    pagamento_.Zera();
    cliente_ = 0;
    zeraCartoes();
    documento_ = {};
    nfce_ = {};
    recebimentoCartao_ = false;
    reimpressaoOutroPdv_ = false;
}
