#pragma once
// The DANFE of an NFC-e as an A4 page report, on a named printer or, when
// none is named, as a PDF in the program's "impressos" folder.
#include "nfce/danfe_dados.h"
#include "nfce/nota_nfce.h"

#include <QString>

struct ResultadoA4 {
    bool impresso = false;
    bool impressoraAchada = true;
    QString arquivoPdf;  // the PDF written when no printer was named
};

// Prints the report; the QR picture is made in `arquivoQr` (the caller deletes it).
ResultadoA4 Imprime_Danfe_A4(const ArgumentosDanfe& args, const NotaNfce& nota, const ConfigNfe& empresa,
                             const ValoresEmissorDanfe& emissor, const QString& arquivoQr);
