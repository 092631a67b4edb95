#pragma once
// Issuing the NFC-e of a sale: the note is checked, its progress row decides
// whether it is sent, sent again or already answered, the request is handed
// to the emitter and its answer awaited. The emitter's time is spent in the
// waits; everything else is the till's.
#include "nfce/nota_nfce.h"

#include <QDate>
#include <QString>
#include <functional>

class TdtmNFE;
class TfrmNFE_2G;

// What the emission answers the closing.
enum ResultadoNfce {
    NfceNaoAutorizada = 0,   // refused, not sent, voided or cancelled: the sale stays open
    NfceAutorizada = 1,
    NfceSemResposta = 2,     // the emitter did not answer: it was asked to restart
    NfceCartaoIncompleto = 3 // card data missing: nothing was sent
};

// The note's progress row as the decision reads it.
struct SituacaoNota {
    bool existe = false;
    int status = 0;
    int resultado = 0;
    qint64 numeroAleatorio = 0;
    QString dataEnvio;  // "DD/MM/AAAA"
    QString mensagem2, mensagem3;
};

class EmissaoNfce {
public:
    EmissaoNfce(TfrmNFE_2G& troca, TdtmNFE& dtm);

    // The note goes into the emitter's own tables when its database answers.
    bool tabelaDireta = true;
    // Reports an authorised note to the upload service (kind, total, emission
    // date). Unset: not reported.
    std::function<void(const QString& cnpj, const QString& tipo, double valor, const QDate& emissao)> relatorioEnvio;
    // The customer's e-mail addresses handed over with the e-mail request.
    QString emailCliente, emailCliente2;

    // The whole emission of `nota` (its numeric code is set when sent).
    int NotaEletronica_NFC_E(NotaNfce& nota, const ConfigNfe& empresa);
    int EnviarNotaEletronica_NFC_E(NotaNfce& nota, const ConfigNfe& empresa, bool primeiroEnvio);

    // The note's progress row (by number and series, model 65).
    SituacaoNota situacao(qint64 numero, qint64 serie);
    // Reads what the emitter answered to an earlier request of the note, if
    // anything; true when an answer was recorded.
    bool recolheRespostaPendente(qint64 numero, qint64 serie, const QString& email);

private:
    int autorizada(const NotaNfce& nota, qint64 numero, qint64 serie);

    TfrmNFE_2G& troca_;
    TdtmNFE& dtm_;
};
