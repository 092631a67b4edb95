#pragma once
// The utility module: the one object every screen asks for the shared
// services (messages, settings, numbers, styling, system services) instead of
// doing the work itself. Created at start-up after the data modules and
// reached through `ger_uteis`. The work itself lives in small files; the
// methods here forward to them with the module's state.
#include "base/rotina_atual.h"
#include "data/modulos.h"
#include "util/estilo_uteis.h"

#include <QDate>
#include <functional>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QWidget;

// The current-routine marker as a field: assigning stores the process-wide
// value (Define_Rotina_Atual), reading gives it back (Rotina_Atual).
struct MarcadorRotina {
    MarcadorRotina& operator=(const QString& rotina)
    {
        Define_Rotina_Atual(rotina);
        return *this;
    }
    operator QString() const { return Rotina_Atual(); }
};

// The four option flags of Selecionar_opcoes_Liberadas_do_Sistema.
struct OpcoesLiberadas {
    bool ctrlEstoque = false;  // "chkCtrl_x_Estoque"
    bool notaRemRet = false;   // "chkNotaRem_Ret"
    bool cartaoFid = false;    // "chkcartao_fid"
    bool pendente = false;     // "chkPendente"
};

// The module's small pictures (null when the file is missing).
struct ImagensUteis {
    QPixmap bullet, bulletMais, bulletMenos, check, uncheck;
};

class Tger_uteis : public QObject {
    Q_OBJECT
public:
    // Over the running program's data modules by default; `pdv` may be null
    // (tools, screen tests): the style keeps its defaults and the operations
    // that read the local database throw EDatabaseError.
    explicit Tger_uteis(TdtmPDV* pdv = dtmPDV, TdtmMerkal* merkal = dtmMerkal, QObject* parent = nullptr);

    // The creation step, run again by the general configuration after it
    // saves: program folder, style from the settings (also handed to the
    // on-screen dialogs), customer logo, pictures; clears the pending messages
    // and the emitter check.
    void FormCreate();

    MarcadorRotina rotina_atual;

    const EstiloUteis& estilo() const { return estilo_; }
    const QString& pasta_programa() const { return pastaPrograma_; }
    const QString& logo_do_cliente() const { return logoCliente_; }
    const QString& mensagens_pendentes() const { return mensagensPendentes_; }
    int estado_aguarde() const { return estadoAguarde_; }
    int estado_emissor() const { return estadoEmissor_; }
    const OpcoesLiberadas& opcoes() const { return opcoes_; }
    const ImagensUteis& imagens() const { return imagens_; }

    // Dialogs (through Dialogos()).
    bool Confirma(const QString& mensagem, const QString& titulo, int botoes);
    void Aguarde(const QString& modo, const QString& texto = QString());
    // `modo` upper-cased: "LIMPAR" clears, "MONTAR" appends `mensagem` + CRLF
    // (both true); "TESTAR"/"TESTAR_SPEED" is true when nothing is pending,
    // else shows Confirma(mensagem + CRLF CRLF + pending, "Pergunta", 3 or 4),
    // clears and is false; any other mode is false.
    bool MensagemObrigatorio(const QString& modo, const QString& mensagem = QString());
    QString Calcula_senha_do_dia(const QDate& data) const;

    // Settings.
    QVariant Busca_Valor_Referencia(const QString& chave, const QString& tipo);
    void Grava_Valor_Referencia(const QString& chave, const QString& tipo, const QVariant& valor);
    QString Busca_Valor_Referencia_merkal(const QString& chave);
    // "0" followed by the integer setting "codigo_da_empresa".
    QString Load_Cod_Empresa();
    void Selecionar_opcoes_Liberadas_do_Sistema();

    // Cash, stock and tax services (lancamento_caixa, estoque_mercadoria,
    // impostos_nota); the caller commits.
    int Lanca_mov_caixa(const QStringList& pagamentos, double troco, const QString& direcao,
                        const QStringList& lancamentos);
    void Baixa_Mercadoria(qint64 produto, qint64 documento, const QString& empresa, const QString& sinal,
                          const QString& historico, bool movEstoque, bool movEstoque2, const QDate& data,
                          double quantidade);
    QString Busca_Aliq_ImpostoNota(const QString& ncm, const QString& uf);
    double CalulaImpostoNota_Fed_Est(const QString& aliquotas, const QString& tipo, double valor);
    void Busca_cBenef_Mercadorias(qint64 produto, const QString& situacao, QString& codigo, const QString& modelo);

    // The data import of the update files (importacao_dados), with its progress.
    bool AtualizarPrecos(const std::function<void(int, int)>& progresso = {});

    // Password prompt (through the dialog service) and the menu table.
    bool pede_senha(const QString& rotulo, const QString& esperada);
    [[nodiscard]] bool AjustaMenu_no_BD();

    // Numbers and registers.
    qint64 Busca_Nros_Nfce(const QString& qual);
    qint64 Repor_Nros_Nfce(qint64 serie, qint64 numero);
    qint64 BuscaNroEquipamento(const QString& loja, const QString& ecf, const QString& versao,
                               const QString& modelo, const QString& serie);

    // System services.
    QString Nome_do_pc() const;
    QString RunProg(const QString& programa, const QStringList& argumentos, const QString& pasta) const;
    QStringList GetFileList(const QString& pasta, const QString& mascara, bool comCaminho) const;
    bool Testar_Ping(const QString& conexao) const;
    // Only when "nfce_chkEmissorNoPDV" is on and no check failed yet: the
    // first call warns (once per run) when the emitter's schema file or its
    // database address is missing; "criar" marks the check as in use.
    void Tratar_forms_NFCE_interno_Desativado(const QString& modo);
    // The customer/product look-up (Busca_Dados_Padrao_Servico()).
    QString Busca_dados_padrao(const QString& tipo);

    // Styling (null entries are skipped).
    void ConfiguraFonte_TLabel(const QList<QLabel*>& controles);
    void ConfiguraFonte_TDBText(const QList<QLabel*>& controles);
    void ConfiguraFonte_TCheckBox(const QList<QCheckBox*>& controles);
    void ConfiguraFonte_TDBCheckBox(const QList<QCheckBox*>& controles);
    void ConfiguraFonte_TRadioGroup(const QList<QGroupBox*>& controles);
    void ConfiguraFonte_TCheckListBox(const QList<QListWidget*>& controles);
    // Memos: QPlainTextEdit or QTextEdit.
    void ConfiguraFonte_TMemo(const QList<QWidget*>& controles);
    void ConfiguraFonte_TDbMemo(const QList<QWidget*>& controles);
    // Panels: QFrame or plain QWidget.
    void ConfiguraFonte_TPanel(const QList<QWidget*>& controles);
    void ConfiguraFonte_TEdit(const QList<QLineEdit*>& controles);
    void ConfiguraFonte_TMaskEdit(const QList<QLineEdit*>& controles);
    void ConfiguraFonte_TCurrencyEdit(const QList<QLineEdit*>& controles);
    void ConfiguraFonte_TDBSearchEdit(const QList<QLineEdit*>& controles);
    void ConfiguraFonte_TDateEdit(const QList<QDateEdit*>& controles);
    void ConfiguraFonte_TDBComboBox(const QList<QComboBox*>& controles);
    void ConfiguraFonte_TRxDBLookupCombo(const QList<QComboBox*>& controles);
    void ConfiguraFonte_TComboBox(const QList<QComboBox*>& controles);
    // A read-only edit is replaced by a label showing its text.
    void ConfiguraFonte_TDBEdit(const QList<QLineEdit*>& controles);
    void ConfiguraFonte_TDBDataEdit(const QList<QDateEdit*>& controles);
    void Definir_borda_de_painel(const QList<QFrame*>& paineis);
    void Definir_borda_de_scroll(const QList<QScrollArea*>& caixas);
    void ConfiguraPadraoModal(QWidget* janela, bool completo);
    QLabel* Criar_Tol_Bar_titulo(QWidget* base, QWidget* titulo, const QString& legenda, QWidget* rodape = nullptr);
    void configuraBotoesSpeed(const QString& tipo, const QString& dica, QFrame* painel, int posicao,
                              QAbstractButton* botao);
    void configuraImagemSpeed(QAbstractButton* botao, const QString& imagem, const QString& dica);
    void configuraImagemBit(QAbstractButton* botao, const QString& imagem, const QString& dica);
    void configuraEnableBotoesSpeed(const QList<QAbstractButton*>& botoes, const QString& estado);
    void configuraBotoesSpeedBD(const QString& tipo, QAbstractButton* botao);

private:
    TdtmPDV& pdv();

    TdtmPDV* pdv_;
    TdtmMerkal* merkal_;
    EstiloUteis estilo_;
    QString pastaPrograma_;
    QString logoCliente_;
    QString mensagensPendentes_;
    int estadoAguarde_ = 0;
    int estadoEmissor_ = 0;
    OpcoesLiberadas opcoes_;
    ImagensUteis imagens_;
};

// The module of the running program (null until start-up created it).
extern Tger_uteis* ger_uteis;
