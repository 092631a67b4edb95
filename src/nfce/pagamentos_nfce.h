#pragma once
// The payments of an NFC-e from the sale's payment list: one row per payment
// while some of the total is still unpaid, each with its payment code, card
// payments taking the sale's card data slot by slot, and one change row when
// the payments went past the total.
#include "nfce/nota_nfce.h"

#include <QString>
#include <QStringList>
#include <vector>

struct PagamentoVendaNfce {
    QString nome;   // the payment form's name
    double valor = 0;
};

// One card's data typed or read at the sale.
struct CartaoVendaNfce {
    int bandeira = 0;    // brand code (0: not chosen)
    QString cnpj;        // the card network's CNPJ
    QString autorizacao;
};

struct FaturasNfce {
    std::vector<RegistroFatura> faturas;
    QStringList painel;            // the NFC-e panel's payment lines
    QStringList camposFaltando;    // card data missing: nothing may be sent
};

// The payment code of a form name: the first of Credito/Crédito, Debito/Débito,
// Cheque, Dinheiro, Prazo, Pix found in it (any case), else "pgt-nfce-OUTROS".
QString Codigo_Pagamento_Nfce(const QString& nome);

// `comDadosCartao`: the sale has card data (card-service forms, "Ler cartao
// TEF", or a bill received by card); credit and debit rows then take the
// card slots in order.
FaturasNfce Monta_Faturas_Nfce(int nota, double total, const std::vector<PagamentoVendaNfce>& pagamentos,
                               const std::vector<CartaoVendaNfce>& cartoes, bool comDadosCartao);
