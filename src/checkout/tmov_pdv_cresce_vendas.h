#pragma once
// The discount club dialog: the customer of the sale by CPF/CNPJ, looked up
// at the club (name, points, balance). Thin over ClubeCresceVendas, which
// keeps the state between openings and talks to the manager.
#include <QDialog>

class QLineEdit;
class QPushButton;
class ClubeCresceVendas;
class TdtmPDV;

class TMov_pdv_cresce_Vendas : public QDialog {
    Q_OBJECT
public:
    // `pdv` reads the customer chosen with btnCliente (may be null: no search).
    TMov_pdv_cresce_Vendas(ClubeCresceVendas& clube, TdtmPDV* pdv, QWidget* pai = nullptr);

    void btnLoadClick();
    void btnConfirmaClick();
    void btnClienteClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void mostra();

    ClubeCresceVendas& clube_;
    TdtmPDV* pdv_;
    QLineEdit* edtCpf_cnpj = nullptr;
    QLineEdit* edtCliente = nullptr;
    QLineEdit* edtPontos = nullptr;
    QLineEdit* edtsaldo = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnCliente = nullptr;
    QPushButton* btnConfirma = nullptr;
    QPushButton* btnCancela = nullptr;
};
