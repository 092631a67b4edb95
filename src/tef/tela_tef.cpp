#include "tef/tela_tef.h"

#include "tef/frm_tef.h"

#include <QLabel>
#include <QPushButton>

TelaTEF::TelaTEF(TfrmTEF& tef, QWidget* parent) : QDialog(parent), tef_(tef)
{
    setObjectName(QStringLiteral("frmTEF"));
    setWindowTitle(QStringLiteral("Funções administrativas TEF - discado"));
    resize(420, 260);

    btnADM_ = new QPushButton(QStringLiteral("ADM - Funções administrativas"), this);
    btnADM_->setObjectName(QStringLiteral("btnADM"));
    btnADM_->setGeometry(72, 180, 200, 32);
    connect(btnADM_, &QPushButton::clicked, this, &TelaTEF::btnADMClick);

    btnFechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar_->setObjectName(QStringLiteral("btnFechar"));
    btnFechar_->setToolTip(QStringLiteral("Fechar a Janela"));
    btnFechar_->setGeometry(290, 180, 90, 32);
    connect(btnFechar_, &QPushButton::clicked, this, &QDialog::accept);

    // The message panel the transaction fills while it prints.
    memoTef_ = new QLabel(this);
    memoTef_->setObjectName(QStringLiteral("memoTef"));
    memoTef_->setGeometry(72, 40, 300, 120);
    memoTef_->setWordWrap(true);
    memoTef_->setFrameShape(QFrame::Box);
    memoTef_->hide();
    tef_.aoMudarMemo = [this] { mostraMemo(); };
}

TelaTEF::~TelaTEF() { tef_.aoMudarMemo = nullptr; }

void TelaTEF::mostraMemo()
{
    memoTef_->setText(tef_.memoTexto);
    memoTef_->setVisible(tef_.memoVisivel);
    memoTef_->repaint();
}

void TelaTEF::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    tef_.AtivaMemoTef(false, QString());
    tef_.Verifica_Transacao_Pendente();
}

void TelaTEF::btnADMClick()
{
    btnADM_->setEnabled(false);
    btnFechar_->setEnabled(false);
    tef_.btnADMClick();
    btnADM_->setEnabled(true);
    btnFechar_->setEnabled(true);
}
