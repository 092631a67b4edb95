#pragma once
// The payment screen: the sale total split over the payment forms, the
// change, discount or surcharge and the customer. Thin over PagamentoVenda;
// it writes nothing to a database.
#include "checkout/pagamento_venda.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TdtmPDV;
class TdtmReceber;

class Tmov_PDV_Fechamento : public QDialog {
    Q_OBJECT
public:
    // `receber` may be null: customers cannot be looked up then. The screen
    // edits `pagamento`, which the till keeps.
    Tmov_PDV_Fechamento(TdtmPDV& pdv, TdtmReceber* receber, PagamentoVenda& pagamento, QWidget* pai = nullptr);

    PagamentoVenda& pagamento() { return pagamento_; }

    // Shows the model's rows and totals again (after the caller changed them).
    void mostraValores();
    void Calcula_totais();
    void Calcula_totais_desc_acres();
    // Fills the customer fields; false when the customer is not accepted.
    bool Selecionacliente(qint64 codigo, bool verificaCredito = true, bool mensagens = true);
    void ReadOnlyCampos(bool somenteLeitura, bool limpa);
    bool lerCartaoTef() const;
    // Fills the discount lists (empty lists clear them).
    void mostraListaDescontos(const QStringList& textos, const QStringList& valores);
    // The discount lists the closing flow fills (left: texts, right: values).
    QPlainTextEdit* memoListadecontos1 = nullptr;
    QPlainTextEdit* memoListadecontos2 = nullptr;

    // Operations of the buttons and keys.
    void abrirGaveta();
    void btnLoadClienteClick();
    void btnAcresDescClick();
    void btnLoadDescontosClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void done(int resultado) override;

private:
    void montaTela();
    void primeiraAtivacaoTela();
    void valorEditado(int linha, int coluna);
    void saidaCampo(QLineEdit* campo);
    void edtCodigoClienteExit();
    void edtCartaoFidelidadeExit();
    void edtCpfCnpjExit();
    void mostraCliente();
    void leCliente();

    TdtmPDV& pdv_;
    TdtmReceber* receber_;
    PagamentoVenda& pagamento_;
    bool primeiraAtivacao_ = true;
    bool recalculoAtivo_ = false;
    bool saidasAtivas_ = false;
    int ultimaTecla_ = 0;

    QLabel* lblTotalF = nullptr;
    QLabel* lblTroco = nullptr;
    QTableWidget* gridPgto = nullptr;
    QLineEdit* edtCartaoFidelidade = nullptr;
    QLineEdit* edtCodigoCliente = nullptr;
    QLineEdit* edtCpfCnpj = nullptr;
    QLineEdit* edtCliente = nullptr;
    QLineEdit* edtEndereco = nullptr;
    QLineEdit* edtCidade = nullptr;
    QLabel* lblCartaoFidelidade = nullptr;
    QCheckBox* chkLerCartaoTEF = nullptr;
    QPushButton* btnLoadCliente = nullptr;
    QPushButton* btnAcresDesc = nullptr;
    QPushButton* btnLoadDescontos = nullptr;
    QPushButton* btnGaveta = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOk = nullptr;
};
