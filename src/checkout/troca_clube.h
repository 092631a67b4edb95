#pragma once
// The file exchange with the Cresce Vendas club manager. In the shared folder
// the till writes "file_req<N>.txt" (under a temporary name, then renamed), the
// manager acknowledges with "file_7seg<N>.txt" and answers with
// "file_resp<N>.txt" (an INI file). The waits go through the program's waiter,
// which repaints.
//
// A final report is sent without waiting, so the manager may not have taken it
// when the next request comes: it is kept in the till's own folder until the
// manager acknowledges it and settled (sent again when it never reached the
// folder) before any other request, so it is never overwritten and never
// taken twice, a crash in between included.
#include "checkout/clube_desconto.h"

#include <QString>
#include <QStringList>
#include <optional>

struct EsperasClube {
    int vezesConfirmacao = 7;   // looks for the acknowledgement
    int vezesResposta = 61;     // looks for a complete answer
    int intervaloMs = 1000;     // after each miss
};

class TrocaClube {
public:
    // `pasta`: the exchange folder as a local path; `numero`: this till's club
    // number; `pastaLocal`: the till's own folder for its copies and the
    // pending final reports.
    TrocaClube(QString pasta, int numero, QString pastaLocal, EsperasClube esperas = {});

    QString arquivoRequisicao() const;
    QString arquivoConfirmacao() const;
    QString arquivoResposta() const;
    // The final reports the manager has not acknowledged yet, oldest first.
    QStringList pendentes() const;

    enum class Resultado {
        Enviado,         // written, not waited for
        Respondido,      // a complete answer in `resposta`
        SemConfirmacao,  // the manager did not take it
        SemResposta,     // taken, no complete answer in time
        ErroArquivo,     // a file could not be written (`erro` says which)
    };
    struct Envio {
        Resultado resultado = Resultado::ErroArquivo;
        std::optional<RespostaClube> resposta;
        QString erro;
    };

    // Settles the pending final reports, clears the exchange files and writes
    // the request; with `espera` waits for the acknowledgement and the answer.
    Envio envia(const QString& texto, bool espera);
    // Keeps the final report pending and writes it (without waiting) once
    // the older ones are settled; it stays pending until acknowledged.
    Envio enviaFinal(const QString& texto);
    // Delivers the pending final reports, oldest first; false when the
    // manager does not acknowledge one (it stays pending).
    bool liquidaPendentes(int deixarUltimos = 0);

private:
    bool entrega(const QString& local);
    bool aguardaConfirmacao();
    std::optional<RespostaClube> aguardaResposta(int vezes);
    void apagaArquivos();
    QString erroGravacao(const QString& caminho) const;

    QString pasta_;
    int numero_;
    QString pastaLocal_;
    EsperasClube esperas_;
};
