#pragma once
// Registering the item being entered: the coupon opened before the first
// item, the sale on the device, the item number taken from it, the posted
// record, its copy in the recovery table and the running total. No widgets:
// the screen shows what the result asks for.
#include "checkout/busca_produto.h"
#include "checkout/venda_pdv.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TdtmPDV;

enum class ResultadoRegistro {
    SemProduto,     // the pending record has no product
    Bloqueado,      // device status, coupon opening or pending card transaction stopped it
    PedePreco,      // price 0 or less: the operator types the price
    Recusado,       // the device refused the item: the record stays pending
    Registrado,
};

struct OpcoesRegistro {
    bool descricaoPorNome = false;  // "NOME" print mode: description, else the nickname
    bool legenda = false;           // "ecfLegendaImetro"
    int preVenda = 0;               // a loaded pre-sale keeps its own item rows
};

class RegistroItem {
public:
    RegistroItem(VendaPdv& venda, BuscaProduto& busca, TdtmPDV& pdv);

    OpcoesRegistro& opcoes() { return opcoes_; }
    // The product look-up the items are registered with.
    BuscaProduto& busca() { return busca_; }
    // Card transactions left pending, checked before a coupon opens (non-zero blocks).
    void defineTransacaoPendente(std::function<int()> verifica) { transacaoPendente_ = std::move(verifica); }

    // The NFC-e check of an item (run only while the till emits NFC-e; it
    // shows its own messages). Without one every item passes.
    void defineValidacaoNfce(std::function<bool(ItemVenda&)> valida) { validaNfce_ = std::move(valida); }

    // Registers the pending record from its product; with `recalculaPreco`
    // the sale price is read again (not after a typed or pre-sale price).
    ResultadoRegistro Imprimir_o_Produto(const Produto& produto, bool recalculaPreco);

    // "Impressora: <status>" after the last device step, for the status line.
    const QString& textoStatus() const { return status_; }
    // True while the device is selling the item (the item number comes from it).
    bool vendendoItem() const { return vendendo_; }

private:
    bool abreCupomSeLivre();
    void gravaRecuperacao(const ItemVenda& item);

    VendaPdv& venda_;
    BuscaProduto& busca_;
    TdtmPDV& pdv_;
    OpcoesRegistro opcoes_;
    std::function<int()> transacaoPendente_;
    std::function<bool(ItemVenda&)> validaNfce_;
    QString status_;
    bool vendendo_ = false;
};

// The recovery rows of the sale in progress (pre-sale id 0).
void Apaga_Itens_Recuperacao(TdtmPDV& pdv);
// One row of `item` in the pre-sale table under `preVenda` (0: the recovery
// row of the sale in progress), dated `quando`. Not committed.
void Insere_Linha_Pre_Venda(TdtmPDV& pdv, qint64 preVenda, const ItemVenda& item, const QDateTime& quando);
