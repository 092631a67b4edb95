#pragma once
// "Relatórios de impressora fiscal": the supervisor's window over the device
// of one checkout — readings and the Z reduction with the collection of its
// data, device state and corrections, tables, cash withdrawal and supply,
// cancelling and reprinting a recorded sale, and sending every pending sale
// to the store. Thin: the work is in the device routines, reducao_z,
// cancelamento_cupom, reimpressao_venda and the upward services of
// servicos_opcoes_fiscais.h.
#include <QString>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class TdtmPDV;
class Tger_uteis;

class Tmrg_opcoes_fiscais : public QWidget {
    Q_OBJECT
public:
    // Over the program's local module when `pdv` is null.
    explicit Tmrg_opcoes_fiscais(TdtmPDV* pdv = nullptr, QWidget* parent = nullptr);
    ~Tmrg_opcoes_fiscais() override;

    // The load button: activates the chosen checkout's device and shows its
    // options; pressed again, releases the device and hides them.
    void btnCarregaClick();
    bool carregado() const { return carregado_; }
    // Checkout of the list (1 or 2) the load button uses.
    int pdvEscolhido() const;

    void btnLeituraXClick();
    void btnReducaoZClick();
    void btnEstadoClick();
    void btnCorrigeErroClick();
    void btnHorarioVeraoClick();
    void btnColetaRdzClick();
    void btnFormaPagamentoClick();
    void btnAliquotaClick();
    void btnSangriaClick();
    void btnSuprimentoClick();
    void btnFechaGerencialClick();
    void btnSincronizaClick();
    void cancelaCupomClick();
    void btnReimpressaoClick();

    qint64 equipamento() const { return equipamento_; }
    QString status() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void primeiraAtivacao();
    void mostraOpcoes(bool mostrar);
    void atualizaStatus();
    void mostraStatus(const QString& texto);
    qint64 identificaEquipamento();
    bool pergunta(const QString& texto);
    void lancamentoCaixa(bool suprimento);
    void coletaRdz();
    bool nfce() const;
    bool impressoraFiscal() const;
    QString modeloDasVendas() const;

    TdtmPDV& pdv_;
    std::unique_ptr<Tger_uteis> uteisProprio_;
    bool primeiraVez_ = true;
    bool carregado_ = false;
    bool coletaRdz_ = false;
    qint64 equipamento_ = 0;

    QComboBox* cbPdv = nullptr;
    QPushButton* btnCarrega = nullptr;
    QLabel* lblStatus = nullptr;
    QWidget* pnlOpcoes = nullptr;
    QVBoxLayout* colunaOpcoes_ = nullptr;
    QPlainTextEdit* memoRdz = nullptr;
    // Shown only with a fiscal printer.
    QList<QPushButton*> opcoesImpressoraFiscal_;
    QPushButton* btnReimpressao = nullptr;
};

// The window for the main window's option "mrg_opcoes_fiscais", over the
// program's local module; nullptr (the operator told) without it.
QWidget* Abre_Opcoes_Fiscais(QWidget* pai = nullptr);
