#include "util/janela_dona.h"

#include <QApplication>
#include <QLayout>
#include <QWidget>
#include <QWindow>

namespace {

bool Pode_Ser_Dona(const QWidget* w, const QWidget* fora)
{
    if (!w || w == fora || !w->isVisible() || !w->isWindow())
        return false;
    const Qt::WindowType tipo = w->windowType();
    return tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::SplashScreen;
}

}  // namespace

QWidget* Janela_Dona_Das_Caixas(const QWidget* fora)
{
    if (QWidget* modal = QApplication::activeModalWidget(); Pode_Ser_Dona(modal, fora))
        return modal;
    if (QWidget* ativa = QApplication::activeWindow(); Pode_Ser_Dona(ativa, fora))
        return ativa;
    // Another program has the focus: the last modal window shown, else any
    // visible one (the top-level list keeps the order of creation).
    QWidget* visivel = nullptr;
    QWidget* modal = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!Pode_Ser_Dona(w, fora))
            continue;
        if (w->isModal())
            modal = w;
        visivel = w;
    }
    return modal ? modal : visivel;
}

void Centraliza_Sobre(QWidget* caixa, QWidget* dona)
{
    if (!caixa || !dona || caixa == dona)
        return;
    dona = dona->window();
    caixa->winId();  // the native window exists from here on
    if (QWindow* nativa = caixa->windowHandle())
        nativa->setTransientParent(dona->windowHandle());
    // A box laid out by its layout gets its size only when first shown.
    if (QLayout* layout = caixa->layout())
        layout->activate();
    const QRect area = dona->frameGeometry();
    const QSize tamanho = caixa->frameSize();
    caixa->move(area.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2));
}

void Devolve_Teclado_Ao_Fechar(QObject* escondido)
{
    if (!escondido || !escondido->isWidgetType())
        return;
    auto* janela = static_cast<QWidget*>(escondido);
    if (!janela->isWindow() || !janela->isModal() || QApplication::activePopupWidget())
        return;
    QWidget* dona = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
    if (!dona && janela->windowHandle() && janela->windowHandle()->transientParent()) {
        // A box kept for the whole run is tied to its owner by its native window only.
        const QWindow* pai = janela->windowHandle()->transientParent();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == pai)
                dona = w;
    }
    if (dona && dona->isVisible())
        dona->activateWindow();
}
