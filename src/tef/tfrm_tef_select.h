#pragma once
// What the card services of the installation share: which kinds of card
// payment forms exist, the printer of the card receipts and its copies, the
// printer check every transaction starts with, and the file-exchange service
// made once when its forms exist.
#include "tef/frm_tef.h"
#include "tef/frm_tef_sitef.h"
#include "tef/impressora_tef.h"

#include <functional>
#include <memory>

class TdtmPDV;

// True for the devices that print card receipts (model numbers 1 and 4: the
// Bematech and Daruma fiscal printers; 23: the NFC-e printers); any other
// shows "A impressora selecionada não possui configuração para Vendas com
// TEF..." and answers false.
bool ImpressoraHabilitada_TEF(int modelo);

class TfrmTEFSelect {
public:
    // Reads the payment forms and the settings of the till's database.
    explicit TfrmTEFSelect(TdtmPDV& pdv);

    bool temFormasCielo() const { return formasC_; }   // card kind "C": the file exchange
    bool temFormasSitef() const { return formasS_; }   // card kind "S"
    bool temFormasTerminal() const { return formasPM_; }  // card kinds "P" and "M"
    const ImpressoraTef& impressora() const { return impressora_; }
    // The till gives its own printer, already active, when it opens.
    void defineImpressora(const QString& porta, const QString& modelo);
    int vias() const { return vias_; }

    // The file-exchange service, made once when kind "C" forms exist (else nullptr).
    TfrmTEF* tef() { return tef_.get(); }
    // The SITEF family ("S", "P", "M" forms), made once when such forms exist.
    TfrmTEFSitef* sitef() { return sitef_.get(); }

    // The waiting panel the SiTef-family transactions show ("AGUARDAR_TEF");
    // the screen that owns it sets the hook, any other action hides it.
    void habilitaPainel(const QString& painel);
    std::function<void(bool mostra, const QString& texto)> painelEspera;

private:
    bool formasC_ = false;
    bool formasS_ = false;
    bool formasPM_ = false;
    ImpressoraTef impressora_;
    int vias_ = 1;
    std::unique_ptr<TfrmTEF> tef_;
    std::unique_ptr<TfrmTEFSitef> sitef_;
};
