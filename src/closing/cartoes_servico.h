#pragma once
// The card-service rows of a payment: up to three cards, each with its
// amount and transaction type, the service they all go through, and the
// payment identifier the receipt is linked to. Pure.
#include "checkout/formas_pagamento.h"

#include <QString>
#include <QStringList>
#include <vector>

struct CartoesServico {
    QString tipos;                  // "CRT;" per card, "CARTDIGI;" for a PIX row
    double valores[3] = {0, 0, 0};  // the cards' amounts, in payment order
    double total = 0;
    QString tipoCartao;             // "S", "P", "M" or "C"; empty: no card-service row
    QString identificadorPagamento; // the last card row's device index (fiscal printer) or name (NFC-e)
    // Not empty: the payment cannot go through the card service (nothing
    // may be charged); the message says why.
    QString recusa;

    // "SITEF", "CIELO", "TEF_POS" or "TEF_MP".
    QString servico() const;
};

// The card-service rows among the paid rows, when the till has card-service
// forms (`comServico`). More than three cards, or cards of two services, are
// refused before anything is charged.
CartoesServico Cartoes_Servico(const std::vector<FormaPagamentoVenda>& formas, bool comServico, bool nfce);
