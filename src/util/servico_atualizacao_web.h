#pragma once
// The maker's update service: a MariaDB/MySQL database where updates are
// published and where each till reports what it did with them.
//
// Its location and account are settings of the till in "atualizacao_web.ini"
// in the program folder ("Chave=valor" lines under [Servico]: Host, Porta,
// Banco, Usuario, Senha, and CA, a certificate file to trust instead of the
// system's; a value runs to the end of its line). The
// file is created with the defaults when missing and is kept readable only
// by the till's account (mode 0600). Its values are never logged or shown.
#include <QDateTime>
#include <QString>

#include <vector>

struct ConfiguracaoServicoWeb {
    QString host = QStringLiteral("atualizacao.merkal.com.br");
    int porta = 3306;
    QString banco = QStringLiteral("merkal_atualizacao");
    QString usuario = QStringLiteral("merkal_pdv");
    QString senha;  // given by the maker in the file
    QString arquivoCa;
};

// The name of the settings file in the program folder.
inline constexpr const char* kArquivoServicoWeb = "atualizacao_web.ini";

// Reads the settings file in `pasta` (the program folder when empty), writing
// it with the defaults when missing and taking read access away from others
// when it has it. Throws std::runtime_error when the file cannot be written.
ConfiguracaoServicoWeb Le_Configuracao_Servico_Web(const QString& pasta = {});
// Writes the settings file (mode 0600). Throws std::runtime_error on failure.
void Grava_Configuracao_Servico_Web(const QString& pasta, const ConfiguracaoServicoWeb& config);

// One published update (`atualiza_nfe` with at_ativa=3).
struct AtualizacaoPublicada {
    qint64 id = 0;
    QString dataAt;  // "DD/MM/YYYY"
    QString descricao;
    QString memoOperacao;
    QString memoQuem;
    int ativa = 0;
    QString versao;
    QString release;
};

class ServicoAtualizacaoWeb {
public:
    virtual ~ServicoAtualizacaoWeb() = default;
    // False when the service cannot be reached; the reason in ultimoErro().
    virtual bool ConectBanco() = 0;
    virtual void DisConectBanco() = 0;
    // The queries below need a connection and throw std::runtime_error on failure.
    // The published updates, by id.
    virtual std::vector<AtualizacaoPublicada> Atualizacoes_Publicadas() = 0;
    // The client id of the CNPJ ("99.999.999/9999-99"); "0" when none.
    virtual QString Id_Cliente(const QString& cnpjFormatado) = 0;
    // One row of the outcome log (atualiza_nfe_cnpj).
    virtual void Grava_Resultado(qint64 idAt, const QString& resultado, const QString& codigo,
                                 const QString& dataHora, const QString& cnpj) = 0;
    // A support record (atendimento) of the client, opened and concluded at `quando`.
    virtual void Abre_Atendimento(const QString& idCliente, const QString& solicitacao, const QDateTime& quando) = 0;

    const QString& ultimoErro() const { return erro_; }

protected:
    QString erro_;
};
