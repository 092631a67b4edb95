#pragma once
// A note's progress in DANFENFE: the condition on its row and the recording
// of the emitter's responses. Every text that comes from the emitter reaches
// the statement only as a quoted literal, cut to its column.
#include "nfce/retorno_emissor.h"

#include <QString>

class TdtmNFE;

// " nro_nota=0<n> and serie_nota='<s>' and cod_filial=0<branch>" and, for a
// model above 0, " and modelo_nf=0<model>". The branch code must be digits
// (EConvertError otherwise).
QString Condicao_de_Teste(qint64 numero, int modelo, const QString& serie, const QString& filial);

// What a note response changes besides the response itself.
struct ContextoNota {
    QString emailCliente;
    QString emailTransp;
    QString textoTributos;  // the approximate-tax text, kept after "MSN_TRIB:"
};

// Records a note response: a success code -> 2 "CONFIRMADA"; 110, 301, 302
// or 998 -> 6 "CANCELADA" (998 also "Cancelamento automatico Homologado." in
// Mensagem_2 and the emitter's message in Mensagem_3); anything else leaves
// the status and stores the messages. Commits; false when the commit failed.
bool Grava_Retorno_Nota(TdtmNFE& dtm, const QString& condicao, const RetornoEmissor& r, const ContextoNota& ctx);

// Records a consultation: 101 -> 6 "CANCELADA", 100 -> 5 "DANFE IMPRESSO";
// key and protocols only when the response carried them. Commits.
bool Grava_Consulta(TdtmNFE& dtm, const QString& condicao, const RetornoEmissor& r);

// Stores a message of an e-mail or cancellation response in Mensagem_4. Commits.
bool Grava_Mensagem_4(TdtmNFE& dtm, const QString& condicao, const QString& mensagem);

// The sending of a note: a new row with status 1 "ENVIADA", or, when the row
// exists, 1 "REENVIADA" with the previous response's key, messages, e-mail,
// receipt, batch and protocol cleared. Date and time of sending are stamped
// and the numeric code is kept. Commits.
bool Registra_Envio_Nota(TdtmNFE& dtm, qint64 numero, const QString& serie, int modelo, const QString& filial,
                         qint64 numeroAleatorio, const QString& dataEnvio, int timerEnvio);
