#include "app/moldura_filha.h"

#include "util/menu_rapido.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QTimer>

MolduraFilha::MolduraFilha(QWidget* janela, int largura, int altura, QWidget* parent)
    : QWidget(parent), janela_(janela)
{
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    if (largura > 0 && altura > 0) {
        // The support shortcuts only: a child window of the menu has no grid to filter.
        menuRapido_ = new PainelMenuRapido(QString(), {}, largura, altura, this);
        menuRapido_->setObjectName(QStringLiteral("menuRapidoFilha"));
        if (auto* filtros = menuRapido_->findChild<QWidget*>(QStringLiteral("pnlFiltros")))
            filtros->hide();
        linha->addWidget(menuRapido_, 0, Qt::AlignTop);
    }
    linha->addWidget(janela, 1);
    // A window that closed itself is gone; its frame follows once the close is over.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    connect(janela, &QObject::destroyed, this, &MolduraFilha::janelaFechada);
}

MolduraFilha::~MolduraFilha()
{
    if (janela_)
        disconnect(janela_, nullptr, this, nullptr);
}

void MolduraFilha::janelaFechada()
{
    QPointer<QWidget> quadro = parentWidget();
    QTimer::singleShot(0, this, [quadro] {
        if (quadro && quadro->isVisible())
            quadro->close();
    });
}

void MolduraFilha::closeEvent(QCloseEvent* evento)
{
    // The window decides (it may ask the operator or refuse to close).
    if (janela_ && !janela_->close()) {
        evento->ignore();
        return;
    }
    evento->accept();
}
