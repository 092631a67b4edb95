#pragma once
// The DANFE of an NFC-e on a spooler printer: the thermal layout's content
// placed in printer units on a line of 580 by the document's line routine.
#include "nfce/danfe_dados.h"
#include "nfce/nota_nfce.h"

class DocumentoSpooler;

// Draws the whole DANFE on an open document; the QR picture is made in
// `arquivoQr` (the caller deletes it after the document ends).
void Compoe_Danfe_Spooler(DocumentoSpooler& doc, const ArgumentosDanfe& args, const NotaNfce& nota,
                          const ConfigNfe& empresa, const ValoresEmissorDanfe& emissor, const QString& arquivoQr);
