#pragma once
// The card-service step of a closing: the card transaction before the
// device closes the document, the card data an NFC-e carries, and after the
// close the receipt that confirms the transaction (or the undo when the
// sale did not close).
#include "checkout/estado_fechamento.h"
#include "closing/cartoes_servico.h"

#include <QString>

class Tmov_PDV;
class TfrmTEFSitef;

class EtapaCartao {
public:
    EtapaCartao(Tmov_PDV& tela, const EstadoFechamento& estado, const CartoesServico& cartoes);

    // The printer check, the service's manager and the transaction for the
    // cards' total. True when approved; otherwise the operator was told and
    // nothing stays charged.
    bool autoriza(const QString& documento);
    // The sale's card slots from the approved transaction (for the NFC-e).
    void preencheCartoesNfce();
    // The sale did not close: the approved transaction is undone.
    void desfaz();
    // The sale closed: the transaction is confirmed, after its receipt when
    // it has one (a receipt that does not print undoes it, and says so).
    void conclui(const QString& documento);

private:
    QString cnpjDaBandeira(int bandeira, const QString& cnpj);
    // The SITEF-family service of these cards (nullptr for the file exchange).
    TfrmTEFSitef* familiaSitef();

    Tmov_PDV& tela_;
    const EstadoFechamento& estado_;
    CartoesServico cartoes_;
    QString hora_;
    QString valorTexto_;
    bool aprovada_ = false;
};
