// The sale's surcharge and discount: the exit rules as a table, and the
// dialog driven by keys on the offscreen platform.
#include "closing/acrescimo_desconto.h"
#include "closing/tmov_pdv_fechamento_acres_desc.h"
#include "util/aplicacao_qt.h"
#include "util/teclado_modal.h"

#include <QLineEdit>

namespace {

using AD = AcrescimoDesconto;

// One exit rule as data. The brace order of antes and depois follows the member order of AD given
// in the comment on depois.
struct CasoSaida {
    const char* nome;
    AD antes;      // the values when the field is left, the typed one included
    void (AD::*saida)();
    AD depois;     // subtotal, surcharge %, surcharge, discount %, discount, total
};

// Worked cases: 5 % of 200 is 10, total 210. 10 of 300 is 3.33 %, total 290. Entering one side
// zeroes the other pair. A negative entry zeroes its own pair. 25 % of 0.5 is 0.125, kept as 0.12.
// With a zero subtotal, a discount of 5 leaves the percentage at 0 and the total at -5.
const CasoSaida CASOS[] = {
    {"acrescimo_percentual", {200, 5, 0, 0, 0, 200}, &AD::saidaAcrescimoPercentual, {200, 5, 10, 0, 0, 210}},
    {"desconto_em_valor", {300, 0, 0, 0, 10, 300}, &AD::saidaDescontoValor, {300, 0, 0, 3.33, 10, 290}},
    {"acrescimo_zera_desconto", {300, 0, 15, 3.33, 10, 290}, &AD::saidaAcrescimoValor, {300, 5, 15, 0, 0, 315}},
    {"desconto_zera_acrescimo", {200, 5, 10, 10, 0, 210}, &AD::saidaDescontoPercentual, {200, 0, 0, 10, 20, 180}},
    {"negativo_zera_o_par", {200, -5, 0, 10, 20, 180}, &AD::saidaAcrescimoPercentual, {200, 0, 0, 10, 20, 180}},
    {"valor_negativo_zera_o_par", {200, 5, 10, 2, -3, 210}, &AD::saidaDescontoValor, {200, 5, 10, 0, 0, 210}},
    // Exactly half rounds to an even cent.
    {"meio_centavo_par", {0.5, 25, 0, 0, 0, 0.5}, &AD::saidaAcrescimoPercentual, {0.5, 25, 0.12, 0, 0, 0.62}},
    {"subtotal_zero", {0, 0, 0, 0, 5, 0}, &AD::saidaDescontoValor, {0, 0, 0, 0, 5, -5}},
};

class SaidaTest : public ::testing::TestWithParam<CasoSaida> {};

TEST_P(SaidaTest, MantemValoresCoerentes)
{
    const CasoSaida& c = GetParam();
    // Copied because saida changes its object while the table is const.
    AD v = c.antes;
    (v.*c.saida)();
    EXPECT_DOUBLE_EQ(v.subtotal, c.depois.subtotal);
    EXPECT_DOUBLE_EQ(v.acrescimoPercentual, c.depois.acrescimoPercentual);
    EXPECT_DOUBLE_EQ(v.acrescimoValor, c.depois.acrescimoValor);
    EXPECT_DOUBLE_EQ(v.descontoPercentual, c.depois.descontoPercentual);
    EXPECT_DOUBLE_EQ(v.descontoValor, c.depois.descontoValor);
    EXPECT_DOUBLE_EQ(v.total, c.depois.total);
}

// Each case's nome becomes the test name, so the names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, SaidaTest, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return std::string(info.param.nome); });

class DialogoAcresDescTest : public ::testing::Test {
protected:
    void SetUp() override { garanteAplicacao(); }
    // The named field must exist, since the result of findChild is dereferenced unchecked.
    static QString texto(QWidget* janela, const char* campo)
    {
        return janela->findChild<QLineEdit*>(campo)->text();
    }
    static void ativa(QWidget* janela) { ativaJanela(janela); }
    // Returns an empty name when nothing has focus, so a comparison fails instead of dereferencing
    // null.
    static QString foco(QWidget* janela) { return janela->focusWidget() ? janela->focusWidget()->objectName() : ""; }
};

TEST_F(DialogoAcresDescTest, EnterPercorreOsCamposEConfirmaNoTotal)
{
    AD valores{300, 0, 0, 0, 0, 300};
    QStringList vistos;
    // The keys are set up before the dialog opens, because the modal loop blocks the test until
    // the dialog closes.
    quandoModal([&](QWidget* j) {
        ativa(j);
        digita(j, "5");
        tecla(j, Qt::Key_Return);
        // After "5" and Enter in the surcharge percentage, focus moves to the surcharge value: 5 %
        // of 300 shows 15,00, and the total shows 315,00.
        vistos << foco(j) << texto(j, "edtVlrAc") << texto(j, "edtTotal");
        tecla(j, Qt::Key_Return);
        tecla(j, Qt::Key_Return);
        digita(j, "10");  // a discount amount replaces the surcharge
        tecla(j, Qt::Key_Return);
        // Two more Enters reach the discount value. Typing 10 there clears the surcharge, shows
        // the percentage rounded to "3" and a total of 290,00, and Enter moves focus to the total.
        vistos << foco(j) << texto(j, "edtDes") << texto(j, "edtAc") << texto(j, "edtVlrAc") << texto(j, "edtTotal");
        tecla(j, Qt::Key_Return);
    });
    EXPECT_TRUE(Edita_Acrescimo_Desconto(valores));
    EXPECT_EQ(vistos, QStringList({"edtVlrAc", "15,00", "315,00", "edtTotal", "3", "0", "0,00", "290,00"}));
    EXPECT_DOUBLE_EQ(valores.descontoPercentual, 3.33);  // shown "3", kept with its decimals
    EXPECT_DOUBLE_EQ(valores.descontoValor, 10);
    EXPECT_DOUBLE_EQ(valores.acrescimoValor, 0);
    EXPECT_DOUBLE_EQ(valores.total, 290);
}

// A 100 % discount on 100 leaves a total of 0,00. Enter on that total does not confirm, and
// neither does Ctrl+Esc. Plain Esc returns false, and valores keeps its starting values.
TEST_F(DialogoAcresDescTest, TotalZeroNaoConfirmaEEscDesisteSemMudarOChamador)
{
    AD valores{100, 2, 2, 0, 0, 102};
    bool aberto = false;
    quandoModal([&](QWidget* j) {
        ativa(j);
        tecla(j, Qt::Key_Return);
        tecla(j, Qt::Key_Return);
        digita(j, "100");
        tecla(j, Qt::Key_Return);
        tecla(j, Qt::Key_Return);
        tecla(j, Qt::Key_Return);  // leaving a total of 0,00
        QKeyEvent ctrlEsc(QEvent::KeyPress, Qt::Key_Escape, Qt::ControlModifier);
        QCoreApplication::sendEvent(j->focusWidget(), &ctrlEsc);
        // Checks, after Ctrl+Esc, that the dialog is still open, still shows 0,00 and has focus on
        // the surcharge percentage.
        aberto = j->isVisible() && texto(j, "edtTotal") == "0,00" && foco(j) == "edtAc";
        tecla(j, Qt::Key_Escape);
    });
    EXPECT_FALSE(Edita_Acrescimo_Desconto(valores));
    EXPECT_TRUE(aberto);
    EXPECT_DOUBLE_EQ(valores.acrescimoPercentual, 2);
    EXPECT_DOUBLE_EQ(valores.acrescimoValor, 2);
    EXPECT_DOUBLE_EQ(valores.descontoPercentual, 0);
    EXPECT_DOUBLE_EQ(valores.total, 102);
}

TEST_F(DialogoAcresDescTest, PassarPeloPercentualSemEditarMantemOValor)
{
    // 10,00 of 300,00 is 3,33 %: recomputing from the percentage would give 9,99.
    AD valores{300, 0, 0, 3.33, 10, 290};
    quandoModal([&](QWidget* j) {
        ativa(j);
        // Five Enters walk every field and confirm on the total without typing anything.
        for (int i = 0; i < 5; ++i)
            tecla(j, Qt::Key_Return);
    });
    EXPECT_TRUE(Edita_Acrescimo_Desconto(valores));
    EXPECT_DOUBLE_EQ(valores.descontoValor, 10);
    EXPECT_DOUBLE_EQ(valores.total, 290);
}

}  // namespace
