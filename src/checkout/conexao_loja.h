#pragma once
// The till's store side: the store database (and its cash book), the store's
// invoice database and the receivables database, all on the shop's server.
// When the server goes away their attachments die and every statement fails
// with the same network error; once the server answers again they are
// connected afresh, without closing the till.
#include <exception>

class TdtmMerkal;
class TdtmNFE;
class TdtmPDV;
class TdtmReceber;

// True for a database error that means the attachment is gone.
bool Conexao_Perdida(const std::exception& erro);

// The message the operator gets when a scan or a closing needs the server and
// it cannot be reached.
extern const char* const MENSAGEM_SERVIDOR_FORA;

enum class EstadoLoja {
    Fora,         // the server does not answer, or the store database does not connect
    Conectada,    // every attachment answered
    Reconectada,  // an attachment was gone and is made again
};

// Checks each connected store-side database with a small query and connects
// again those whose attachment is gone (paths from the settings
// "edt_path_BD_Merkal", "edt_path_BD_Danfe", "edt_path_BD_Receber").
EstadoLoja Reconecta_Loja(TdtmPDV& pdv, TdtmMerkal& merkal, TdtmReceber* receber, TdtmNFE* nfe);
