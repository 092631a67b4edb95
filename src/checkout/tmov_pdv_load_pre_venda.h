#pragma once
// The list the operator picks a pre-sale from (mode "prevenda": the till's
// "Imprimir cupom de uma Pré-venda" and "Eliminar Pré-venda") or a recorded
// coupon (mode "cupomvenda": the fiscal options). Thin over SelecaoPreVenda:
// the buttons and keys only choose a row.
//
// Confirmar (and Enter) takes the current row, Eliminar its pre-sale;
// Cancelar, F10 and Esc take nothing (result "0"). Consultar asks a number
// and moves to its row.
#include "checkout/selecao_pre_venda.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class Tmov_pdv_load_pre_venda : public QDialog {
    Q_OBJECT
public:
    explicit Tmov_pdv_load_pre_venda(TdtmPDV& pdv, QWidget* pai = nullptr);

    // Set before showing: "prevenda" with "imprime" or "elimina", or
    // "cupomvenda" with the document model to list.
    void defineModo(const QString& modo, const QString& acao);
    QString modo() const { return selecao_.modo; }
    QString acao() const { return selecao_.acao; }
    // After the dialog: "0", the pre-sale's number, or COO^device^dd/mm/yyyy.
    QString resultado() const { return selecao_.resultado; }

    // Moves to the row of `numero` (a pre-sale or a COO); false when none has it.
    bool localizaNumero(qint64 numero);

    void btnOkClick();
    void btneliminarClick();
    void btnSairClick();
    void btnLoad_numeroClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    void ativa();
    QTableWidget* grade() const;
    int linhaAtual() const;

    SelecaoPreVenda selecao_;
    bool primeiraAtivacao_ = true;
    QLabel* lblTitulo = nullptr;
    QPushButton* btnSair = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btneliminar = nullptr;
    QPushButton* btnLoad_numero = nullptr;
    QTableWidget* gridpreVenda = nullptr;
    QTableWidget* gridVenda = nullptr;
};
