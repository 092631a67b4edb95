#pragma once
// A copy of a recorded sale. A copy is never a new fiscal document: on the
// fiscal printer and on a non-fiscal device it is printed as a management
// report (the device's counters of coupons and receipts stay as they were).
// An NFC-e is reprinted as its DANFE by the note's own folder.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class TdtmMerkal;
class TdtmPDV;

struct ItemCopiaVenda {
    int numero = 0;
    QString codigo;     // the barcode, else the product code
    QString descricao;
    QString unidade;
    double quantidade = 0;
    double valorUnitario = 0;
    double total = 0;
    // What a note of the item needs besides.
    qint64 codigoProduto = 0;
    QString codigoBarras;
    QString ncm;
    double desconto = 0;  // the promotion's discount on the item
    QString cfop;
    QString cstIcms;
    double aliqIcms = 0, aliqIcmsSt = 0;
    int cstPisCofins = 0;
    double aliqPis = 0, aliqCofins = 0;
    QString servico;  // "T": a service
};

struct ParcelaCopiaVenda {
    int numero = 0;
    QDate vencimento;
    double valor = 0;
};

struct CopiaVenda {
    qint64 numero = 0;
    QDate data;
    QString hora;
    bool ativa = true;
    double subtotal = 0, acrescimo = 0, desconto = 0, total = 0, troco = 0;
    std::vector<ItemCopiaVenda> itens;                   // by item number
    std::vector<std::pair<QString, double>> pagamentos;  // form name, amount
    QString cliente, documentoCliente;  // from the instalments
    qint64 codigoCliente = 0;           // the customer chosen on the payment screen
    std::vector<ParcelaCopiaVenda> parcelas;
};

// The sale `numero` of `data` recorded by the device whose number is
// `numeroEcf` (the second part of the sale list's answer); nullopt when there
// is none. Every value reaches the statements as a checked integer or a
// quoted literal. An item the till's product table lacks takes its name,
// barcode and NCM from the store's products when `loja` is given (connected
// by the setting's path when it is not yet).
std::optional<CopiaVenda> Le_Copia_Venda(TdtmPDV& pdv, qint64 numero, const QDate& data, qint64 numeroEcf,
                                         TdtmMerkal* loja = nullptr);

// Which parts a copy carries: the items with the totals and payments (first
// copy), the customer's instalments (second copy, only for a sale that has
// them). Neither gives the heading and the totals alone.
QString Texto_Copia_Venda(const CopiaVenda& venda, bool primeiraVia, bool segundaVia);
