#pragma once
// The electronic-invoice data module: the invoice database beside the
// checkout database ("Danfe_PDV.kzt"), the emitter's database and the store's
// invoice database, each with its own transaction, query slots and statement
// helpers, and the invoice tables opened by name.
#include "data/consulta.h"

#include <QStringList>
#include <vector>

class TdtmNFE {
public:
    // Derives the invoice database from "CONFIG"/"PATH_BD" of Config_PDV.ini
    // and checks that it answers (connects once, then disconnects). Throws
    // ErroFirebird when it does not.
    TdtmNFE();
    // The same over a given invoice connection string (tools and tests).
    explicit TdtmNFE(const QString& conexaoNFE);
    ~TdtmNFE();
    TdtmNFE(const TdtmNFE&) = delete;
    TdtmNFE& operator=(const TdtmNFE&) = delete;

    fb::Banco dtbNFE;
    fb::Transacao ibtNFE{dtbNFE};
    fb::Consulta qrySelect1{ibtNFE};
    fb::Consulta qrySelect2{ibtNFE};
    fb::Consulta qrySelect3{ibtNFE};
    fb::Consulta qryprocesso{ibtNFE};
    // Tables opened by name (dtmNFEOpen/dtmNFEClose).
    fb::Consulta tblConfigNFE{ibtNFE};
    fb::Consulta tblCarta{ibtNFE};
    fb::Consulta tblItensCarta{ibtNFE};
    fb::Consulta tblNcmImposto{ibtNFE};
    fb::Consulta tblEventoNFE{ibtNFE};
    fb::Consulta tblDanfeNFE{ibtNFE};
    fb::Consulta tblCep{ibtNFE};
    fb::Consulta tblDanfeCte{ibtNFE};

    // The emitter's database; its name (PATH_BD_EMISSOR_NFE) is set by the caller.
    fb::Banco dtbNfeEmissor;
    fb::Transacao ibtNfeEmissor{dtbNfeEmissor};
    fb::Consulta qrySelectE{ibtNfeEmissor};
    fb::Consulta qryprocessoEmissor{ibtNfeEmissor};

    // The store's invoice database ("edt_path_BD_Danfe").
    fb::Banco dtbNFE_merkal;
    fb::Transacao ibtNFE_merkal{dtbNFE_merkal};
    fb::Consulta qrySelectS{ibtNFE_merkal};
    fb::Consulta qryprocessoMerkal{ibtNFE_merkal};

    // True: connects and starts the transaction when needed (errors reach the
    // caller). False: closes the datasets and disconnects.
    void dtmConectBanco(bool conectar);
    // True: connects when needed; false on any error. False: disconnects and answers true.
    bool dtmConectBancoEmissor(bool conectar);
    // True with an empty connection string: "Banco de dados do danfe não configurado." and false.
    bool dtmConectBanco_Merkal(bool conectar, const QString& conexao = QString());

    // Names "ConfigNFE", "Carta", "ItensCarta", "NcmImposto", "EventoNFE",
    // "DanfeNFE", "Cep", "DanfeCte" or "ALL". Only a closed table is opened.
    void dtmNFEOpen(const QStringList& nomes);
    void dtmNFEClose(const QStringList& nomes);
    // Reads CONFIGNFE again when it is open.
    void dtmNFERefresh();

    // Slots "1", "2", "3", "E", "S"; "CLOSE" (any case) closes 1-3 and answers false.
    bool SelectFile(const QString& slot, const QString& tabela, const QString& condicao);
    // Slots 1-3: «Select * From <table> Where ( <condition> )» and «Order By <order>».
    bool SelectFileOrdem(const QString& slot, const QString& tabela, const QString& ordem, const QString& condicao);
    // Slots 1-3: fields "*" when empty, the order line only with an order.
    bool SelectFileOrdemCampo(const QString& slot, const QString& tabela, const QString& campos,
                              const QString& ordem, const QString& condicao);
    // The query of a slot, nullptr for an unknown one.
    fb::Consulta* slot(const QString& nome);

    // Every pair, values quoted as they are.
    void INSERTFILE(const QString& tabela, const QStringList& pares);
    void INSERTFILE_Merkal(const QString& tabela, const QStringList& pares);
    // Pairs with an empty field name are skipped; nothing runs when none is left.
    void INSERTFILE_emissor(const QString& tabela, const QStringList& pares);

    void UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao);
    void UPDATEFILE_Emissor(const QString& tabela, const QString& atribuicoes, const QString& condicao);

    // Only pairs with a value; in each value "," becomes "." and "'" and '"'
    // become blanks. Nothing runs when no pair is left.
    void UPDATEFILE_Matriz(const QString& tabela, const QString& condicao, const QStringList& pares);
    void UPDATEFILE_Matriz_Emissor(const QString& tabela, const QString& condicao, const QStringList& pares);
    void UPDATEFILE_Matriz_Merkal(const QString& tabela, const QString& condicao, const QStringList& pares);

    void DeleteRegistro(const QString& tabela, const QString& condicao);
    void DeleteRegistro_Emissor(const QString& tabela, const QString& condicao);
    void DeleteRegistro_Merkal(const QString& tabela, const QString& condicao);

    qint64 BuscaGerador(const QString& gerador);
    qint64 BuscaGerador_Emissor(const QString& gerador);

    // False when the commit failed: the work was rolled back and the operator told.
    [[nodiscard]] bool dtmNFECommit();
    [[nodiscard]] bool dtmNFECommit_emissor();
    [[nodiscard]] bool dtmNFECommit_Merkal();
    void dtmNFERollback() noexcept;
    void dtmNFERollback_Merkal() noexcept;

    // Writes one note row into the store's DanfeNfe: updated when the
    // condition finds it, else inserted. The caller commits.
    void SincDanfe_Merkal(const QString& condicao, const QStringList& pares);

    // Cod_reg_Trib of the first CONFIGNFE row (0 without one).
    qint64 RegimeTributacao();

    // Re-reading of CONFIGNFE by dtmNFERefresh (on from creation).
    bool refrescaConfig = true;

private:
    struct TabelaPorNome {
        const char* nome;
        fb::Consulta* consulta;
        const char* sql;
        const char* mensagemFalha;  // shown instead of the error; nullptr raises it
    };
    std::vector<TabelaPorNome> tabelasPorNome();
    void fechaDatasetsNFE() noexcept;
};

// The invoice module's assignments «f1='v1',f2='v2'» from the pairs with a
// value, each value with "," -> "." and "'", '"' -> " ".
QString Atribuicoes_Matriz_NFE(const QStringList& pares);
