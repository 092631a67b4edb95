#pragma once
// The exchange with the emitter program: one object, created once and reused,
// holding the selected company, the current file paths and the last response.
// Every operation starts by selecting the company and computing its paths.
#include "nfce/emitente_nfe.h"
#include "nfce/nomes_troca.h"
#include "nfce/retorno_emissor.h"
#include "nfce/tabelas_emissor.h"

#include <QList>
#include <optional>
#include <QString>
#include <QStringList>

class LinhasRequisicao;
class TdtmNFE;

class TfrmNFE_2G {
public:
    // Fixes the local folder by today's month and creates it.
    explicit TfrmNFE_2G(TdtmNFE& dtm);

    // Selects company, kind and communication folder. The companies are read
    // from CONFIGNFE unless given (tests, or a caller that already has them).
    void AjustaCnpj_do_Emitente(const QString& cnpj, const QString& modelo);
    void defineEmitentes(const QList<EmitenteNFE>& emitentes);

    // Computes the three current paths, or, when `nome` is "COPIAR",
    // "COPIAR_RETORNO" or "DELETAR" (any case), acts on the current ones.
    // False only when an action failed: a failed "COPIAR" means the request
    // was not handed over and no response will come.
    bool Nome_dos_arquivos(const QString& nome, const QString& subpasta, qint64 numero, qint64 serie);

    // The request at `caminhoLocal` as a NOTAS_TXT row of the note last named,
    // when the company has an emitter database that answers. False: the caller
    // hands the file over ("COPIAR"). After 3 failed connections the database
    // is not tried again in this run.
    bool Enviar_por_BD(const QString& caminhoLocal, const QString& modelo);

    // Reads at most one response: 0 none yet (or still being written), 1 read
    // and not successful, 2 read and successful (a note response: read and recorded).
    int ColetaRetorno(const QString& tipo, const QString& emailCliente, const QString& modelo,
                      const QString& serie, qint64 numero, const QString& emailTransp);
    bool AnalizaResultado() const { return Resultado_De_Sucesso(retorno.resultado); }

    // Request writers: written to the local "-fil" path and handed over. False
    // when the request could not be written or handed over.
    bool EnviarCancelamento(const QString& chave, const QString& protocolo, const QString& justificativa,
                            qint64 numero, qint64 serie);
    bool EnviarConsulta(const QString& chave, qint64 numero, qint64 serie, const QString& modelo);
    // Recipients only when `comDestinatarios`; `outros` is a ";"-separated list.
    // Invalid addresses are left out. False when no address exists anywhere.
    bool EnviarEmail(const QString& chave, qint64 numero, qint64 serie, const QString& modelo,
                     const QString& emailCliente, const QString& emailTransp, const QString& outros,
                     bool comDestinatarios);
    // The liveness probe: true when the emitter answered (a notas_txt_ret row
    // of model 965, or the file "resp-status").
    bool StatusNfce(qint64 numero, qint64 serie);
    bool Enviar_restart_txt();

    // A column of the note's DANFENFE row as text ("0" without a row).
    // "coluna^rotulo" gives, of the column's lines, the part after ":" of the
    // one whose part before ":" is the label (any case): "memo_resp^certificado".
    QString Numero_do_Status(const QString& cnpj, const QString& coluna, const QString& modelo, qint64 numero,
                             const QString& serie);

    // The current state.
    const EmitenteNFE* emitente() const;
    QString tipoDocumento;
    QString digitosEmpresa;
    QString filial = QStringLiteral("0");  // "0" + branch code: COD_FILIAL
    QString pastaComunicacao;
    QString pastaLocal;
    CaminhosTroca caminhos;
    RetornoEmissor retorno;
    QString dataEnvio;   // "MM/DD/AAAA"
    int timerEnvio = 0;  // seconds since midnight
    // The approximate-tax text of the note being sent, kept with its response.
    QString textoTributos;
    // Set by the caller for an NFC-e sent in the direct-table mode (an id drawn
    // with Novo_Id_Nota_Emissor and the rows the note writers collected):
    // Enviar_por_BD then writes the note into the emitter's tables.
    std::optional<NotaDiretaEmissor> notaDireta;

private:
    void iniciaOperacao();
    bool gravaEEntrega(const QString& nome, qint64 numero, qint64 serie, const LinhasRequisicao& linhas);
    QString condicaoNota(qint64 numero, const QString& modelo, const QString& serie) const;

    bool aguardaStatusBanco(qint64 numero, qint64 serie);

    TdtmNFE& dtm_;
    qint64 numeroAtual_ = 0;
    qint64 serieAtual_ = 0;
    int falhasConexao_ = 0;
    QList<EmitenteNFE> emitentes_;
    bool emitentesDados_ = false;
    int atual_ = 0;
};

// The exchange object of the invoice module, made once and kept for the run;
// Recria_Troca_Nfce makes it anew at the next use (after the emitter was
// asked to restart).
TfrmNFE_2G& Troca_Nfce(TdtmNFE& dtm);
void Recria_Troca_Nfce();
