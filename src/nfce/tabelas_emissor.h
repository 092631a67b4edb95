#pragma once
// The direct-table mode of an NFC-e: instead of a request text, the note goes
// straight into the emitter's note tables (its own database), and the request
// row only tells the emitter to process them. The rows are the name/value
// lines the note writers collected, filed by section:
//   [ide], [emit], [enderEmit], [dest], [enderDest]     -> Notas_Cab
//   [transp], [transporta], [Veictransp], [Vol]        -> Notas_Transp
//   [ICMStot], [ISSQNTOT]                              -> notas_totais
//   [Fat], [dup], [pag], [detPag]                      -> notas_Fat
//   [infadic]                                          -> notas_obs (split at "|", pieces of 200)
//   [det], [Prod], [COMB], [IMPOSTO]                   -> notas_item (by item number)
//   the item's tax groups ([ICMS..], [pis..], ...)     -> notas_item_imp
// plus the fixed rows Notas_Cab "TRANSPORTA"/"F" and Notas_Transp ModFrete "9".
#include "nfce/linhas_requisicao.h"
#include "nfce/transporte_banco.h"

#include <vector>

class TdtmNFE;

// The text the request row carries in this mode.
extern const char* const PROCESSAR_BANCO_DIRETAMENTE;

struct NotaDiretaEmissor {
    qint64 idNota = 0;  // drawn from the emitter's generator "gera_id_nota"
    std::vector<LinhaTabelaNfce> linhas;
};

// A new note id from the emitter's generator "gera_id_nota".
qint64 Novo_Id_Nota_Emissor(TdtmNFE& dtm);

// Writes the note into the emitter's tables in its open transaction (the
// caller commits with the request row). A note already there (same company,
// number, series, model 65) keeps its id: its rows and unread responses are
// replaced. Throws on database errors. Returns the id written.
qint64 Gravar_todos_Matriz_no_BD_do_Emissor(TdtmNFE& dtm, const ChaveNotaEmissor& chave, const NotaDiretaEmissor& nota);
