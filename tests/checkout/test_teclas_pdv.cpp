/*
 * Checks, one table row per test instance, that Comando_Da_Tecla turns a Qt key and its modifiers
 * into an action and a numeric code. Escape and F10 close, and keys without a mapping give Nenhuma
 * with code 0.
 */
#include "checkout/teclas_pdv.h"

#include <gtest/gtest.h>

namespace {

struct CasoTecla {
    int tecla;
    Qt::KeyboardModifiers modificadores;
    AcaoTecla acao;
    int codigo;
};

class MapaDeTeclas : public ::testing::TestWithParam<CasoTecla> {};

TEST_P(MapaDeTeclas, TeclaEModificadoresDaoAAcao)
{
    const CasoTecla c = GetParam();
    const ComandoTecla r = Comando_Da_Tecla(c.tecla, c.modificadores);
    // The key and the modifier bits name the failing row, since parameterised cases are otherwise
    // told apart only by index.
    EXPECT_EQ(r.acao, c.acao) << c.tecla << " " << c.modificadores.toInt();
    EXPECT_EQ(r.codigo, c.codigo);
}

constexpr auto Nada = Qt::NoModifier;
constexpr auto Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers CtrlTeclado = Qt::ControlModifier | Qt::KeypadModifier;

// Ctrl with F2, F4 and F12 gives direct codes 11, 13 and 21, each nine above the key number. An
// added keypad flag keeps the direct key, but Ctrl with Shift falls back to payment.
INSTANTIATE_TEST_SUITE_P(Tabela, MapaDeTeclas, ::testing::Values(
    CasoTecla{Qt::Key_F4, Nada, AcaoTecla::Pagamento, 1},
    CasoTecla{Qt::Key_F4, Shift, AcaoTecla::Pagamento, 1},
    CasoTecla{Qt::Key_F4, CtrlShift, AcaoTecla::Pagamento, 1},
    CasoTecla{Qt::Key_F4, Ctrl, AcaoTecla::TeclaDireta, 13},
    CasoTecla{Qt::Key_F2, CtrlTeclado, AcaoTecla::TeclaDireta, 11},
    CasoTecla{Qt::Key_F12, Ctrl, AcaoTecla::TeclaDireta, 21},
    CasoTecla{Qt::Key_F1, Ctrl, AcaoTecla::Nenhuma, 0},
    CasoTecla{Qt::Key_Escape, Ctrl, AcaoTecla::Nenhuma, 0},
    CasoTecla{Qt::Key_F3, Nada, AcaoTecla::Pagamento, 3},
    CasoTecla{Qt::Key_F6, Qt::AltModifier, AcaoTecla::Pagamento, 2},
    CasoTecla{Qt::Key_F10, Nada, AcaoTecla::Fecha, 0},
    CasoTecla{Qt::Key_Escape, Nada, AcaoTecla::Fecha, 0},
    CasoTecla{Qt::Key_F9, Nada, AcaoTecla::Nenhuma, 0},
    CasoTecla{Qt::Key_A, Nada, AcaoTecla::Nenhuma, 0}));

} // namespace
