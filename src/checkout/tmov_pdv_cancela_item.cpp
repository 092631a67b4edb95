/*
 * Builds a fixed-size dialog that lists the sale's visible items with a positive item number, one
 * row each, with the last row already selected. The caller runs the dialog and, if it is accepted,
 * reads itemSelecionado, which returns the number in the first column of the current row. Enter
 * accepts whatever row is current. F10 or Esc without Ctrl rejects, and every other key goes to
 * the default dialog handling.
 */
#include "checkout/tmov_pdv_cancela_item.h"

#include "base/numeros.h"
#include "checkout/venda_pdv.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// With CustomizeWindowHint and only WindowTitleHint added, the title bar has no system buttons, so
// the dialog closes only through its two buttons or the keys handled below.
Tmov_pdv_cancela_item::Tmov_pdv_cancela_item(const VendaPdv& venda, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Tmov_pdv_cancela_item"));
    setWindowTitle(QStringLiteral("Cancelar item vendido"));
    setFixedSize(720, 520);

    auto* btnSair = new QPushButton(QStringLiteral("Cancelar"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto* btnOk = new QPushButton(QStringLiteral("Confirmar"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // The buttons never take focus and are not auto-default, so the arrow keys stay in the grid
    // and Enter reaches keyPressEvent instead of clicking a button.
    for (QPushButton* b : {btnSair, btnOk}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    gridItens = new QTableWidget(0, 8, this);
    gridItens->setObjectName(QStringLiteral("gridItens"));
    gridItens->setHorizontalHeaderLabels({QString(), QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
                                          QStringLiteral("x"), QStringLiteral("Unitário"), QStringLiteral("="),
                                          QStringLiteral("Subtotal"), QStringLiteral("ICMS")});
    gridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridItens->setSelectionMode(QAbstractItemView::SingleSelection);
    gridItens->verticalHeader()->hide();
    // The columns share the dialog's width: the numbers take what their texts
    // need and the description the rest, on one line (a long name is elided).
    gridItens->setWordWrap(false);
    gridItens->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* cabecalho = gridItens->horizontalHeader();
    cabecalho->setSectionResizeMode(QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(1, QHeaderView::Stretch);

    // Items whose cod_item is zero or negative are left out. Every listed row therefore starts
    // with a positive number, and itemSelecionado can return 0 only when no row is current.
    std::vector<const ItemVenda*> itens;
    for (const ItemVenda* i : venda.itensVisiveis())
        if (i->cod_item > 0)
            itens.push_back(i);
    gridItens->setRowCount(int(itens.size()));
    for (int r = 0; r < int(itens.size()); ++r) {
        const ItemVenda& i = *itens[r];
        // There are eight cells for the eight header columns. The first one holds cod_item, which
        // itemSelecionado reads back. The x and igual texts come from the item and sit between the
        // numbers.
        const QStringList celulas = {QString::number(i.cod_item), i.desc_pro,
                                     Formata_Numero(QStringLiteral("#0.000"), i.qtd_ven), i.x,
                                     Formata_Numero(QStringLiteral("#0.00"), i.vlr_uni), i.igual,
                                     Formata_Numero(QStringLiteral("#0.00"), i.sub_tot),
                                     Formata_Numero(QStringLiteral("#0.00"), i.aliq_icms)};
        for (int c = 0; c < celulas.size(); ++c)
            gridItens->setItem(r, c, new QTableWidgetItem(celulas[c]));
    }
    // Preselecting the last listed item means a plain Enter cancels the item at the bottom of the
    // list.
    if (!itens.empty())
        gridItens->selectRow(int(itens.size()) - 1);

    auto* barra = new QHBoxLayout;
    barra->addWidget(btnSair);
    barra->addWidget(btnOk);
    barra->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(gridItens);
    gridItens->setFocus();
}

int Tmov_pdv_cancela_item::itemSelecionado() const
{
    // currentRow is -1 when there is no current row, and a missing cell or non-numeric text also
    // gives 0.
    const int linha = gridItens->currentRow();
    const QTableWidgetItem* celula = linha >= 0 ? gridItens->item(linha, 0) : nullptr;
    return celula ? celula->text().toInt() : 0;
}

void Tmov_pdv_cancela_item::keyPressEvent(QKeyEvent* evento)
{
    // With Ctrl held, F10 and Esc are not handled here and go on to QDialog's own handling.
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    switch (evento->key()) {
    // Enter accepts even when the grid is empty, and the caller then reads 0.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_F10:
    case Qt::Key_Escape:
        if (!ctrl) {
            reject();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(evento);
}
