/*
 * Shows and edits the state of a ClubeCresceVendas owned by the caller: the document, customer,
 * points and balance texts. The typed document is written into the club, and the club is asked to
 * look up its registration. Typing clears the club's consultado flag. Confirm runs a lookup on its
 * first press and accepts on the next one. The customer search takes the chosen person from the
 * till database and stores their CNPJ or CPF with their name.
 */
#include "checkout/tmov_pdv_cresce_vendas.h"

#include "base/rotina_atual.h"
#include "checkout/clube_cresce_vendas.h"
#include "data/dtm_pdv.h"
#include "data/consulta.h"
#include "util/barras_botoes.h"
#include "util/busca_dados_padrao.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The label sits at x 20 and the field at x 130 on the same row y. A read-only field takes no
// focus, so Enter, which moves focus on, skips it.
QLineEdit* Campo(QWidget* pai, const char* nome, const QString& rotulo, int y, bool somenteLeitura)
{
    auto* l = new QLabel(rotulo, pai);
    l->setGeometry(20, y, 110, 24);
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(130, y, 250, 24);
    c->setReadOnly(somenteLeitura);
    if (somenteLeitura)
        c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// autoDefault is off so that Enter never clicks a button.
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, const QRect& onde)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(onde);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// clube_ is held by reference and must outlive the dialog. pdv may be null, and then the customer
// search returns at once.
TMov_pdv_cresce_Vendas::TMov_pdv_cresce_Vendas(ClubeCresceVendas& clube, TdtmPDV* pdv, QWidget* pai)
    : QDialog(pai), clube_(clube), pdv_(pdv)
{
    setObjectName(QStringLiteral("TMov_pdv_cresce_Vendas"));
    setWindowTitle(QStringLiteral("Clube de Descontos"));
    setFixedSize(460, 260);
    auto* fundo = new QLabel(this);
    fundo->setObjectName(QStringLiteral("imgDegrade"));
    fundo->setGeometry(0, 0, 460, 260);
    fundo->setScaledContents(true);
    fundo->setPixmap(Imagem_Programa(QStringLiteral("Imagens\\degradesobre.bmp")));
    auto* sobre = new QLabel(this);
    sobre->setObjectName(QStringLiteral("imgSobre"));
    sobre->setGeometry(20, 10, 420, 40);
    sobre->setScaledContents(true);
    sobre->setPixmap(Imagem_Programa(QStringLiteral("Imagens\\sobre.bmp")));

    edtCpf_cnpj = Campo(this, "edtCpf_cnpj", QStringLiteral("CPF/CNPJ:"), 60, false);
    edtCliente = Campo(this, "edtCliente", QStringLiteral("Cliente:"), 95, true);
    edtPontos = Campo(this, "edtPontos", QStringLiteral("Pontos:"), 130, true);
    edtsaldo = Campo(this, "edtsaldo", QStringLiteral("Saldo:"), 165, true);
    btnLoad = Botao(this, "btnLoad", QString(), QRect(390, 60, 28, 24));
    btnLoad->setIcon(QIcon(Imagem_Programa(QStringLiteral("imagens\\ico-reload.bmp"))));
    btnLoad->setToolTip(QStringLiteral("Consultar cadastro"));
    btnCliente = Botao(this, "btnCliente", QString(), QRect(420, 60, 28, 24));
    btnCliente->setIcon(QIcon(Imagem_Programa(QStringLiteral("imagens\\ico-search.bmp"))));
    btnCliente->setToolTip(QStringLiteral("Localizar cliente"));
    btnConfirma = Botao(this, "btnConfirma", QStringLiteral("Confirma"), QRect(240, 210, 100, 30));
    btnCancela = Botao(this, "btnCancela", QStringLiteral("Cancela"), QRect(350, 210, 100, 30));

    connect(btnLoad, &QPushButton::clicked, this, &TMov_pdv_cresce_Vendas::btnLoadClick);
    connect(btnCliente, &QPushButton::clicked, this, &TMov_pdv_cresce_Vendas::btnClienteClick);
    connect(btnConfirma, &QPushButton::clicked, this, &TMov_pdv_cresce_Vendas::btnConfirmaClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    // A document typed again must be looked up again.
    connect(edtCpf_cnpj, &QLineEdit::textEdited, this, [this](const QString& texto) {
        clube_.edtCpf_cnpj = texto;
        clube_.consultado = false;
    });
}

// Copies the club's four texts into the fields. It is called after every change the dialog makes
// to the club, so the screen matches the club.
void TMov_pdv_cresce_Vendas::mostra()
{
    edtCpf_cnpj->setText(clube_.edtCpf_cnpj);
    edtCliente->setText(clube_.edtCliente);
    edtPontos->setText(clube_.edtPontos);
    edtsaldo->setText(clube_.edtsaldo);
}

// Refreshing on every show brings in whatever the club holds from an earlier opening.
void TMov_pdv_cresce_Vendas::showEvent(QShowEvent* evento)
{
    mostra();
    edtCpf_cnpj->setFocus();
    QDialog::showEvent(evento);
}

void TMov_pdv_cresce_Vendas::btnLoadClick()
{
    Define_Rotina_Atual(QStringLiteral("TMov_pdv_cresce_Vendas.btnLoadClick"));
    // The field is copied first because textEdited fires only on typing, not on text set from
    // code.
    clube_.edtCpf_cnpj = edtCpf_cnpj->text();
    clube_.consultaCadastro();
    mostra();
}

// When consultado is false, the first press runs a lookup and then sets it to true, so the second
// press accepts.
void TMov_pdv_cresce_Vendas::btnConfirmaClick()
{
    if (clube_.consultado) {
        accept();
        return;
    }
    // Whatever the lookup answers, a second press closes.
    btnLoadClick();
    clube_.consultado = true;
}

void TMov_pdv_cresce_Vendas::btnClienteClick()
{
    Define_Rotina_Atual(QStringLiteral("TMov_pdv_cresce_Vendas.btnClienteClick"));
    const QString escolhido = Busca_Dados_Padrao_Servico().Busca(QStringLiteral("Cliente"));
    bool ok = false;
    // Prefixing "0" makes an empty answer parse as 0, which is then rejected. For example, " 42 "
    // becomes "042" and then 42. Text that is not a number sets ok to false.
    const qint64 codigo = (QStringLiteral("0") + escolhido.trimmed()).toLongLong(&ok);
    if (!ok || codigo <= 0 || !pdv_)
        return;
    try {
        if (!pdv_->SelecionaPessoa(codigo, QStringLiteral("pes_tipo,pes_cpf,pes_cnpj,pes_nom")))
            return;
        const fb::Consulta& q = pdv_->qryPessoa();
        // A person type of "J" takes PES_CNPJ, and any other type takes PES_CPF.
        const bool juridica = q.campo(QStringLiteral("PES_TIPO")).asString().trimmed() == QLatin1String("J");
        clube_.defineCliente(q.campo(juridica ? QStringLiteral("PES_CNPJ") : QStringLiteral("PES_CPF")).asString().trimmed(),
                             q.campo(QStringLiteral("PES_NOM")).asString().trimmed());
    } catch (const std::exception&) {
        return;  // no receivables database: the document is typed
    }
    mostra();
}

void TMov_pdv_cresce_Vendas::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F10:
    case Qt::Key_Escape:
        reject();
        return;
    // Enter moves focus to the next focusable field instead of confirming, and read-only fields
    // are skipped.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}
