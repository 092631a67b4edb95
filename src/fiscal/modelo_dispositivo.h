#pragma once
// Which device mode a model name and a port put the till in. Pure rules, no
// device touched.
#include "fiscal/componente_ecf.h"

#include <QString>

enum class ModoDispositivo {
    ImpressoraFiscal,   // the fiscal-printer component (the simulated fiscal printer)
    ReciboSpooler,      // "ecfNaoFiscal" on a printer name: non-fiscal receipts on the spooler
    ImpressoraNfce      // NFC-e: the DANFE printing drives the receipt printer
};

struct ModeloDispositivo {
    ModeloEcf modeloEcf = ModeloEcf::ecfNenhum;
    bool nfce = false;
    QString marcaNfce;  // "DARUMA", "BEMATECH", "EPSON", "SPOOLER" for NFC-e names
    int numeroModelo = 0; // 1 Bematech, 4 Daruma, 23 NFC-e printers, else 0
    QString tipo;       // "MAT", "MFD" or "NFC-E"
};

// The model of a setting value: the exact name first (any case), then the
// first name of the list (in list order) that the value contains, then the
// NFC-e names. Without a match: "ecfNenhum".
ModeloDispositivo Modelo_Do_Nome(const QString& nome);

// True when the text names a port of a device (serial, parallel, USB, /dev,
// tcp://, a file), false for a printer of the spooler. A path ending in
// ".pdf" is the spooler's PDF output, not a port.
bool E_Porta_Fisica(const QString& porta);

ModoDispositivo Modo_Do_Dispositivo(const ModeloDispositivo& modelo, const QString& porta);
