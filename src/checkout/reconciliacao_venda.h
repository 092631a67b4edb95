#pragma once
// Settling the journaled sales (diario_fechamento) with the device: at the
// till's first activation every journal is settled; before each closing, the
// ones a failed or declined recording left.
//
// A document the device closed is recorded from the journal without asking
// and the operator is told ("Venda COO n recuperada e gravada."). A document
// still open, or one the device never opened, gives its items back to the
// sale in progress: the restore question that follows offers them, so no
// path sells them twice without the operator's choice. A sale recorded whose
// cash book was left unposted gets what the cash book lacks. An NFC-e is
// settled by its note: authorised, the sale is recorded; not answered, the
// sale goes back keeping the note's number.
#include "checkout/diario_fechamento.h"

class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;
class TdtmReceber;

struct ResultadoReconciliacao {
    int gravadas = 0;      // recorded from the journal
    int devolvidas = 0;    // given back as the interrupted sale's items
    int caixa = 0;         // cash book completed
    int pendentes = 0;     // left for another time (recording failed, store or device out of reach)
    // An NFC-e sale given back whose note was not answered: the sale keeps
    // the note's number, so that the note is sent again, never another one.
    qint64 numeroNfce = 0, serieNfce = 0;
};

class ReconciliacaoVenda {
public:
    ReconciliacaoVenda(TdtmPDV& pdv, TdtmMerkal* merkal, TdtmReceber* receber, TdtmNFE* nfe, int numeroPdv,
                       qint64 equipamento);

    // At the first activation: every journal, the device asked about the
    // ones it may not have closed.
    ResultadoReconciliacao Reconcilia_Na_Ativacao();
    // Before a closing, while a coupon of the new sale may be open: only
    // the journals whose document is known to be closed.
    ResultadoReconciliacao Reconcilia_Antes_Do_Fechamento();

private:
    enum class Documento { Fechado, Aberto, NaoEmitido, Desconhecido };
    ResultadoReconciliacao reconcilia(bool perguntaDispositivo);
    Documento documentoNoDispositivo(const VendaDiario& venda, ResultadoReconciliacao& r);
    Documento notaDaVenda(const VendaDiario& venda, ResultadoReconciliacao& r);
    void grava(VendaDiario venda, ResultadoReconciliacao& r);

    TdtmPDV& pdv_;
    TdtmMerkal* merkal_;
    TdtmReceber* receber_;
    TdtmNFE* nfe_;
    int numeroPdv_;
    qint64 equipamento_;
};
