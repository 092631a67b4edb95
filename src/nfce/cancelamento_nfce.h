#pragma once
// Cancelling authorised NFC-e notes and bringing their status up to date: the
// requests go to the emitter through the exchange object, each answer is
// awaited (400 rounds of 250 ms) and recorded in the note's DANFENFE row.
#include <QList>
#include <QString>

class TdtmNFE;
class TfrmNFE_2G;

// How a cancellation ended. A note that needed no request (no row, never
// authorised, already cancelled) is not a cancellation by the emitter: the
// caller tells the operator which one happened.
enum class DesfechoCancelamento {
    CanceladaPeloEmissor,  // the emitter homologated the cancellation
    NadaACancelar,         // nothing was sent: the sale may still be cancelled locally
    Falhou,                // refused justification, refused or missing answer, contingency
};

class CancelamentoNFCe {
public:
    CancelamentoNFCe(TfrmNFE_2G& troca, TdtmNFE& dtm);

    // `pares` is (note number, series) two by two; a missing last series is 0.
    // Mode "ENVIAR": status update, contingency gate, then each pair; mode
    // "COLETAR_RETORNO": the answer of the first pair only. An empty
    // `justificativa` asks the operator for one per note.
    DesfechoCancelamento Cancelar(const QString& modo, const QString& cnpj, const QString& modelo,
                                  const QList<qint64>& pares, const QString& justificativa);
    // True unless the cancellation failed; an empty list answers false. This
    // is what the fiscal options window asks before cancelling the sale.
    bool CancelarNFE(const QString& modo, const QString& cnpj, const QString& modelo, const QList<qint64>& pares,
                     const QString& justificativa);

    // Mode "ATUALIZARSTATUS" consults every pair; "COLETAR_STATUS" collects
    // the answer of the first pair. False when a pair failed or none was handled.
    bool ConsultarNFE(const QString& modo, const QString& cnpj, const QString& modelo, const QList<qint64>& pares);

private:
    enum class Marca { Nenhuma, Tratada, TratadaSemEnvio, Falhou };
    struct Par {
        qint64 numero = 0;
        qint64 serie = 0;
    };
    static QList<Par> paresDe(const QList<qint64>& lista);
    bool emContingencia(const QString& cnpj);
    Marca cancelaPar(const Par& par, const QString& cnpj, const QString& modelo, const QString& justificativa);
    Marca consultaPar(const Par& par, const QString& cnpj, const QString& modelo);
    bool coletaCancelamento(const Par& par, const QString& modelo);
    int coletaConsulta(const Par& par, const QString& modelo);

    TfrmNFE_2G& troca_;
    TdtmNFE& dtm_;
};

// A cancellation's justification: at least 15 characters, or one of the
// short codes "1", "01", "2", "02", "3", "03".
bool Justificativa_Aceita(const QString& texto);
