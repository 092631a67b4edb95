#pragma once
// The payment of a sale without the screen: the amounts over the payment
// forms, total and change, discount and surcharge, the customer and the
// checks before the payment is confirmed. Money sums are kept in cents so
// that 33,33 + 33,33 + 33,34 is exactly 100,00.
#include "checkout/formas_pagamento.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The customer fields of the payment screen.
struct ClientePagamento {
    qint64 codigo = 0;
    qint64 cartaoFidelidade = 0;
    QString cpfCnpj;
    QString nome;
    QString endereco;
    QString cidade;
};

class PagamentoVenda {
public:
    std::vector<FormaPagamentoVenda> formas;  // tblFormas, in name order

    double subtotal = 0;
    double acrescimoPercentual = 0;
    double acrescimoValor = 0;
    double descontoPercentual = 0;
    double descontoValor = 0;
    double total = 0;
    double pago = 0;
    double troco = 0;  // negative while the payment is short
    bool temParcelado = false;
    double totalParcelado = 0;
    // The customer whose credit was last accepted, and for how much on account.
    qint64 clienteAprovado = 0;
    double valorAprovado = 0;
    double totalPreparado = 0;
    ClientePagamento cliente;

    // Total and change; negative amounts go back to 0.
    void Calcula_totais();
    // After the discount or surcharge changed: the difference goes into the
    // amounts already entered (change given back row by row, a shortfall to
    // the first paid row); rows at 0 are never touched.
    void Calcula_totais_desc_acres();

    // Prepares the rows for a sale total (the closing flow): amounts to 0 and
    // the whole total on the row of the key, discount, surcharge, change and
    // the approved customer cleared. Modes "Dinheiro", "Cheque",
    // "Venda_a_Prazo", "Outras_Teclas" (key `codigo`), "Cartao" (the first
    // credit-card row); an empty mode keeps the amounts.
    void Prepara_Total(double totalVenda, const QString& modo, int codigo);
    // Index of the first row with an amount, or 0.
    int Primeira_Linha_Paga() const;
    // Every amount, discount, surcharge and the customer back to nothing.
    void Zera();

    // The customer is accepted for this sale: credit is checked only for an
    // amount on account above what was already approved. `verificaCredito`
    // decides the credit of a customer for an amount on account.
    using VerificaCredito = std::function<bool(qint64 codigo, double valor)>;
    bool Aprova_Cliente(qint64 codigo, const VerificaCredito& verificaCredito);

    // The checks of the confirmation, in order; the message to show, or empty
    // when the payment may be confirmed. `selecionaCliente` selects a customer
    // again (with the credit check) when the one on account is not approved.
    QString Verifica_Confirmacao(const std::function<bool(qint64)>& selecionaCliente);
};

// Cents of a money value (rounded).
qint64 Centavos(double valor);
