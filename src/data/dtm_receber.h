#pragma once
// The receivables database: customers ("pessoa") and their titles
// ("contasAReceber"). Values written here go through the receivables
// conversion: comma to point, apostrophe to blank.
#include "data/consulta.h"

#include <QDate>
#include <QStringList>

// One instalment of a receivables title, as sale recording hands it over.
struct TituloReceber {
    qint64 cliente = 0;
    qint64 vendedor = 0;
    QString titulo;            // first 20 characters are stored
    int parcela = 0;
    int totalParcelas = 0;
    QDate emissao;
    QDate vencimento;
    double valorParcela = 0;
    double valorTitulo = 0;
    double taxaJurosDia = 0;   // percent per day
    double comissao = 0;
    QString observacao;        // first 50 characters
    QString nomeCliente;       // first 50 characters
    QString cheques;
    qint64 empresa = 0;
    QString tipoOperacao;
    qint64 numeroOperacao = 0;
    qint64 numeroCaixa = 0;
    QString planoContas;
};

class TdtmReceber {
public:
    TdtmReceber() = default;
    ~TdtmReceber();

    fb::Banco dtbReceber;
    fb::Transacao ibtReceber{dtbReceber};
    fb::Consulta qryprocesso{ibtReceber};
    fb::Consulta qrySelect1{ibtReceber};
    fb::Consulta qrySelect2{ibtReceber};

    // True when connected; false on any error. With false: disconnects.
    bool dtmConectBanco(bool conectar, const QString& caminho = QString());

    // Slots "1" and "2"; "CLOSE" closes both and returns false.
    bool SelectFile(const QString& slot, const QString& tabela, const QString& condicao);
    bool SelectFileOrdemCampo(const QString& slot, const QString& tabela, const QString& condicao,
                              const QString& ordem, const QString& campos);
    fb::Consulta* slot(const QString& nome);

    void UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao);
    // Pairs with an empty field name are skipped; "," -> ".", "'" and '"' -> " " in values.
    void UPDATEFILE_Matriz(const QString& tabela, const QString& condicao, const QStringList& pares);
    // In values "," -> "." and "'" -> " ".
    void INSERTFILE(const QString& tabela, const QStringList& pares);
    void DeleteRegistro(const QString& tabela, const QString& condicao);

    qint64 BuscaGerador(const QString& gerador);
    qint64 BuscaUltimo(const QString& tabela, const QString& campo);

    [[nodiscard]] bool dtmReceberCommit();
    void dtmReceberRollback() noexcept;

    // Inserts the title unless the same customer, title, operation, till,
    // operation type and instalment is already there. Not committed: the caller commits.
    // True when a row was inserted.
    bool INSERTCONTA(const TituloReceber& t);
};
