#pragma once
// The printing of an NFC-e's DANFE on the till's NFC-e printer: a thermal
// printer through the print form's commands, a spooler printer, or an A4
// page report (a PDF when no printer is named). The note is marked printed
// only when its DANFE really printed, so a failed one can be printed again.
#include "nfce/danfe_dados.h"
#include "nfce/nota_nfce.h"

#include <QString>

class TdtmNFE;

// Rewrites the company header file the other documents start with.
bool Grava_Cabecalho_Nfce(const ConfigNfe& empresa);

// The QR picture of a note for the spooler and the A4 report:
// "c:\pelvacor\qrCodekzt" followed by the note number and ".bmp".
QString Arquivo_Qr_Code_Nfce(const QString& numero);

class DanfeNfce {
public:
    explicit DanfeNfce(TdtmNFE& dtm) : dtm_(dtm) {}

    // Prints the DANFE on the printer kind of `args` (and, when asked, the
    // establishment copy after it). True when every copy printed; otherwise
    // the operator is told "DANFE da NFC-e não foi impressa." and the note
    // stays unprinted.
    bool Imprimir_a_NFC_E(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                          const ValoresEmissorDanfe& emissor);

    // The note's DANFENFE row (model 65) to 5 "NFCE IMPRESSA", committed.
    // False when the row could not be updated or the commit failed.
    bool Dar_update_de_impressao(const RegistroNotas& nota);

    // The PDF of the last spooler or A4 copy printed to a file (no printer named).
    QString arquivoPdf() const { return arquivoPdf_; }

private:
    bool imprimeVia(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                    const ValoresEmissorDanfe& emissor);
    bool imprimeTermica(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                        const ValoresEmissorDanfe& emissor);
    bool imprimeSpooler(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                        const ValoresEmissorDanfe& emissor);
    bool imprimeA4(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                   const ValoresEmissorDanfe& emissor);

    TdtmNFE& dtm_;
    QString arquivoPdf_;
};
