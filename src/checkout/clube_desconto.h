#pragma once
// The Cresce Vendas discount club without files or screens: the request
// texts the till hands to the club manager, the reading of its INI answer,
// the club list and the club prices applied to the sale's items (splitting an
// item whose quantity goes beyond the club's).
#include "checkout/item_venda.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class VendaPdv;

// One row of the club list (tblItens of the club dialog).
struct LinhaClube {
    QString code;                // barcode, 15 characters at most
    double unit_value = 0;       // club unit price
    double quantity = 0;         // quantity the club discounts
    double discount_value = 0;
    double discount_item = 0;
    double soma_qtd_desc = 0;    // quantity already discounted
};

// The answer file ("file_resp<N>.txt"), section "RETORNO" and the item
// sections "ITEM1" … "ITEM<totalItens>".
struct RespostaClube {
    QString retorno;   // "200": success
    QString message;
    // The customer's name, points and balance, when the answer carries them
    // (an item consultation may leave them out).
    std::optional<QString> user;
    std::optional<QString> point;
    std::optional<QString> balance;
    double vale = 0;   // "ValeDesconto"
    int totalItens = 0;
    // The usable rows in the order the club list keeps them (last section
    // first); a row without a positive price and quantity is left out.
    std::vector<LinhaClube> linhas;

    bool sucesso() const { return retorno.trimmed() == QLatin1String("200"); }
};

// The answer file read (CP1252, CRLF or LF). nullopt while it is missing or
// not complete: it must end with a line break, carry "RETORNO" in its
// "RETORNO" section and, on success, every announced item section with its
// five keys. A manager still writing it is simply waited for.
std::optional<RespostaClube> Le_Resposta_Clube(const QString& caminho);

// A text from the database made safe for one value of a request: no line
// breaks or control characters, and no "[" or "]" that could open a section.
QString Texto_Clube(const QString& texto);

// "[CONF]" requests, lines joined by CR LF (each line ends with one).
QString Pedido_Consulta_Cadastro(const QString& cpfCnpj);
QString Pedido_Cancela_Compra(const QString& cupom);
// The item consultation ("ENVIO_INICIAL") of the sale's active items (item
// number and product code above 0); empty when there is none.
QString Pedido_Envio_Inicial(const QString& cpfCnpj, const std::vector<ItemVenda>& itens);

// What the final report carries besides the items.
struct DadosFinalClube {
    QString cpfCnpj;
    QString textoPagamentos;  // the "[PGTO<n>]" sections built by the recording
    QString numeroPdv;        // device number ("PDV=" and "OPERADOR=Caixa <n>")
    qint64 coupon = 0;        // COO
    QDateTime quando;
    double total = 0;
    bool valeUsado = false;
};
QString Pedido_Envio_Final(const DadosFinalClube& dados, const std::vector<ItemVenda>& itens,
                           const std::vector<LinhaClube>& linhas);

// The club prices applied to the sale (see Aplica_Descontos_Clube).
struct ExtensaoClube {
    // The next item number of the fiscal layer (its counter advanced).
    std::function<int()> proximoItem;
    // Completes a split-off item from its product looked up again by code
    // (name, unit, tax codes, approximate taxes); may be empty in tests.
    std::function<void(ItemVenda&)> completaDoProduto;
};

// For each club row, the active items of its barcode in item-number order
// take the club price until the row's quantity is used up: an item within
// the rest gets the price for all of it; an item beyond it keeps the rest at
// the club price and a new item is appended for the remainder at the old
// price. The discount (vlr_desc_i_scan) is what the kept quantity cost
// before less what it costs now. The rows' soma_qtd_desc counts what was
// discounted.
void Aplica_Descontos_Clube(VendaPdv& venda, std::vector<LinhaClube>& linhas, const ExtensaoClube& extensao);

// The undo of a closing that did not end: every item with a club discount
// goes back to its registered price (vlr_uni_arm_qtd). Split items stay split.
void Desfaz_Descontos_Clube(std::vector<ItemVenda>& itens);
