#pragma once
// The operator-dialog service on screen: modal Qt boxes. The only place of
// the program that builds message boxes and prompts. Every box opens modal
// over the window the operator is in (util/janela_dona.h) and carries the
// property "caixaDialogo" ("informa", "pergunta", "texto", "senha",
// "aguarde"; the password prompt "senha") so a key player can tell what
// it answers. Each box is told to the operator's trace as it opens
// (base/traco_operador.h; the wait box as "Aguarde").
#include "base/dialogos.h"
#include "util/tger_confirma.h"

#include <QPointer>

class DialogosQt : public ServicoDialogos {
public:
    DialogosQt() = default;
    explicit DialogosQt(const EstiloDialogos& estilo) : estilo_(estilo) {}
    ~DialogosQt() override;
    DialogosQt(const DialogosQt&) = delete;
    DialogosQt& operator=(const DialogosQt&) = delete;

    // The utility module sets its font and colours here (again after the
    // general configuration is saved).
    void Define_Estilo(const EstiloDialogos& estilo) { estilo_ = estilo; }

    bool Confirma(const QString& mensagem, const QString& titulo, int botoes) override;
    void Aguarde(const QString& modo, const QString& texto) override;
    void Mensagem(const QString& texto) override;
    bool Pergunta(const QString& texto) override;
    QString Caixa_Mensagem(const QString& titulo, const QString& texto, int icone, int botoes) override;
    std::optional<QString> Pede_Texto(const PedidoTexto& pedido) override;
    bool Pede_Senha(const QString& rotulo, const ConfereSenha& confere) override;

    // True while a wait box is shown.
    bool aguardeAberto() const { return !aguarde_.isNull(); }

private:
    void fechaAguarde();
    void avisa(const QString& titulo, const QString& texto) const;

    EstiloDialogos estilo_;
    QPointer<Tger_Confirma> aguarde_;
};
