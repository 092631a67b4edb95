#pragma once
// The emitter's response files: lines KEY=VALUE read into one record, and the
// result codes that count as success.
#include <QString>

struct RetornoEmissor {
    int resultado = 0;
    QString mensagemCurta;   // "Rejeicao", "Uso denegado" or empty
    QString mensagem;
    QString recibo;
    QString chave;
    QString lote;
    QString protocolo;
    QString protocoloNfse;
    QString memo;
    // RESULTADO was not a number: the response counts as not successful and
    // keeps its message (the sale goes on; the note can be sent again).
    bool resultadoInvalido = false;
};

// Reads a response of kind "NOTA", "CONSULTA" or "CANCELAMENTO" (any case).
// The key is the text before the first "=", any case; the value runs to a
// second "=" (a note's MEMO takes the whole rest, "^" becoming CRLF). Lines
// end in LF or CRLF. Unknown keys are ignored. Never throws.
RetornoEmissor Le_Retorno_Emissor(const QString& texto, const QString& tipo);

// 100, 101, 102, 111, 112, 4012, 4014, 4016, 4017, 4021, 4024.
bool Resultado_De_Sucesso(int resultado);
