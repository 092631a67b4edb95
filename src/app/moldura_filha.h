#pragma once
// What the main window puts in the frame of a child window: the window
// itself, with the quick-access panel at its left when asked. The window and
// its frame end together: a window that closes itself ("Sair") takes the
// frame with it, and closing the frame asks the window first.
#include <QPointer>
#include <QWidget>

class PainelMenuRapido;

class MolduraFilha : public QWidget {
    Q_OBJECT
public:
    // `largura`/`altura`: the quick-access panel's size; 0 gives no panel.
    MolduraFilha(QWidget* janela, int largura, int altura, QWidget* parent = nullptr);
    ~MolduraFilha() override;

    QWidget* janela() const { return janela_; }
    PainelMenuRapido* menuRapido() const { return menuRapido_; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void janelaFechada();

    QPointer<QWidget> janela_;
    PainelMenuRapido* menuRapido_ = nullptr;
};
