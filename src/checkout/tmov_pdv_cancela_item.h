#pragma once
// The dialog that picks the sold item to cancel: the sale's items in a grid,
// Enter confirms, F10 or Esc gives up.
#include <QDialog>

class QTableWidget;
class VendaPdv;

class Tmov_pdv_cancela_item : public QDialog {
    Q_OBJECT
public:
    Tmov_pdv_cancela_item(const VendaPdv& venda, QWidget* pai = nullptr);
    // Item number of the selected row, 0 when the grid is empty.
    int itemSelecionado() const;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QTableWidget* gridItens = nullptr;
};
