#pragma once
// The card services reached through the SiTef client and the web TEF clients
// ("Funções administrativas TEF - SITEF"): "SITEF", "TEF_MP" (Mercado Pago
// terminal) and "TEF_POS" (Smart TEF terminal). Same INTPOS exchange as
// TfrmTEF, plus up to three cards in one sale, an approval marker that tells
// the recovery whether the receipt was printed, operator prompts while a
// terminal answers, and the resending of a confirmation or undo the client
// never acknowledged ("INTPOS.BKP"). One object, created once and reused.
#include "tef/gerenciador_tef.h"
#include "tef/impressora_tef.h"
#include "tef/intpos.h"
#include "tef/memo_tef.h"
#include "tef/troca_intpos.h"

#include <QString>
#include <array>
#include <functional>

// The checkout software's supplier, told to the card service in field
// "565-008" of every sale and administrative request.
inline const QString CNPJ_FORNECEDOR_TEF = QStringLiteral("11222333000181");

// The card data of one card of the sale (fields "600", "601", "602").
struct CartaoTefSitef {
    QString cnpj = QStringLiteral("0");
    QString bandeira = QStringLiteral("0");
    QString autorizacao;
};

class TfrmTEFSitef {
public:
    // Creates the folders of the three services and selects SITEF.
    TfrmTEFSitef();

    // Client check: 0 active; 1 not active, after telling the operator and
    // starting the client program.
    int VerificaGerenciadorPadrao(const QString& servico);

    // Sale or administrative transaction. `tipos` holds one entry per card,
    // each ended by ";" ("CRT;", "CARTDIGI;"), or "ADM". Origin "EXTERNO"
    // (closing flow) resets and fills the card slots, "NAO_HA" leaves them.
    // 0 approved (every card), 1 not.
    int RealizaTransacaoCRT(const QString& documento, const QString& tipos, const QString& servico,
                            double valorCartao1, double valorCartao2, double valorCartao3, const QString& origem,
                            const QString& horaRequisicao);

    // A field of the loaded response by code and index ("" when absent).
    QString Coleta_Valor_Da_Transacao(const QString& codigo, const QString& indice) const;
    // Card data of card 1-3: "CNPJ", "BAND" (two digits; not a number: "00")
    // or "AUT".
    QString Coleta_Valores_TEF(const QString& tipo, int cartao) const;
    // True when the loaded response has no receipt lines.
    bool Tem_Cupom_para_Imprimir_28() const;

    // CNF / NCN of the loaded response, or of every card of a multi-card
    // sale. 0 acknowledged; 1 when the request is kept as "INTPOS.BKP" (or
    // the client never answered and the response stays for the recovery).
    int ConfirmaTransacao(const QString& servico);
    int NaoConfirmaTransacao(const QString& servico);
    // The undo a "TEF_POS" terminal needs when its sale is given up.
    void NaoConfirmaTransacao_POS(const QString& servico, const QString& identificador);

    // Customer copy (receipt lines up to N of "028-001"), then establishment
    // copy (the rest); confirms (printed) or undoes (not) when `confirma` is 1.
    // 0 printed.
    int ImprimeTransacaoCRT(const QString& indicePagamento, const QString& valor, const QString& servico,
                            int confirma, int vias, const QString& horaRequisicao, const QString& documento);

    // Recovery of what a crash left between approval and confirmation, for a
    // service or "TODOS". 1 when a resent CNF/NCN was not acknowledged.
    int Verifica_Transacao_Pendente(const QString& servico);

    // The administrative functions ("ADM - Funções administrativas").
    void btnADMClick();

    // The message panel.
    void AtivaMemoTef(bool mostra, const QString& texto) { memo.ativa(mostra, texto); }
    MemoTef memo;

    // Shows (true) and hides the waiting panel "AGUARDAR_TEF" while a
    // transaction waits for its response; the window wires it.
    std::function<void(bool mostra)> painelEspera;

    // Set by the caller before a transaction: the store CNPJ (digits).
    QString cnpjLoja;
    QString cnpjFornecedor = CNPJ_FORNECEDOR_TEF;
    // Card-receipt printer and configured copies ("Numero vias TEF").
    ImpressoraTef impressora;
    int viasTef = 1;
    // How the client program is started (tests put their own).
    LancadorGerenciador lancador = Inicia_Gerenciador_Tef;

    bool modoMultiCartao() const { return multiCartao_; }
    const RespostaIntpos& tblTEF() const { return tblTEF_; }
    TrocaIntpos& troca() { return troca_; }

    // Files of the backup folder.
    QString arquivoMarcador() const;    // "TesteCupom.kzt"
    QString arquivoPendente() const;    // "INTPOS.BKP"
    QString arquivoMulti(int cartao) const;  // "Multi\INTPOS.00n"

private:
    void Seleciona(const QString& servico);
    bool Gerenciador_Responde();
    bool Aguarda_Gerenciador();
    // One card's request and wait; `rodadas` tells how many operator rounds
    // it took. 0 approved.
    int Transacao_Unica(const QString& documento, const QString& tipo, double valor, int& rodadas);
    QStringList Linhas_565() const;
    void Preenche_Cartao(int cartao);
    // A card's response moved to the multi folder.
    void Guarda_Multi(int cartao);
    // Makes a multi file the current response and loads it.
    void Torna_Atual(const QString& arquivo);
    // Runs `conclui` on every card of a multi-card sale, stopping at the
    // first failure; the multi files go only when all succeeded and
    // `apagaMulti` is set.
    int Em_Cada_Cartao(const std::function<int()>& conclui, bool apagaMulti);
    int Confirma_Um(const QString& identificador);
    int Desfaz_Um(const QString& cabecalho);
    int Imprime_Um(int vias);
    // Writes the request and waits for its status; without one the request
    // is kept as "INTPOS.BKP" (1), with one the response files go (0).
    int Envia_Conclusao(const QStringList& linhas, const QString& identificador);
    void Guarda_Pendente(const QStringList& linhas);
    // The client acknowledged the CNF/NCN of that identifier.
    void Concluido(const QString& identificador);
    int Reenvia_Pendente();
    int Recupera_Um();
    int Recupera_Servico(const QString& servico);
    QString Dados_Da_Transacao(const QString& rotuloRede) const;
    void Apaga_Multi();

    TrocaIntpos troca_;
    RespostaIntpos tblTEF_;
    std::array<CartaoTefSitef, 3> cartoes_;
    bool multiCartao_ = false;
};
