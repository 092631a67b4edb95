#pragma once
// "Configurações gerais do sistema": the settings of the configuration store
// by tab (miscellaneous and receipt header, NFC-e issuer, labels and the
// checkout scale, receipt messages, and per checkout its printer, card
// service and payment forms), the NFC-e numbers to reuse and the receipt
// header of the simulated fiscal printer's file. Each section reads its
// settings into the controls ("LOAD") or writes the controls back ("POST");
// the work without a screen is in configuracao_geral.h,
// formas_pagamento_pdv.h and numeracao_nfce.h.
#include "util/configuracao_geral.h"

#include <QWidget>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class TdtmPDV;
class Tger_uteis;

class Tger_configura_geral : public QWidget {
    Q_OBJECT
public:
    // Over the program's local module when `pdv` is null.
    explicit Tger_configura_geral(TdtmPDV* pdv = nullptr, ServicosConfiguraGeral servicos = {},
                                  QWidget* parent = nullptr);
    ~Tger_configura_geral() override;

    // The sections; `modo` "LOAD" (settings into controls) or "POST" (controls into settings).
    void cfg_diversas(const QString& modo);
    void cfg_mensagens(const QString& modo);
    void cfg_cadastro_nfce(const QString& modo);
    void cfg_Etiqueta_Balanca(const QString& modo);
    void cfg_AcbrECF_Ini(const QString& modo);  // only "POST" writes
    void cfg_PDV(const QString& modo);          // the checkout chosen in edtSelectPDV
    // Reads the first four sections and enables the tabs and tool-bar buttons
    // for the editable or the read-only state.
    void LoadValores(bool editavel);

    void btnEditarClick();
    void btnCancelarClick();
    void btnSalvarClick();
    void btnSairClick();
    void btnLoadPdvClick();
    void btnSalvarPdvClick();
    void btnCancelarPdvClick();
    void btnTestarBalancaClick();
    void btnTestarImpressoraClick() {}
    void btn_busca_bdClick();
    void btn_busca_bd_RClick();
    void btn_busca_bd_DClick();
    void btnLoadCamposClick();
    void btnLoadCampos2Click();
    void btnLoadCampos4Click();
    // A click on the active column toggles the form between "S" and "N".
    void gridFormasCellClick(int linha, int coluna);

    // The checkout whose settings are loaded, 0 on the selector.
    int pdvCarregado() const { return pdvCarregado_; }

private:
    // One setting shown by one control: a QLineEdit (S, I, N), a QCheckBox
    // (B), a QPlainTextEdit (M) or a QComboBox ("IS": position as I and
    // text as S of the same key).
    struct Ligacao {
        QString chave;
        QString tipo;
        QWidget* controle;
    };
    using Ligacoes = std::vector<Ligacao>;

    QWidget* criaAbaDiversas();
    QWidget* criaAbaNfce();
    QWidget* criaAbaBalanca();
    QWidget* criaAbaMensagens();
    QWidget* criaAbaPdv();
    void criaBarraFerramentas(QFrame* barra);
    void estiliza();

    QLineEdit* edit(QWidget* pai, QFormLayout* form, const char* nome, const QString& rotulo, Ligacoes* lista = nullptr,
                    const QString& chave = QString(), const QString& tipo = QStringLiteral("S"));
    QCheckBox* caixa(QWidget* pai, QFormLayout* form, const char* nome, const QString& rotulo, Ligacoes* lista = nullptr,
                     const QString& chave = QString());
    QComboBox* combo(QWidget* pai, QFormLayout* form, const char* nome, const QString& rotulo,
                     const QStringList& itens, Ligacoes* lista = nullptr, const QString& chave = QString());
    QPlainTextEdit* memo(QWidget* pai, QFormLayout* form, const char* nome, const QString& rotulo,
                         Ligacoes* lista = nullptr, const QString& chave = QString());

    void carrega(const Ligacoes& lista);
    void grava(const Ligacoes& lista);
    qint64 inteiro(const QString& chave);
    qint64 inteiroDe(const QLineEdit* e) const;
    void buscaBanco(QLineEdit* destino);
    void insereCampo(QComboBox* campos, QPlainTextEdit* destino);
    void mostraSeletorPdv(bool seletor);
    void carregaFormas(int numeroPdv);
    void leFormas();

    TdtmPDV& pdv_;
    ServicosConfiguraGeral servicos_;
    std::unique_ptr<Tger_uteis> uteisProprio_;
    Tger_uteis* uteis_ = nullptr;

    Ligacoes diversas_, nfce_, balanca_, mensagens_, pdv_ligacoes_;
    QTabWidget* pgcConfig_ = nullptr;
    QFrame* tolBar_ = nullptr;
    QAbstractButton* btnSair_ = nullptr;
    QAbstractButton* btnEditar_ = nullptr;
    QAbstractButton* btnSalvar_ = nullptr;
    QAbstractButton* btnCancelar_ = nullptr;

    // Miscellaneous, header, NFC-e and scale controls read by special rules.
    QLineEdit* edtBufferAtualizar_ = nullptr;
    QLineEdit* edt_path_BD_Merkal_ = nullptr;
    QLineEdit* edt_path_BD_Receber_ = nullptr;
    QLineEdit* edt_path_BD_Danfe_ = nullptr;
    QCheckBox* edtAtualiza_ini_ = nullptr;
    QCheckBox* edtFantxRazao_ = nullptr;
    QLineEdit* edtIm_ = nullptr;
    QLineEdit* edtPathNFCE_TXT_ = nullptr;
    QLineEdit* edtPathNFCE_BD_ = nullptr;
    QCheckBox* chkEmissorNoPDV_ = nullptr;
    QLineEdit* edtSerieNfce_ = nullptr;
    QLineEdit* edtUltimoNroNfce_ = nullptr;
    QPlainTextEdit* memoRepor_ = nullptr;
    QLineEdit* cmbTimeout_ = nullptr;
    QLineEdit* cmbIntervalo_ = nullptr;
    QComboBox* edtBal_layout_ = nullptr;
    QComboBox* chkTipoMensCF_ = nullptr;
    QComboBox* chkTipoMensCFVista_ = nullptr;
    QComboBox* chkTipoMensCAdc_ = nullptr;
    QPlainTextEdit* MemoCF_ = nullptr;
    QPlainTextEdit* MemoCFVista_ = nullptr;
    QPlainTextEdit* memoCupomADC_ = nullptr;
    QComboBox* edtCampos_ = nullptr;
    QComboBox* edtCampos2_ = nullptr;
    QComboBox* edtCampos4_ = nullptr;

    // Checkout tab.
    QWidget* pnlSelecao_ = nullptr;
    QWidget* pnlConfigPdv_ = nullptr;
    QComboBox* edtSelectPDV_ = nullptr;
    QComboBox* ecfModelo_ = nullptr;
    QComboBox* ecfPorta_ = nullptr;
    QComboBox* ecfVelocidadePorta_ = nullptr;
    QLineEdit* ecfNomePdv_ = nullptr;
    QComboBox* ecfPrintDescricao_ = nullptr;
    QCheckBox* ecfLegendaImetro_ = nullptr;
    QCheckBox* ecfColetaRDZ_ = nullptr;
    QCheckBox* ecfPrintVinculado_ = nullptr;
    QLineEdit* ecfEjectPdvNf_ = nullptr;
    QComboBox* ecfTefCb_ = nullptr;
    QLineEdit* ecf_edtCodEmpresa_ = nullptr;
    QCheckBox* ecfAtivo_ = nullptr;
    QLineEdit* ecf_edtSerieCNF_ = nullptr;
    QTableWidget* gridFormas_ = nullptr;
    int pdvCarregado_ = 0;
};
