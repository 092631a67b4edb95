// The till's NFC-e panel and its item check.
#include "checkout/tmov_pdv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

void Tmov_PDV::painelNfce(const QString& acao, const QString& texto)
{
    // The action is read without case or surrounding spaces, and any other action does nothing.
    const QString a = acao.trimmed().toLower();
    if (a == QLatin1String("ativa")) {
        // The panel is built once, on first activation, and then reused.
        if (!memoNfce) {
            memoNfce = new QPlainTextEdit(this);
            memoNfce->setObjectName(QStringLiteral("memoNfce"));
            memoNfce->setReadOnly(true);
            memoNfce->setFocusPolicy(Qt::NoFocus);
            // The note's lines are 56 characters: small enough to fit the
            // panel's width, and never wrapped.
            QFont f(QStringLiteral("DejaVu Sans Mono"));
            f.setStyleHint(QFont::Monospace);
            f.setPixelSize(8);
            memoNfce->setFont(f);
            memoNfce->setLineWrapMode(QPlainTextEdit::NoWrap);
        }
        // Each activation starts the panel empty at its fixed place and brings it in front.
        memoNfce->clear();
        memoNfce->setGeometry(709, 220, 295, 493);
        memoNfce->show();
        memoNfce->raise();
        // The barcode field stays locked while the panel is shown and is unlocked by "desativa".
        edtBarras->setReadOnly(true);
    } else if (a == QLatin1String("desativa")) {
        if (memoNfce)
            memoNfce->hide();
        edtBarras->setReadOnly(false);
    } else if (a == QLatin1String("print") && memoNfce) {
        QString linha = texto;
        // CRLF becomes a plain newline, so appended lines do not leave blank lines behind.
        linha.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        memoNfce->appendPlainText(linha);
        memoNfce->repaint();
        // Lines appear as they are printed, while typing and clicks wait until later.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Empty until the panel has been created.
QString Tmov_PDV::textoPainelNfce() const { return memoNfce ? memoNfce->toPlainText() : QString(); }
