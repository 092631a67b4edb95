// The cash screen offscreen: open a period from the tool bar, a supply from
// the quick menu through the data-entry dialog, and the close.
#include "caixa_teste.h"
#include "fiscal/tcad_caixa_abertura_fechamento.h"
#include "util/grade_rapida.h"
#include "util/teclado_modal.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Fixture for the cash screen; pdv, quandoModal and dialogos used in the test come from
// CaixaTeste.
class TelaCaixaTest : public CaixaTeste {
protected:
    // Looks up a named child and records a failure naming the missing object, but still returns
    // the pointer, so the test goes on after the EXPECT.
    template <typename T>
    T* filho(QWidget& tela, const char* nome)
    {
        T* w = tela.findChild<T*>(nome);
        EXPECT_TRUE(w) << nome;
        return w;
    }
};

TEST_F(TelaCaixaTest, AbreLancaSuprimentoPeloMenuRapidoEFecha)
{
    Tcad_caixa_abertura_fechamento tela(pdv.get());
    // The window lives on the stack, so delete-on-close is turned off to keep a close from
    // deleting a stack object.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.show();
    auto* grade = filho<GradeRapida>(tela, "grdPrincipal");
    auto* operador = filho<QLineEdit>(tela, "edtCX_OPERADOR");
    auto* dataFec = filho<QDateEdit>(tela, "edtCX_DATA_FEC");
    EXPECT_EQ(grade->rowCount(), 0);

    // Incluir puts the screen in opening mode: the operator is editable, the closing date is not,
    // and the opening time is expected prefilled as 08:30:00.
    filho<QToolButton>(tela, "btnIncluir")->click();
    EXPECT_TRUE(operador->isEnabled());
    EXPECT_FALSE(dataFec->isEnabled());
    EXPECT_EQ(filho<QLineEdit>(tela, "edtCX_HORA_ABE")->text(), "08:30:00");
    operador->setText("ANA");
    filho<QLineEdit>(tela, "edtCX_VLR_ABE")->setText("12,50");
    filho<QToolButton>(tela, "btnSalvar")->click();
    ASSERT_EQ(grade->rowCount(), 1);  // the grid starts on the open periods
    // After saving, the new row is the selection, and its id must equal the period Caixa_Aberto
    // reports as open.
    const qint64 id = tela.selecionado();
    ASSERT_EQ(id, Caixa_Aberto(*pdv));

    auto* atalhos = tela.findChild<QTreeWidget*>("treeAtalhos");
    ASSERT_TRUE(atalhos);
    // The handler is registered before the shortcut fires because the data-entry dialog is
    // expected to open during the emit; it fills value and text and confirms.
    quandoModal([](QWidget* d) {
        d->findChild<QLineEdit*>("edtVlr1")->setText("50");
        d->findChild<QLineEdit*>("edtString1")->setText("troco");
        d->findChild<QPushButton*>("btnConfirma")->click();
    });
    // The first shortcut is expected to be the supply: 12,50 opened plus 50 supplied gives 62,50
    // as the closing value.
    emit atalhos->itemActivated(atalhos->topLevelItem(0), 0);
    EXPECT_EQ(filho<QLabel>(tela, "lblCX_VLR_FEC")->text(), "62,50");
    auto* itens = filho<GradeRapida>(tela, "grdItens");
    ASSERT_EQ(itens->rowCount(), 1);
    EXPECT_EQ(itens->item(0, 1)->text().trimmed(), "Suprimento de caixa: troco");

    // Fecha flips the fields (operator locked, closing date open); saving then leaves no open
    // period and an empty grid of open periods.
    filho<QToolButton>(tela, "btnFecha")->click();
    EXPECT_FALSE(operador->isEnabled());
    EXPECT_TRUE(dataFec->isEnabled());
    filho<QToolButton>(tela, "btnSalvar")->click();
    EXPECT_EQ(Caixa_Aberto(*pdv), 0);
    EXPECT_EQ(grade->rowCount(), 0);
    // No message box is expected; any collected texts are printed if this fails.
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join("\n").toStdString();
}

}  // namespace
