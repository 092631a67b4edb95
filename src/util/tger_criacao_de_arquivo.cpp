/*
 * Provides a window that shows the last database upgrade applied and runs the upgrade when its
 * button is clicked. Each show calls FormActivate, which connects the local module and reads the
 * last update into lblultima. The button brackets Executa_as_Atiualizacao with two Aguarde calls
 * and passes this window as the progress receiver, so the run calls back etapa and avanco to
 * update the step label and the bar. Afterwards the report is kept, shown in a message box, and
 * the label is refreshed.
 */
#include "util/tger_criacao_de_arquivo.h"

#include "base/dialogos.h"
#include "data/atualizacao_pdv.h"
#include "data/dtm_pdv.h"
#include "data/modulos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Null arguments fall back to dtmPDV and dtmNFE; pdv_ can still be null, which FormActivate and
// btnAtualizaClick check.
Tger_criacao_de_arquivo::Tger_criacao_de_arquivo(TdtmPDV* pdv, TdtmNFE* nfe, QWidget* parent)
    : QWidget(parent), pdv_(pdv ? pdv : dtmPDV), nfe_(nfe ? nfe : dtmNFE)
{
    setObjectName(QStringLiteral("ger_criacao_de_arquivo"));
    setWindowTitle(QStringLiteral("Alteração do banco de dados"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    auto* pnlTolBarTitulo = new QLabel(QStringLiteral("Alteração do banco de dados"), this);
    pnlTolBarTitulo->setObjectName(QStringLiteral("pnlTolBarTitulo"));
    pnlTolBarTitulo->setStyleSheet(QStringLiteral("background:#1f3c88; color:white; font-weight:bold; padding:7px 10px;"));
    raiz->addWidget(pnlTolBarTitulo);

    auto* tolBar = new QWidget(this);
    tolBar->setObjectName(QStringLiteral("tolBar"));
    auto* barra = new QHBoxLayout(tolBar);
    auto* btnSair = new QPushButton(QStringLiteral("Sair"), tolBar);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    barra->addWidget(btnSair);
    barra->addStretch();
    raiz->addWidget(tolBar);

    auto* pnlPrincipal = new QWidget(this);
    pnlPrincipal->setObjectName(QStringLiteral("pnlPrincipal"));
    auto* corpo = new QVBoxLayout(pnlPrincipal);
    lblultima_ = new QLabel(QStringLiteral("Última atualização executada:"), pnlPrincipal);
    lblultima_->setObjectName(QStringLiteral("lblultima"));
    lblProcesso_ = new QLabel(QStringLiteral("Processo"), pnlPrincipal);
    lblProcesso_->setObjectName(QStringLiteral("lblProcesso"));
    btnAtualiza_ = new QPushButton(QStringLiteral("Atualização do banco de dados"), pnlPrincipal);
    btnAtualiza_->setObjectName(QStringLiteral("btnAtualiza"));
    pbar_ = new QProgressBar(pnlPrincipal);
    pbar_->setObjectName(QStringLiteral("pbar"));
    pbar_->setValue(0);
    corpo->addWidget(lblultima_);
    corpo->addWidget(btnAtualiza_);
    corpo->addWidget(lblProcesso_);
    corpo->addWidget(pbar_);
    corpo->addStretch();
    raiz->addWidget(pnlPrincipal, 1);

    connect(btnAtualiza_, &QPushButton::clicked, this, &Tger_criacao_de_arquivo::btnAtualizaClick);
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // Closing through Sair deletes the window, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

void Tger_criacao_de_arquivo::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // This runs on every show, so showing the window again refreshes the last-update label.
    FormActivate();
}

void Tger_criacao_de_arquivo::FormActivate()
{
    if (!pdv_)
        return;
    try {
        // An exception from connecting or from reading is caught below and the label keeps its
        // previous text.
        pdv_->dtmConectBanco(true);
        lblultima_->setText(QStringLiteral("Última atualização: %1").arg(BuscaUltimaAtualizacao(*pdv_)));
    } catch (const std::exception&) {
        // The window still opens; the button reports what is wrong.
    }
}

void Tger_criacao_de_arquivo::btnAtualizaClick()
{
    if (!pdv_) {
        Dialogos().Confirma(QStringLiteral("Banco de dados local não disponível."), QString(), 3);
        return;
    }
    // The button stays disabled for the whole run, so it cannot start a second upgrade.
    btnAtualiza_->setEnabled(false);
    Dialogos().Aguarde(QStringLiteral("CRIAR"), QString());
    // Passing this as the progress receiver routes the run's steps to etapa and avanco.
    const ResultadoUpgrade r = Executa_as_Atiualizacao(*pdv_, nfe_, 1, this);
    Dialogos().Aguarde(QStringLiteral("Fechar"), QString());
    // The report is kept for ultimoRelatorio() before being shown.
    ultimoRelatorio_ = Texto_Resultado_Atualizacao(r);
    Dialogos().Confirma(ultimoRelatorio_, QString(), 3);
    btnAtualiza_->setEnabled(true);
    // The last update is read again so that the label reflects the steps just applied.
    FormActivate();
}

void Tger_criacao_de_arquivo::etapa(const QString& texto)
{
    // Only the two progress widgets are painted at once: the operator's keys
    // stay queued until the upgrade ends.
    lblProcesso_->setText(texto);
    // repaint draws at once, whereas update would wait for the event loop, which does not run
    // until the upgrade returns.
    lblProcesso_->repaint();
}

void Tger_criacao_de_arquivo::avanco(int atual, int total)
{
    // A total of zero or less gives a 0..0 range, which shows a busy indicator; avanco(3, 10)
    // shows 30%.
    pbar_->setMaximum(total > 0 ? total : 0);
    pbar_->setValue(atual);
    pbar_->repaint();
}
