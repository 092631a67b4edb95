// The data-entry dialog, driven by real key presses on the offscreen platform.
#include "base/dialogos.h"
#include "util/tger_coletar_dados.h"
#include "aplicacao_qt.h"
#include "teclado_modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The application is made once for the suite. Each test installs a scripted dialog service so
// messages are recorded, not shown, and removes it afterwards.
class ColetarDadosTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { garanteAplicacao(); }
    void SetUp() override { Instala_Dialogos(&dialogos); }
    void TearDown() override { Instala_Dialogos(nullptr); }
    DialogosRoteirizados dialogos;
};

}  // namespace

// In PNL_VALOR mode the text label and box are hidden, the value box starts at "0,00" and has
// focus. The first Return moves focus to "Confirma", the second presses it, and valor1 reads
// "12,5" with its comma as 12.5.
TEST_F(ColetarDadosTeste, ValueModeShowsNoTextBoxAndReadsADecimalComma)
{
    Tger_coletar_dados d;
    d.titulo = "Adicionar alíquota de ICMS";
    d.modo = "PNL_VALOR";
    d.lblVlr1->setText("Alíquota de ICMS:");
    QString titulo, inicial;
    bool textoVisivel = true, valorFocado = false;
    quandoModal([&](QWidget* j) {
        titulo = j->windowTitle();
        inicial = d.edtVlr1->text();
        textoVisivel = d.edtString1->isVisible() || d.lblString1->isVisible();
        valorFocado = j->focusWidget() == d.edtVlr1;
        digita(j, "12,5");
        tecla(j, Qt::Key_Return);  // to the next control: "Confirma"
        tecla(j, Qt::Key_Return);
    });
    ASSERT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(titulo, "Adicionar alíquota de ICMS");
    EXPECT_EQ(inicial, "0,00");
    EXPECT_FALSE(textoVisivel);
    EXPECT_TRUE(valorFocado);
    EXPECT_DOUBLE_EQ(d.valor1(), 12.5);
}

// A lower-case mode name works too. Return moves from the value box to edtString1. Confirming with
// "," as the value records one message and keeps the dialog open. After the value is fixed, the
// same button accepts.
TEST_F(ColetarDadosTeste, EnterWalksValueThenTextAndAnUnreadableValueKeepsTheDialogOpen)
{
    Tger_coletar_dados d;
    d.modo = "pnl_vlr_text";
    bool abertoAposErro = false;
    quandoModal([&](QWidget* j) {
        digita(j, ",");
        tecla(j, Qt::Key_Return);
        EXPECT_EQ(j->focusWidget(), d.edtString1);
        digita(j, "troco");
        d.btnConfirma->click();
        abertoAposErro = j->isVisible();
        d.edtVlr1->setText("3,75");
        d.btnConfirma->click();
    });
    ASSERT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(abertoAposErro);
    EXPECT_EQ(dialogos.textos(), QStringList{"',' não é um valor numérico válido"});
    EXPECT_DOUBLE_EQ(d.valor1(), 3.75);
    EXPECT_EQ(d.texto1(), "troco");
}

// Controls the caller hid before exec stay hidden, and the first integer box starts at "0". After
// Cancel the dialog is rejected, yet inteiro1 still reads what was typed.
TEST_F(ColetarDadosTeste, TwoIntegersKeepWhatTheCallerHid)
{
    Tger_coletar_dados d;
    d.titulo = "Localizar numero da pre-Venda";
    d.modo = "pnl_int_int";
    d.lblint1->setText("Número do documento:");
    d.lblint2->hide();
    d.edtInt2->hide();
    bool segundoVisivel = true;
    QString inicial;
    quandoModal([&](QWidget* j) {
        segundoVisivel = d.edtInt2->isVisible();
        inicial = d.edtInt1->text();
        digita(j, "1234");
        d.btnCancela->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_FALSE(segundoVisivel);
    EXPECT_EQ(inicial, "0");
    EXPECT_EQ(d.inteiro1(), 1234);
}
