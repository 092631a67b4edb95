#pragma once
// Driving a modal dialog with real key presses on the offscreen platform.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs `acao` on the modal dialog once it is up. Should the dialog still be
// open two seconds later, it is closed and the test fails instead of hanging.
inline void quandoModal(std::function<void(QWidget*)> acao, int tentativas = 500)
{
    QTimer::singleShot(tentativas == 500 ? 0 : 5, [acao, tentativas] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (tentativas > 0)
                quandoModal(acao, tentativas - 1);
            else
                ADD_FAILURE() << "no modal dialog came up";
            return;
        }
        acao(modal);
        QPointer<QWidget> ainda(modal);
        QTimer::singleShot(2000, [ainda] {
            if (ainda && ainda->isVisible()) {
                ADD_FAILURE() << "the dialog did not close";
                if (auto* d = qobject_cast<QDialog*>(ainda.data()))
                    d->reject();
            }
        });
    });
}

// Makes `janela` the active window: Qt sends focus changes (a field left)
// to the active window only.
inline void ativaJanela(QWidget* janela)
{
    janela->activateWindow();
    for (int i = 0; i < 200 && !janela->isActiveWindow(); ++i)  // a guard, not a timing
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(janela->isActiveWindow());
}

// A key pressed and released where the keyboard focus of `janela` is.
inline void tecla(QWidget* janela, int codigo, const QString& texto = {})
{
    QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
    QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(alvo, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(alvo, &solta);
}

// Each character typed; Qt's key code of a printable ASCII character is its upper-case code.
inline void digita(QWidget* janela, const QString& texto)
{
    for (const QChar c : texto)
        tecla(janela, c.toUpper().unicode(), QString(c));
}
