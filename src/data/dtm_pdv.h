#pragma once
// The local checkout database: its connection, its one long transaction and
// the query slots and statement helpers every part of the program uses.
#include "data/consulta.h"

#include <QStringList>
#include <memory>

class TdtmReceber;

class TdtmPDV {
public:
    // Takes the database name from "CONFIG"/"PATH_BD" of Config_PDV.ini in the
    // program folder; connects on the first dtmConectBanco(true).
    TdtmPDV();
    // A module over the given database name (tools and tests).
    explicit TdtmPDV(const QString& nomeBanco);
    ~TdtmPDV();

    fb::Banco dtbPDV;
    fb::Transacao ibtPDV{dtbPDV};
    fb::Consulta qryprocesso{ibtPDV};
    fb::Consulta qrySelect1{ibtPDV};
    fb::Consulta qrySelect2{ibtPDV};
    fb::Consulta qrySelect3{ibtPDV};
    fb::Consulta qrySelect4{ibtPDV};
    fb::Consulta qrySelectMrg{ibtPDV};
    fb::Consulta qryCfg{ibtPDV};
    fb::Consulta tblPessoaContato{ibtPDV};
    fb::Consulta qryProcessoBloco{ibtPDV};
    fb::Consulta qryPessoaCopia{ibtPDV};

    // The receivables module whose database `qryPessoa` reads.
    void ligaReceber(TdtmReceber* receber) { receber_ = receber; qryPessoa_.reset(); }
    // Query on the receivables database (used by SelecionaPessoa).
    fb::Consulta& qryPessoa();

    // With true: connects and starts the transaction when needed (errors reach
    // the caller), then makes sure the generator table holds its one row.
    void dtmConectBanco(bool conectar);
    void dtmPdvOpen(const QStringList& lista);
    void dtmPdvClose(const QStringList& lista);

    // Slots "1", "2", "3", "4", "CFG", "MRG"; "CLOSE" closes 1-4 and MRG and returns false.
    bool SelectFile(const QString& slot, const QString& tabela, const QString& condicao);
    // Slots "1", "2", "3", "4", "MRG"; "CLOSE" closes 1, 2, 3 and MRG.
    bool SelectFileOrdemCampo(const QString& slot, const QString& tabela, const QString& condicao,
                              const QString& ordem, const QString& campos);
    bool SelectFileQry(fb::Consulta& consulta, const QString& tabela, const QString& condicao,
                       const QString& campos, const QString& ordem);
    // The customer `codigo` of the receivables database, with the given columns.
    bool SelecionaPessoa(qint64 codigo, const QString& campos);
    // The query of a slot, nullptr for an unknown slot.
    fb::Consulta* slot(const QString& nome);

    void UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao);
    void UPDATEFILE_Matriz(const QString& tabela, const QString& condicao, const QStringList& pares);
    void INSERTFILE(const QString& tabela, const QStringList& pares);
    void DeleteRegistro(const QString& tabela, const QString& condicao);

    qint64 BuscaGerador(const QString& gerador);
    qint64 BuscaUltimo(const QString& tabela, const QString& campo);

    // False when the commit failed: the work was rolled back and the operator told.
    [[nodiscard]] bool dtmPdvCommit();
    void dtmRollback() noexcept;

    // EXECUTE BLOCK batches: "Abre Bloco", statements by table, "Fecha Bloco". The caller commits.
    void INSERTFILE_EM_BLOCO(const QString& nome, const QStringList& pares);
    void UPDATEFILE_EM_BLOCO(const QString& nome, const QString& condicao, const QStringList& pares);
    int statementsNoBloco() const { return contadorBloco_; }
    int limiteBloco() const { return limiteBloco_; }

private:
    void abreBloco();
    void fechaBloco();
    void adicionaAoBloco(const QString& comando);

    TdtmReceber* receber_ = nullptr;
    std::unique_ptr<fb::Consulta> qryPessoa_;
    int contadorBloco_ = 0;
    int limiteBloco_ = 6000;
};
