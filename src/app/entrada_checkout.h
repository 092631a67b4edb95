#pragma once
// Entering the checkout from the main window: the store, the store's invoice
// and the receivables databases are connected in this order, stopping at the
// first that fails with its message; they are closed again when the checkout
// ends (the local database stays connected).
#include <QString>

class TdtmPDV;
class TdtmMerkal;
class TdtmNFE;
class TdtmReceber;

// The checkout number of an option "mov_pdv=N": "0" and the text after "=" as an integer (0 when none).
int Numero_Do_Checkout(const QString& opcao);

// Paths from the settings "edt_path_BD_Merkal", "edt_path_BD_Danfe" and
// "edt_path_BD_Receber". Messages: "Não foi possivel conexao com Banco de dados
// Merkal.", "... Danfe." and "... Receber." (Confirma notices). True when all
// three are connected.
bool Conecta_Bancos_Do_Checkout(TdtmPDV& pdv, TdtmMerkal& merkal, TdtmNFE* nfe, TdtmReceber& receber);

void Desconecta_Bancos_Do_Checkout(TdtmMerkal& merkal, TdtmNFE* nfe, TdtmReceber& receber);
