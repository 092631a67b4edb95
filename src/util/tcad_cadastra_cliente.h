#pragma once
// "Cadastro rapido de cliente": the short form the customer look-up opens
// with "Incluir". The work is CadastroCliente; the form copies its boxes in
// and out and reacts to the boxes being left.
#include "util/cadastro_cliente.h"

#include <QDialog>
#include <memory>

class QAbstractButton;
class QLineEdit;
class TdtmNFE;
class TdtmPDV;
class TdtmReceber;
class Tger_uteis;

class Tcad_cadastra_cliente : public QDialog {
    Q_OBJECT
public:
    // `pdv` (the shop's own city, state and CEP to start from) and `nfe` (the
    // postal codes) may be null.
    Tcad_cadastra_cliente(TdtmPDV* pdv, TdtmReceber& receber, TdtmNFE* nfe, QWidget* parent = nullptr);
    ~Tcad_cadastra_cliente() override;

    // The code saved, "0" when nothing was.
    QString codigoResultado() const;
    const CadastroCliente& cadastro() const { return *cadastro_; }

    void btnSaveClick();

    QLineEdit* edtCNPJCPF = nullptr;
    QLineEdit* edtNome = nullptr;
    QLineEdit* edtEndereco = nullptr;
    QLineEdit* edtCep = nullptr;
    QLineEdit* edtCidade = nullptr;
    QLineEdit* edtUf = nullptr;
    QLineEdit* edtfone = nullptr;
    QLineEdit* edtCelular = nullptr;
    QAbstractButton* btnSair = nullptr;
    QAbstractButton* btnSave = nullptr;
    QAbstractButton* btnCancela = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    FichaCliente ficha() const;
    void mostra(const FichaCliente& f);
    void saiuDoCpfCnpj();
    void saiuDoCep();

    std::unique_ptr<Tger_uteis> uteisProprio_;
    std::unique_ptr<CadastroCliente> cadastro_;
};
