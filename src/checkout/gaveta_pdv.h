#pragma once
// Which way the till opens the cash drawer: a receipt printer gets the "gav"
// command of its brand, a fiscal printer opens it itself.
#include <QString>

// The printer brand a model setting names: "DARUMA", "BEMATECH", "EPSON" or
// "SPOOLER" (contained, any case; a later name in that order wins), else empty.
QString Familia_Da_Impressora(const QString& modelo);

struct CaminhoGaveta {
    bool pelaImpressoraFiscal = true;  // false: the "gav" command below
    QString familia;                  // the brand the command goes to
};

// `spooler`: non-fiscal receipts on the spooler; `nfce`: the receipt printer
// of the NFC-e.
CaminhoGaveta Caminho_Da_Gaveta(const QString& modelo, bool spooler, bool nfce);
