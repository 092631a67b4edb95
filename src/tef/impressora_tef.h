#pragma once
// The printer that card receipts go to and what every receipt shares.
#include <QString>

// Port and model of the card-receipt printer, and the price decimals used to
// activate it (2 when they come from the settings).
struct ImpressoraTef {
    QString porta = QStringLiteral("COM1");
    QString modelo = QStringLiteral("nenhum");
    int decimaisPreco = 0;
    // The till's own device, already active: used as it is, never activated
    // again or released (that would leave the till without its device).
    bool doCaixa = false;
};

// Activates the device layer for card receipts on that printer (nothing to
// do for the till's own device).
bool InitCom(const ImpressoraTef& impressora);
// Releases what InitCom activated.
void Libera_Impressora_Tef(const ImpressoraTef& impressora);

// The header of card receipts on NFC-e printers (model 23): the first line of
// "c:\pelvacor\Cab_Nfce.txt" and every later line holding "CNPJ:", each with
// a line break, then 48 "-" and a line break. Empty for other models or
// without the file.
QString Retorna_cabecalho_NFC_e(int modelo);

// Copies of a card receipt: the setting "Numero vias TEF", at least one.
int Vias_Comprovante_Tef(int configuradas);
