#pragma once
// The file exchange with a card manager: a request is published in the
// request folder, the manager takes it (status file "INTPOS.STS" with the
// same identifier) and later answers with "INTPOS.001" in the response folder.
#include "tef/intpos.h"
#include "tef/pastas_tef.h"

#include <optional>

// A new request identifier: the current time "hhmmss", or, when that is not
// above the last identifier of this run (two requests in one second, the
// clock going back, midnight), the last one + 1. Identifiers never repeat
// within a run, whichever service asks.
QString Novo_Identificador_Tef();

class TrocaIntpos {
public:
    explicit TrocaIntpos(PastasTef pastas);
    const PastasTef& pastas() const { return pastas_; }

    QString arquivoRequisicao() const;  // request folder "INTPOS.001"
    QString arquivoStatus() const;      // response folder "INTPOS.STS"
    QString arquivoResposta() const;    // response folder "INTPOS.001"
    QString arquivoBackup() const;      // backup folder "INTPOS.001"
    QString arquivoLocal() const;       // local-copy folder "INTPOS.TXT"

    // Writes the request (the lines, then "999-999 = 0") under a temporary
    // name in the request folder and renames it onto "INTPOS.001", replacing
    // one of that name: the manager never sees half a request. False when it
    // could not be written.
    bool Publica(const QStringList& linhas);

    // Waits 1.5 s, then up to 7 times looks for a status file whose "001" is
    // the identifier (as text), 1 s apart. False: the request was not taken.
    bool Aguarda_Status(const QString& identificador);

    // One look at the response folder: the complete response of this
    // identifier (kept as the backup copy and the local "INTPOS.TXT"); a
    // response of another identifier is deleted; nullopt when none is there yet.
    std::optional<RespostaIntpos> Coleta_Resposta(const QString& identificador);

    // Reads a file of the exchange (empty when absent).
    static RespostaIntpos Le_Arquivo(const QString& caminho);

    void Apaga_Status();
    void Apaga_Requisicao();
    // The response and its backup copy.
    void Apaga_Resposta();
    // The backup copy back into the response folder (recovery after a crash).
    bool Restaura_Backup();

private:
    PastasTef pastas_;
};
