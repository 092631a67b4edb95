#pragma once
// The update service reached through the MariaDB client library (linked
// into the program, so it is never missing). TLS is required and the
// server's certificate and name are checked. Every value sent comes as a
// parameter of a prepared statement.
#include "util/servico_atualizacao_web.h"

struct st_mysql;

class ServicoAtualizacaoMariaDb : public ServicoAtualizacaoWeb {
public:
    explicit ServicoAtualizacaoMariaDb(ConfiguracaoServicoWeb config) : config_(std::move(config)) {}
    ~ServicoAtualizacaoMariaDb() override { DisConectBanco(); }

    bool ConectBanco() override;
    void DisConectBanco() override;
    std::vector<AtualizacaoPublicada> Atualizacoes_Publicadas() override;
    QString Id_Cliente(const QString& cnpjFormatado) override;
    void Grava_Resultado(qint64 idAt, const QString& resultado, const QString& codigo, const QString& dataHora,
                         const QString& cnpj) override;
    void Abre_Atendimento(const QString& idCliente, const QString& solicitacao, const QDateTime& quando) override;

    // Runs a statement with text parameters; the rows of a select, each
    // column as text (null as empty). Throws std::runtime_error.
    std::vector<QStringList> Executa(const QString& sql, const QStringList& parametros = {});

private:
    void selecionaBanco();
    ConfiguracaoServicoWeb config_;
    st_mysql* con_ = nullptr;
};
