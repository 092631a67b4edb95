#pragma once
// The sale in progress at the till, without the screen: the item table
// (tblItens, shown filtered by item_ativo), its pending blank record, the
// running total, the payment, the customer, the card data, the document on
// the device and its closing journal, the price table and the status-line
// text. The till owns it and hands it to the closing, the recording and the
// steps that add to a closing.
#include "checkout/item_venda.h"
#include "checkout/pagamento_venda.h"

#include <QString>
#include <vector>

// Card data of the sale: brand, brand CNPJ and authorisation of one card.
struct CartaoVenda {
    QString bandeira = QStringLiteral("0");
    QString cnpj;
    QString autorizacao;
};

// The sale's document: the number the device gives it and the closing
// journal that holds the sale from the payment to its recording.
struct DocumentoVenda {
    qint64 numero = 0;     // COO, or the receipt's number
    qint64 diario = 0;     // 0: not journaled
    bool fechado = false;  // the device closed the document
};

// The NFC-e number and series reserved for the sale (0: none yet). A refused
// note keeps them, so the next closing sends the same note again.
struct NumeroNfceVenda {
    qint64 numero = 0;
    qint64 serie = 0;
};

class VendaPdv {
public:
    // tblItens: every record, active or not, in order.
    const std::vector<ItemVenda>& tblItens() const { return itens_; }
    // The closing's promotions rewrite prices of the items in place.
    std::vector<ItemVenda>& tblItens() { return itens_; }
    // The records the grids show (item_ativo true).
    std::vector<const ItemVenda*> itensVisiveis() const;
    // The items sold: active, with an item number and a product. What the
    // closing prints and records; never the blank pending record.
    std::vector<ItemVenda> itensVendidos() const;

    // Appends the blank pending record, unless one is still being edited.
    // Returns false when it did nothing.
    bool addItem();
    // The record being edited (the pending one), or nullptr.
    ItemVenda* pendente();
    // Drops the pending record (a code that was not found).
    void cancelaPendente();
    // Posts the pending record: without an item number it becomes inactive.
    void postaPendente();
    bool editando() const { return editando_; }
    // Appends an item the till registered in one go (the closing splitting
    // an item), before the pending record when one is being edited.
    void acrescentaItem(const ItemVenda& item);

    // True when the table holds a record besides the pending one.
    bool temItens() const { return itens_.size() > (editando_ ? 1u : 0u); }
    bool semItensAinda() const { return semItens_; }
    bool vendaEmAndamento() const { return emAndamento_; }
    void setVendaEmAndamento(bool v) { emAndamento_ = v; }

    // Running total, rounded to 2 decimals at each item.
    double total() const { return total_; }
    void zeraTotal() { total_ = 0; }
    // The total the closing settled on (the device's subtotal may raise it).
    void defineTotal(double total) { total_ = total; }
    // The total again from the subtotals of the active items.
    void recalculaTotal();
    void somaAoTotal(double subTotal);
    // Takes a cancelled item out of the table and its total out of the running
    // total. False when no record has that item number.
    bool removeItem(int codItem);

    // Price table 1 or 2 (its product column: Coluna_Preco of the look-up).
    int tabelaPreco() const { return tabela_; }
    void setTabelaPreco(int tabela) { tabela_ = tabela == 2 ? 2 : 1; }

    bool consultaPrecos() const { return consulta_; }
    void setConsultaPrecos(bool ligada) { consulta_ = ligada; }
    // The status-line text: the given text, or "Consulta de preços ativada"
    // in consultation mode, followed by " (Tabela n)".
    QString textoStatus(const QString& texto) const;

    // The payment (its forms stay loaded from one sale to the next).
    PagamentoVenda& pagamento() { return pagamento_; }
    const PagamentoVenda& pagamento() const { return pagamento_; }
    // The customer chosen with F11 (0: none).
    qint64 cliente() const { return cliente_; }
    void defineCliente(qint64 codigo) { cliente_ = codigo; }
    // Up to three cards typed at the till for the NFC-e.
    CartaoVenda (&cartoes())[3] { return cartoes_; }
    void zeraCartoes();
    DocumentoVenda& documento() { return documento_; }
    const DocumentoVenda& documento() const { return documento_; }
    NumeroNfceVenda& numeroNfce() { return nfce_; }
    const NumeroNfceVenda& numeroNfce() const { return nfce_; }
    // A bill received by card: its item goes out with CFOP 5949 and the sale
    // touches neither stock nor receivables.
    bool recebimentoCartao() const { return recebimentoCartao_; }
    void setRecebimentoCartao(bool recebe) { recebimentoCartao_ = recebe; }
    // Another checkout's coupon issued again: recorded without moving stock
    // or receivables, which its first recording already did.
    bool reimpressaoOutroPdv() const { return reimpressaoOutroPdv_; }
    void setReimpressaoOutroPdv(bool reimprime) { reimpressaoOutroPdv_ = reimprime; }

    // Reset for a new sale: empty table, no sale, total 0, consultation off,
    // no payment, customer, cards, document, NFC-e number, bill receiving or
    // re-issue.
    void zera();

private:
    std::vector<ItemVenda> itens_;
    bool editando_ = false;
    bool semItens_ = true;
    bool emAndamento_ = false;
    bool consulta_ = false;
    double total_ = 0;
    int tabela_ = 1;
    PagamentoVenda pagamento_;
    qint64 cliente_ = 0;
    CartaoVenda cartoes_[3];
    DocumentoVenda documento_;
    NumeroNfceVenda nfce_;
    bool recebimentoCartao_ = false;
    bool reimpressaoOutroPdv_ = false;
};
