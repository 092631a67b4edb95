/*
 * Builds the startup splash window on a dark blue background: the picture
 * "Imagens\Login\splash.bmp" if it loads, the white welcome text, and a progress strip that
 * animates without ever finishing. It then sizes itself to fit the picture and centres itself on
 * the primary screen.
 */
#include "app/tfrm_splash.h"

#include "base/caminhos.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setStyleSheet(QStringLiteral("#frmSplash { background: #1f3c88; }"));
    auto* layout = new QVBoxLayout(this);
    auto* figura = new QLabel(this);
    figura->setObjectName(QStringLiteral("imgSplash"));
    const QPixmap pixmap(Caminho_Local(QStringLiteral("Imagens\\Login\\splash.bmp")));
    // A picture that fails to load is hidden and left out of the layout, so the text and strip
    // fill the window.
    if (!pixmap.isNull()) {
        figura->setPixmap(pixmap);
        layout->addWidget(figura);
    } else {
        figura->hide();
    }
    auto* texto = new QLabel(QStringLiteral("Bem vindo ao MERKAL"), this);
    texto->setObjectName(QStringLiteral("lblBemVindo"));
    texto->setAlignment(Qt::AlignCenter);
    texto->setStyleSheet(QStringLiteral("color: white; font-size: 20pt; font-weight: bold; background: transparent;"));
    layout->addWidget(texto);
    auto* faixa = new QProgressBar(this);
    faixa->setObjectName(QStringLiteral("pbrAnimacao"));
    faixa->setRange(0, 0);  // runs without an end
    faixa->setTextVisible(false);
    faixa->setFixedHeight(8);
    layout->addWidget(faixa);
    // A 400x300 picture gives a 420x360 window: 20 pixels of margin across and 60 for the text and
    // strip below. With no picture the window is 420x160.
    resize(pixmap.isNull() ? QSize(420, 160) : pixmap.size() + QSize(20, 60));
    // The available geometry leaves out taskbars; with no primary screen the window keeps its
    // default position.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}
