#pragma once
// The payment forms matched to the device's payment table when the till
// opens the device: each form gets the index the device knows it by, forms
// the device does not know lock the item entry, and the card forms decide
// which card services the till offers. Pure: the caller reads the device's
// list (Info_Impressora("formaspagamento")) and shows the messages.
#include "checkout/formas_pagamento.h"
#include "data/formas_pagamento_pdv.h"  // Tef_Habilitado_No_Pdv

#include <QString>
#include <QStringList>
#include <vector>

struct IndicesFormasEcf {
    QStringList semIndice;        // one message per form the device does not know
    bool tefDiscado = false;      // a "C" form: the dial-up card service
    bool tefSitef = false;        // an "S" form: the SITEF service
    bool recebeContaTef = false;  // a "C", "S", "P" or "M" form: card bill payment

    // Item entry stays locked while a form has no index.
    bool liberaEntrada() const { return semIndice.isEmpty(); }
};

// The message for a form the device's table does not hold (caption "Mensagem").
QString Mensagem_Forma_Sem_Indice(const QString& nomeForma);

// Fills Ind_forma_no_ecf of every form. `formasDispositivo` is the device's
// list, entries "index=name" separated by "^" ("01=DINHEIRO^02=CHEQUE^"); a
// form takes the index of the entry whose name equals its nome_ecf without
// regard to case. A receipt printer has a single payment entry: every form
// gets "01". The card flags are set only when `tefHabilitado`.
IndicesFormasEcf Preenche_Indices_Formas_Ecf(std::vector<FormaPagamentoVenda>& formas,
                                             const QString& formasDispositivo, bool modoImpressora,
                                             bool tefHabilitado);
