// The item-cancel dialog on the offscreen platform: its 720-pixel grid shows
// every column, the description taking the room the numbers leave.
#include "checkout/tmov_pdv_cancela_item.h"
#include "checkout/venda_pdv.h"
#include "util/aplicacao_qt.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

void vende(VendaPdv& venda, int item, const QString& nome, double quantidade, double unitario)
{
    venda.addItem();
    ItemVenda* i = venda.pendente();
    i->cod_item = item;
    i->desc_pro = nome;
    i->qtd_ven = quantidade;
    i->vlr_uni = unitario;
    i->sub_tot = quantidade * unitario;
    i->aliq_icms = 18;
    venda.postaPendente();
}

}  // namespace

TEST(Tmov_pdv_cancela_item, AsColunasCabemNaLarguraEADescricaoFicaComOResto)
{
    garanteAplicacao();
    VendaPdv venda;
    // Enough items for the vertical scroll bar, and a 50-character name.
    for (int n = 1; n <= 40; ++n)
        vende(venda, n, n == 1 ? QStringLiteral("ARROZ TIPO 1 5KG PACOTE ECONOMICO FAMILIA GRANDE X") : QStringLiteral("FEIJAO"),
              12345.678, 1234.56);
    Tmov_pdv_cancela_item dlg(venda);
    dlg.show();
    ASSERT_EQ(dlg.size(), QSize(720, 520));

    auto* grade = dlg.findChild<QTableWidget*>("gridItens");
    ASSERT_TRUE(grade);
    QHeaderView* cabecalho = grade->horizontalHeader();
    ASSERT_EQ(cabecalho->count(), 8);
    EXPECT_EQ(grade->horizontalHeaderItem(7)->text(), "ICMS");
    const int largura = grade->viewport()->width();

    // No horizontal scrolling: the ICMS column ends inside the visible grid.
    EXPECT_FALSE(grade->horizontalScrollBar()->isVisible());
    EXPECT_LE(cabecalho->sectionViewportPosition(7) + cabecalho->sectionSize(7), largura);
    EXPECT_EQ(cabecalho->length(), largura);

    // Every number and title is whole; the description is the widest column
    // and its text stays on one line.
    const QFontMetrics medida = grade->fontMetrics();
    for (int c = 0; c < 8; ++c) {
        if (c == 1)
            continue;
        EXPECT_GE(cabecalho->sectionSize(c), medida.horizontalAdvance(grade->item(0, c)->text())) << c;
        EXPECT_LT(cabecalho->sectionSize(c), cabecalho->sectionSize(1)) << c;
    }
    EXPECT_GE(cabecalho->sectionSize(1), largura / 3);
    EXPECT_FALSE(grade->wordWrap());
}
