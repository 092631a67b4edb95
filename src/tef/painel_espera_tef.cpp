/*
 * A frameless, non-modal waiting dialog whose single bold label carries the message. mostra sets
 * the text, places the dialog and paints it at once; esconde hides it and texto reads the text
 * back.
 */
#include "tef/painel_espera_tef.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

PainelEsperaTef::PainelEsperaTef(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTEFSelect"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(false);
    setFixedSize(400, 250);
    pnlAguarde_ = new QLabel(this);
    pnlAguarde_->setObjectName(QStringLiteral("pnlAguarde"));
    pnlAguarde_->setAlignment(Qt::AlignCenter);
    pnlAguarde_->setWordWrap(true);
    pnlAguarde_->setFrameShape(QFrame::Box);
    QFont fonte = pnlAguarde_->font();
    fonte.setPointSize(14);
    fonte.setBold(true);
    pnlAguarde_->setFont(fonte);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlAguarde_);
}

void PainelEsperaTef::mostra(const QString& texto)
{
    pnlAguarde_->setText(texto);
    // Centred over the parent's top-level window, else over the screen's available area, else over
    // a 1024 x 768 area.
    const QRect area = parentWidget() ? parentWidget()->window()->geometry()
                                      : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    move(area.center() - rect().center());
    show();
    raise();
    // repaint paints at once. The events processed next exclude user input, so the operator cannot
    // act while the service works.
    repaint();
    // The transaction polls files without returning to the event loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PainelEsperaTef::esconde() { hide(); }

QString PainelEsperaTef::texto() const { return pnlAguarde_->text(); }
