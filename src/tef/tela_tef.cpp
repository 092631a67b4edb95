/*
 * One dialog class serves both card services. Each public constructor wraps its service's
 * administrative call, pending-transaction call and message panel in a Servico, then delegates to
 * the private constructor, which builds the buttons and the panel. The service's MemoTef drives
 * the panel through aoMudar for as long as the window lives.
 */
#include "tef/tela_tef.h"

#include "tef/frm_tef.h"
#include "tef/frm_tef_sitef.h"

#include <QLabel>
#include <QPushButton>

TelaTEF::TelaTEF(TfrmTEF& tef, QWidget* parent)
    : TelaTEF(Servico{[&tef] { tef.btnADMClick(); }, [&tef] { tef.Verifica_Transacao_Pendente(); }, tef.memo},
              QStringLiteral("Funções administrativas TEF - discado"), QPoint(72, 40), parent)
{
    setObjectName(QStringLiteral("frmTEF"));
}

TelaTEF::TelaTEF(TfrmTEFSitef& sitef, QWidget* parent)
    : TelaTEF(Servico{[&sitef] { sitef.btnADMClick(); },
                      [&sitef] { sitef.Verifica_Transacao_Pendente(QStringLiteral("TODOS")); }, sitef.memo},
              QStringLiteral("Funções administrativas TEF - SITEF"), QPoint(72, 130), parent)
{
    setObjectName(QStringLiteral("frmTEFSitef"));
}

TelaTEF::TelaTEF(Servico servico, const QString& titulo, const QPoint& posicaoMemo, QWidget* parent)
    : QDialog(parent), servico_(std::move(servico))
{
    setWindowTitle(titulo);
    resize(420, 310);

    btnADM_ = new QPushButton(QStringLiteral("ADM - Funções administrativas"), this);
    btnADM_->setObjectName(QStringLiteral("btnADM"));
    btnADM_->setGeometry(72, 264, 200, 32);
    connect(btnADM_, &QPushButton::clicked, this, &TelaTEF::btnADMClick);

    btnFechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar_->setObjectName(QStringLiteral("btnFechar"));
    btnFechar_->setToolTip(QStringLiteral("Fechar a Janela"));
    btnFechar_->setGeometry(290, 264, 90, 32);
    connect(btnFechar_, &QPushButton::clicked, this, &QDialog::accept);

    // The message panel the transaction fills while it prints.
    memoTef_ = new QLabel(this);
    memoTef_->setObjectName(QStringLiteral("memoTef"));
    memoTef_->setGeometry(posicaoMemo.x(), posicaoMemo.y(), 300, 120);
    memoTef_->setWordWrap(true);
    memoTef_->setFrameShape(QFrame::Box);
    memoTef_->hide();
    servico_.memo.aoMudar = [this] { mostraMemo(); };
}

// Unhooked here so that the service never calls into a destroyed window.
TelaTEF::~TelaTEF() { servico_.memo.aoMudar = nullptr; }

void TelaTEF::mostraMemo()
{
    memoTef_->setText(servico_.memo.texto);
    memoTef_->setVisible(servico_.memo.visivel);
    memoTef_->repaint();
}

void TelaTEF::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The panel is hidden before a pending transaction is settled, so no old message remains on
    // screen.
    servico_.memo.ativa(false, QString());
    servico_.recuperaPendente();
}

void TelaTEF::btnADMClick()
{
    // Both buttons stay disabled while the call runs, so the window cannot be closed or the
    // functions started again in the meantime.
    btnADM_->setEnabled(false);
    btnFechar_->setEnabled(false);
    servico_.funcoesAdministrativas();
    btnADM_->setEnabled(true);
    btnFechar_->setEnabled(true);
}
