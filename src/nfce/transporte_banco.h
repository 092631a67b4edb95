#pragma once
// The exchange through the emitter's own database, used instead of files on
// a network share: requests as NOTAS_TXT rows, responses as notas_txt_ret rows.
#include <QString>
#include <functional>
#include <optional>

class TdtmNFE;

struct ChaveNotaEmissor {
    QString cnpj;  // company digits
    qint64 numero = 0;
    qint64 serie = 0;
    qint64 modelo = 0;  // 965 for the liveness probe
};

// Replaces the company's earlier request row of the same note by a new one
// (status "0") and commits the emitter transaction. False, rolled back, on
// any error (a text too long for one statement included): the caller then
// hands the request file over instead.
// `antesDoPedido` writes more in the same transaction first (the note's own
// tables in the direct-table mode).
bool Grava_Pedido_Banco(TdtmNFE& dtm, const ChaveNotaEmissor& chave, int idTimer, const QString& texto,
                        const std::function<void()>& antesDoPedido = {});

// The unread response row of the note, if any: it is marked read (status 1),
// every read row of the company and model counts one more read, the rows read
// more than 20 times are purged, and the emitter transaction is committed.
// Errors reach the caller after a rollback.
std::optional<QString> Le_Retorno_Banco(TdtmNFE& dtm, const ChaveNotaEmissor& chave);
