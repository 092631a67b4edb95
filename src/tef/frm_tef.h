#pragma once
// The card service reached by file exchange with the manager "tef_dial.exe"
// ("Funções administrativas TEF - discado"): one object, created once and
// reused, that runs sale and administrative transactions, confirms or undoes
// them, prints their receipts and recovers a transaction a crash left
// unconfirmed. The last response stays loaded until the next one.
#include "tef/gerenciador_tef.h"
#include "tef/impressora_tef.h"
#include "tef/intpos.h"
#include "tef/memo_tef.h"
#include "tef/troca_intpos.h"

#include <QString>
#include <functional>

class TfrmTEF {
public:
    // Creates the folders of the exchange.
    TfrmTEF();

    // Manager check: 0 active; 1 not active, after telling the operator and
    // starting the manager.
    int VerificaGerenciadorPadrao();

    // Sale ("CRT", amount in cents, digits only) or administrative ("ADM")
    // transaction. 0 approved, 1 refused or not answered. An approved
    // response stays on disk until it is confirmed or undone.
    int RealizaTransacaoCRT(const QString& documento, const QString& valorCentavos, const QString& tipo,
                            const QString& horaRequisicao);

    // A field of the last response, first line of that code ("" when absent).
    QString Coleta_Valor_Da_Transacao(const QString& codigo) const;
    // True when the last response has no receipt lines ("028" below 1).
    bool Tem_Cupom_para_Imprimir_28() const;

    // CNF (only when the response has receipt lines) and NCN of the last
    // response. Both need the manager: it is checked until it answers, and
    // when the operator stops retrying the response stays on disk for the
    // recovery and the answer is false.
    bool ConfirmaTransacao();
    bool NaoConfirmaTransacao();

    // Prints the last response's receipt (kind 1 linked to the payment, 0
    // management report), then confirms it when printed and undoes it when
    // not, telling the operator. 0 printed.
    int ImprimeTransacaoCRT(const QString& indicePagamento, const QString& valor, int tipoComprovante, int vias,
                            const QString& horaRequisicao, const QString& documento);
    int ImprimeTransacaoADM(int vias);

    // A response left by a crash between approval and confirmation is undone.
    // Always 0.
    int Verifica_Transacao_Pendente();

    // The administrative functions ("ADM - Funções administrativas").
    void btnADMClick();

    // The message panel.
    void AtivaMemoTef(bool mostra, const QString& texto) { memo.ativa(mostra, texto); }
    MemoTef memo;

    // Set by the card-service selection: the card-receipt printer and the
    // configured copies ("Numero vias TEF").
    ImpressoraTef impressora;
    int viasTef = 1;

    // How the manager is started (tests put their own).
    LancadorGerenciador lancador = Inicia_Gerenciador_Tef;

    const RespostaIntpos& tblTEF() const { return tblTEF_; }
    TrocaIntpos& troca() { return troca_; }

private:
    // One ATV request and its status wait: true when the manager answered.
    bool Gerenciador_Responde();
    // The check repeated until the manager answers: it is started once, then
    // the operator decides after every further unanswered check.
    bool Aguarda_Gerenciador();
    void Envia_NCN();
    // " Rede: ", "  NSU: ", "Valor: " lines of the last response.
    QString Dados_Da_Transacao() const;
    int Imprime_E_Conclui(const QString& texto, int tipo, const QString& indicePagamento, const QString& valor,
                          const QString& documento, int vias);

    TrocaIntpos troca_;
    RespostaIntpos tblTEF_;
};
