// Keys typed while the device was busy are thrown away.
#include "fiscal/dispositivo_fiscal.h"
#include "util/aplicacao_qt.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

// garanteAplicacao provides the application that posting needs. A key posted before
// Travar_Teclado(false) is dropped when events run, while one posted after reaches the field, so
// only pending keys are discarded.
TEST(TravarTeclado, DescartaTeclasPendentes)
{
    garanteAplicacao();
    QLineEdit campo;
    QCoreApplication::postEvent(&campo, new QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5"));
    Travar_Teclado(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(campo.text(), "");

    QCoreApplication::postEvent(&campo, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7"));
    QCoreApplication::processEvents();
    EXPECT_EQ(campo.text(), "7");
}
