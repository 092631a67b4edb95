#pragma once
// The store's back-office database and its cash-book database ("caixaKzt.kzt",
// in the store database's folder), with their statement helpers, the store's
// own settings, the product row lock and the cash-book posting.
#include "data/consulta.h"

#include <QDate>
#include <array>
#include <QStringList>

class TdtmMerkal {
public:
    TdtmMerkal();
    ~TdtmMerkal();

    fb::Banco dtbMerkal;
    fb::Transacao ibtMerkal{dtbMerkal};
    fb::Consulta qryprocesso{ibtMerkal};
    fb::Consulta qrySelect1{ibtMerkal};
    fb::Consulta qrySelect2{ibtMerkal};
    fb::Consulta qrySelect3{ibtMerkal};
    fb::Consulta qrytmp{ibtMerkal};
    fb::Consulta qryBloqueio{ibtMerkal};

    fb::Banco dtbCaixa;
    fb::Transacao ibtCaixa{dtbCaixa};
    fb::Consulta qryProcessCaixa{ibtCaixa};
    fb::Consulta qryselectCx{ibtCaixa};

    // With true: derives the cash-book path from `caminho` the first time, then
    // connects (an open connection is kept as it is). False on any error.
    // With false: disconnects and returns false.
    bool dtmConectBanco(bool conectar, const QString& caminho = QString());
    bool dtmConectBancoCx(bool conectar);
    // The derived cash-book path (empty until the store database got a path).
    const QString& caminhoCaixa() const { return caminhoCaixa_; }

    // Slots "1", "2", "3" (store) and "CX" (cash book); "CLOSE" closes them all and returns false.
    bool SelectFile(const QString& slot, const QString& tabela, const QString& condicao);
    bool SelectFileOrdemCampo(const QString& slot, const QString& tabela, const QString& condicao,
                              const QString& ordem, const QString& campos);
    bool SelectFileQry(fb::Consulta& consulta, const QString& tabela, const QString& condicao);
    fb::Consulta* slot(const QString& nome);

    void UPDATEFILE(const QString& tabela, const QString& atribuicoes, const QString& condicao);
    void UPDATEFILE_CX(const QString& tabela, const QString& atribuicoes, const QString& condicao);
    // Pairs with an empty value are skipped; nothing runs when none is left.
    void UPDATEFILE_Matriz(const QString& tabela, const QString& condicao, const QStringList& pares);
    void INSERTFILE(const QString& tabela, const QStringList& pares);
    void INSERTFILE_CX(const QString& tabela, const QStringList& pares);
    void DeleteRegistro(const QString& tabela, const QString& condicao);

    // Next value of a cash-book generator; an empty "gerador" table is an error.
    qint64 BuscaGerador_CX(const QString& gerador);

    [[nodiscard]] bool dtmCommit();
    [[nodiscard]] bool dtmCommit_CX();
    void dtmRollback() noexcept;

    // Campo_Valor of the store's Config_Geral row for the key (upper-cased), or "".
    QString Busca_Valor_Referencia_merkal(const QString& nome);
    // True when the store setting is "SIM" (any case).
    bool Configuracao_Sim(const QString& nome);

    // When the store asks for it ("blockRecnoMercadoria" = "SIM"), locks the
    // product row without waiting: false when another transaction holds it.
    bool blockRecnoMercadoria(qint64 codigo);

    // Posts a movement into the cash book when "chk4CaixaGeral" is "SIM" and
    // the account exists there. False only when its commit failed.
    [[nodiscard]] bool LancaCaixaGeral(const QString& conta, const QString& historico, qint64 contaCaixa,
                                       const QDate& data, double valor);

private:
    QString caminhoCaixa_;
};

// The six levels of an account code such as "1.2.0.0.0.0" (missing or
// non-numeric levels read as 0).
std::array<qint64, 6> Niveis_Plano_Contas(const QString& conta);
// Valid when at least one level is greater than 0.
bool PlanoContasValido(const QString& conta);
// The cash-book database beside a store database: its folder (cut at the last
// "\" or "/", keeping that separator; a server prefix stays) and "caixaKzt.kzt".
QString Caminho_Caixa_Geral(const QString& caminhoLoja);
