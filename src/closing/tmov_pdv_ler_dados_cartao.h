#pragma once
// The card brand and authorisation code of a card paid on a stand-alone
// terminal. Created once by the till and shown as often as the sale needs:
// every showing starts with the results "0", "", "" and an empty
// authorisation, and keeps the brand chosen the time before. "Confirma"
// takes the entry when both are given (else the required-fields message
// lists what is missing); "Cancela", F10 or Esc leave the results as reset.
#include "data/consulta.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TdtmMerkal;
class Tger_uteis;

class TMov_pdv_ler_dados_cartao : public QDialog {
    Q_OBJECT
public:
    // The brands come from the store's MER_BAND_CRT.
    explicit TMov_pdv_ler_dados_cartao(TdtmMerkal& merkal, QWidget* pai = nullptr);
    ~TMov_pdv_ler_dados_cartao() override;

    // COD_BAND of the confirmed brand as text; "0" until confirmed.
    const QString& bandeira() const { return bandeira_; }
    // CNPJ_BAND of the confirmed brand, digits only; "" until confirmed.
    const QString& cnpjBandeira() const { return cnpjBandeira_; }
    // The authorisation code as typed; "" until confirmed.
    const QString& autorizacao() const { return autorizacao_; }

    // Every showing resets the results (and reads the brands when needed).
    void setVisible(bool visivel) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    struct Bandeira {
        qint64 codId = 0;
        qint64 codBand = 0;
        QString cnpj;
    };
    void primeiraAtivacao();
    void ativa();
    void carregaBandeiras();
    void selecionaValor(qint64 codId);
    bool tecla(QKeyEvent* evento);
    void btnConfirmaClick();
    Tger_uteis& uteis();

    TdtmMerkal& merkal_;
    fb::Consulta qryBandeiras_;
    std::vector<Bandeira> bandeiras_;  // in the order of the list
    std::unique_ptr<Tger_uteis> uteisProprio_;
    bool primeiraAtivacao_ = true;
    QString bandeira_ = QStringLiteral("0");
    QString cnpjBandeira_;
    QString autorizacao_;

    QWidget* pnlDados = nullptr;
    QLabel* lblBandeira = nullptr;
    QComboBox* edtcombo = nullptr;
    QLabel* lblAutorizacao = nullptr;
    QLineEdit* edtAutorizacao = nullptr;
    QPushButton* btnConfirma = nullptr;
    QPushButton* btnCancela = nullptr;
};
