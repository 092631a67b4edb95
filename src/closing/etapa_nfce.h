#pragma once
// The NFC-e step of a closing: the sale becomes a note, the emitter is asked
// for its authorisation while the till's NFC-e panel shows the note, and an
// authorised note's DANFE is printed.
#include "checkout/estado_fechamento.h"
#include "fiscal/dispositivo_fiscal.h"
#include "nfce/nota_nfce.h"

#include <QString>

class TdtmNFE;
class TdtmPDV;
class TfrmNFE_2G;
class Tmov_PDV;
class VendaPdv;

// Reserves the sale's NFC-e series and number when it has none yet. False
// (the operator told) when no number could be taken.
bool Reserva_Numero_Nfce(TdtmPDV& pdv, VendaPdv& venda);

class EtapaNfce {
public:
    EtapaNfce(Tmov_PDV& tela, const EstadoFechamento& estado);

    // Card data was typed or read for this sale ("Ler cartao TEF" checked,
    // or the till has card-service forms).
    bool comDadosCartao = false;

    // The note of the sale sent and awaited: the NFC-e number when it was
    // authorised, 0 when the sale stays open.
    qint64 executa(const FechamentoCupom& dados);
    // The DANFE of the authorised note (the operator is told when it did not
    // print; the note then stays reprintable).
    void imprimeDanfe(const FechamentoCupom& dados);

    // The authorisation date-time of the sale's note ("dhRecebimento").
    QString recebimento();

private:
    int processa(const FechamentoCupom& dados);

    Tmov_PDV& tela_;
    const EstadoFechamento& estado_;
    NotaNfce nota_;
    ConfigNfe empresa_;
};
