/*
 * Runs one reusable modal dialog that either asks for a password or collects the operator's value
 * for one configured grid filter and turns it into an SQL condition. The constructor builds six
 * hidden panels once. Each showing passes through setVisible, which calls ativa to reset the state
 * and reveal only the panel that the filter's mode picks. confirma reads whichever panel is
 * visible, builds the condition with Monta_Condicao_Filtro and accepts, while confirmaSenha checks
 * the password through the caller's callback. Callers fill the public fields of the shared
 * instance from Dialogo_Selecionar_Filtros before exec, and clear pdv or confereSenha once exec
 * returns.
 */
#include "util/tger_selecionar_filtros.h"

#include "util/janela_dona.h"

#include "util/moldura_modal.h"

#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/filtros_grid.h"
#include "util/erros_de_sistema.h"
#include "util/estilo_controles.h"
#include "util/tger_uteis.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QFrame* Painel(QWidget* pai, const char* nome)
{
    // Panels start hidden. On each showing, ativa reveals at most the one panel that the filter's
    // mode needs.
    auto* p = new QFrame(pai);
    p->setObjectName(QLatin1String(nome));
    p->setVisible(false);
    return p;
}

QLabel* Rotulo(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

QLineEdit* Caixa(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// A panel of one or two labelled boxes.
void Monta_Painel_Dois(QFrame* painel, QLabel* l1, QLineEdit* e1, QLabel* l2, QLineEdit* e2)
{
    // Labels sit in column 0 and boxes in column 1. Only the box column stretches, so widening the
    // dialog widens the boxes and not the labels.
    auto* g = new QGridLayout(painel);
    g->addWidget(l1, 0, 0);
    g->addWidget(e1, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(e2, 1, 1);
    g->setColumnStretch(1, 1);
}

void Foca(QLineEdit* caixa)
{
    caixa->setFocus(Qt::OtherFocusReason);
    // Selecting the whole text means the first key typed replaces a prefilled value, such as the
    // zero that ativa puts in the number boxes.
    caixa->selectAll();
}

}  // namespace

Tger_Selecionar_Filtros::Tger_Selecionar_Filtros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ger_Selecionar_Filtros"));
    Aplica_Padrao_Modal(this, false);

    // The frame supplies the header image, the bar, the content area and the Confirma and Cancela
    // buttons. Only Confirma is connected in this constructor.
    const MolduraModal moldura = Monta_Moldura_Modal(this);
    imgCabecalho_ = moldura.imgCabecalho;
    imgBarra_ = moldura.imgBarra;
    QWidget* area = moldura.area;
    auto* paineis = new QVBoxLayout(area);

    pnlSenha_ = Painel(area, "pnlSenha");
    lblSenha1_ = Rotulo(pnlSenha_, "lblSenha1");
    edtSenha1_ = Caixa(pnlSenha_, "edtSenha1");
    edtSenha1_->setEchoMode(QLineEdit::Password);
    auto* ls = new QVBoxLayout(pnlSenha_);
    ls->addWidget(lblSenha1_);
    ls->addWidget(edtSenha1_);
    // Enter in the password box checks the password directly, without going through confirma.
    connect(edtSenha1_, &QLineEdit::returnPressed, this, &Tger_Selecionar_Filtros::confirmaSenha);

    pnlTexto_ = Painel(area, "pnlTexto");
    lblTexto1_ = Rotulo(pnlTexto_, "lblTexto1");
    edtTexto1_ = Caixa(pnlTexto_, "edtTexto1");
    lblTexto2_ = Rotulo(pnlTexto_, "lblTexto2");
    edtTexto2_ = Caixa(pnlTexto_, "edtTexto2");
    Monta_Painel_Dois(pnlTexto_, lblTexto1_, edtTexto1_, lblTexto2_, edtTexto2_);

    pnlData_ = Painel(area, "pnlData");
    lblData1_ = Rotulo(pnlData_, "lblData1");
    edtData1_ = Caixa(pnlData_, "edtData1");
    lblData2_ = Rotulo(pnlData_, "lblData2");
    edtData2_ = Caixa(pnlData_, "edtData2");
    for (QLineEdit* e : {edtData1_, edtData2_})
        e->setInputMask(QStringLiteral("99/99/9999;_"));
    Monta_Painel_Dois(pnlData_, lblData1_, edtData1_, lblData2_, edtData2_);

    pnlNumero_ = Painel(area, "pnlNumero");
    lblNumero1_ = Rotulo(pnlNumero_, "lblNumero1");
    edtNumero1_ = Caixa(pnlNumero_, "edtNumero1");
    lblNumero2_ = Rotulo(pnlNumero_, "lblNumero2");
    edtNumero2_ = Caixa(pnlNumero_, "edtNumero2");
    for (QLineEdit* e : {edtNumero1_, edtNumero2_})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Monta_Painel_Dois(pnlNumero_, lblNumero1_, edtNumero1_, lblNumero2_, edtNumero2_);

    rgOpcoes_ = new QGroupBox(area);
    rgOpcoes_->setObjectName(QStringLiteral("rgOpcoes"));
    rgOpcoes_->setVisible(false);
    // The group's grid layout is created empty here. mostraOpcoes fetches it back with layout()
    // and fills it with one radio button per option.
    new QGridLayout(rgOpcoes_);

    pnlLookup_ = Painel(area, "pnlLookup");
    lblLookup_ = Rotulo(pnlLookup_, "lblLookup");
    lblLookup_->setText(QStringLiteral("Selecione a opção"));
    cbxLookup_ = new QComboBox(pnlLookup_);
    cbxLookup_->setObjectName(QStringLiteral("cbxLookup"));
    auto* ll = new QVBoxLayout(pnlLookup_);
    ll->addWidget(lblLookup_);
    ll->addWidget(cbxLookup_);

    // This order is the top-to-bottom order in the dialog. Since at most one panel is visible at a
    // time, the hidden ones take no space in the layout.
    for (QWidget* p : {static_cast<QWidget*>(pnlSenha_), static_cast<QWidget*>(pnlTexto_),
                       static_cast<QWidget*>(pnlData_), static_cast<QWidget*>(pnlNumero_),
                       static_cast<QWidget*>(rgOpcoes_), static_cast<QWidget*>(pnlLookup_)})
        paineis->addWidget(p);

    btnConfirma_ = moldura.btnConfirma;
    btnCancela_ = moldura.btnCancela;
    connect(btnConfirma_, &QPushButton::clicked, this, &Tger_Selecionar_Filtros::confirma);
}

void Tger_Selecionar_Filtros::setVisible(bool visivel)
{
    // Only a change from hidden to shown rebuilds the contents, so a repeated show on an open
    // dialog keeps what the operator typed.
    if (visivel && !isVisible()) {
        ativa();
        // One dialog serves the whole run: each showing opens over the
        // window the operator is in.
        Centraliza_Sobre(this, Janela_Dona_Das_Caixas(this));
        // Read after ativa has chosen the panel. isVisibleTo is needed because the dialog itself
        // is not shown yet at this point.
        setProperty("caixaDialogo", pnlSenha_->isVisibleTo(this) ? QStringLiteral("senha") : QStringLiteral("filtro"));
    }
    QDialog::setVisible(visivel);
    if (visivel && operadorProibido_)
        // After the dialog is up, as a message about what it shows.
        QTimer::singleShot(0, this, [this] {
            // Checked again inside the timer, because the dialog may have been closed or refilled
            // for another filter before the event loop ran it.
            if (isVisible() && operadorProibido_)
                Dialogos().Mensagem(QString::fromUtf8(MENSAGEM_OPERADOR_NAO_HABILITADO));
        });
}

void Tger_Selecionar_Filtros::ativa()
{
    // Clearing the condition here means a showing that ends in Cancel leaves condicao() empty,
    // instead of keeping the previous filter's condition.
    condicao_.clear();
    operadorProibido_ = false;
    setWindowTitle(QStringLiteral("Filtrar por: ") + filtro.nome_filtro);
    aplicaEstilo();

    for (QLineEdit* e : {edtTexto1_, edtTexto2_})
        e->clear();
    // The number boxes are prefilled with a zero passed through Formata_Numero: a whole zero for
    // integer filters ('I') and a zero with two decimals for any other type.
    const bool inteiro = Tipo_Dado(filtro) == QLatin1Char('I');
    for (QLineEdit* e : {edtNumero1_, edtNumero2_})
        e->setText(Formata_Numero(inteiro ? QStringLiteral("0") : QStringLiteral("0.00"), 0));
    for (QWidget* p : {static_cast<QWidget*>(pnlSenha_), static_cast<QWidget*>(pnlTexto_),
                       static_cast<QWidget*>(pnlData_), static_cast<QWidget*>(pnlNumero_),
                       static_cast<QWidget*>(rgOpcoes_), static_cast<QWidget*>(pnlLookup_)})
        p->setVisible(false);

    // An unknown mode falls to default and shows no panel, so confirma finds nothing to answer and
    // returns without accepting.
    switch (Modo_Filtro(filtro).unicode()) {
    case 'S': mostraSenha(); break;
    case 'O': mostraOpcoes(); break;
    case 'T': mostraLookup(); break;
    case 'F': mostraLivre(); break;
    default: break;
    }
}

void Tger_Selecionar_Filtros::aplicaEstilo()
{
    // rgOpcoes_ is a group box and not a frame, so it gets the control style below but no
    // Remove_Borda.
    for (QFrame* p : {pnlSenha_, pnlTexto_, pnlData_, pnlNumero_, pnlLookup_}) {
        Remove_Borda(p);
        Aplica_Estilo_Controle(p, estilo);
    }
    Aplica_Estilo_Controle(rgOpcoes_, estilo);
    for (QLabel* l : {lblSenha1_, lblTexto1_, lblTexto2_, lblData1_, lblData2_, lblNumero1_, lblNumero2_, lblLookup_})
        Aplica_Estilo_Controle(l, estilo);
    for (QWidget* e : {static_cast<QWidget*>(edtTexto1_), static_cast<QWidget*>(edtTexto2_),
                       static_cast<QWidget*>(edtData1_), static_cast<QWidget*>(edtData2_),
                       static_cast<QWidget*>(edtNumero1_), static_cast<QWidget*>(edtNumero2_),
                       static_cast<QWidget*>(edtSenha1_), static_cast<QWidget*>(cbxLookup_)})
        Aplica_Estilo_Edicao(e, estilo);
    // The password shows as '*'.
    edtSenha1_->setStyleSheet(edtSenha1_->styleSheet() +
                              QStringLiteral(" QLineEdit { lineedit-password-character: 42; }"));
}

void Tger_Selecionar_Filtros::mostraSenha()
{
    // Replaces the "Filtrar por:" title, since ativa set that title before calling this.
    setWindowTitle(QStringLiteral("Senha"));
    lblSenha1_->setText(rotuloSenha);
    edtSenha1_->clear();
    pnlSenha_->setVisible(true);
    edtSenha1_->setFocus(Qt::OtherFocusReason);
}

void Tger_Selecionar_Filtros::mostraOpcoes()
{
    // The cast relies on the QGridLayout that the constructor installed on rgOpcoes_.
    auto* grade = static_cast<QGridLayout*>(rgOpcoes_->layout());
    // The previous showing's buttons are deleted before the rebuild, which keeps radios_
    // index-aligned with opcoes_. confirma depends on that alignment.
    qDeleteAll(radios_);
    radios_.clear();
    opcoes_ = Opcoes_Do_Filtro(filtro.script_sql);
    // Filled column by column, as many rows as the fullest column needs.
    const int colunas = Colunas_Opcoes(int(opcoes_.size()));
    // Ceiling division. For example, 7 options in 3 columns give (7+2)/3 = 3 rows, and option i
    // goes to row i % 3, column i / 3: options 0-2 in column 0, 3-5 in column 1 and 6 in column 2.
    const int linhas = (int(opcoes_.size()) + colunas - 1) / colunas;
    for (int i = 0; i < opcoes_.size(); ++i) {
        auto* r = new QRadioButton(opcoes_[i].legenda, rgOpcoes_);
        r->setObjectName(QStringLiteral("rbOpcao%1").arg(i));
        Aplica_Estilo_Controle(r, estilo);
        grade->addWidget(r, i % linhas, i / linhas);
        radios_.append(r);
    }
    rgOpcoes_->setVisible(true);
    // With no options nothing is checked, and confirma then returns without accepting.
    if (!radios_.isEmpty()) {
        radios_.front()->setChecked(true);
        radios_.front()->setFocus(Qt::OtherFocusReason);
    }
}

void Tger_Selecionar_Filtros::mostraLookup()
{
    cbxLookup_->clear();
    // A database error is reported like any other and leaves the list empty.
    Entrega_Sem_Excecao([this] { carregaLookup(); return true; }, this);
    pnlLookup_->setVisible(true);
    // An empty list leaves the index at -1, which confirma treats as nothing chosen.
    if (cbxLookup_->count() > 0)
        cbxLookup_->setCurrentIndex(0);
    cbxLookup_->setFocus(Qt::OtherFocusReason);
}

void Tger_Selecionar_Filtros::carregaLookup()
{
    if (!pdv)
        throw EDatabaseError(QStringLiteral("Banco de dados local não disponível."));
    fb::Consulta q(pdv->ibtPDV);
    // A select that does not open simply leaves the list empty.
    if (!Abre_Select(q, {filtro.script_sql}))
        return;
    // In look-up mode, operador_logico holds the name of the key column, stored as item data, and
    // operador_filtro_2 holds the name of the column shown to the operator.
    const QString chave = filtro.operador_logico.trimmed();
    const QString mostrado = filtro.operador_filtro_2.trimmed();
    for (; !q.eof(); q.proximo())
        cbxLookup_->addItem(q.campo(mostrado).asString(), q.campo(chave).asString());
}

void Tger_Selecionar_Filtros::mostraLivre()
{
    const QChar tipo = Tipo_Dado(filtro);
    QFrame* painel = nullptr;
    QLabel *l1 = nullptr, *l2 = nullptr;
    QLineEdit *e1 = nullptr, *e2 = nullptr;
    // 'A' uses the text panel, 'D' the date panel, and 'I' or 'N' the number panel.
    if (tipo == QLatin1Char('A')) {
        painel = pnlTexto_, l1 = lblTexto1_, l2 = lblTexto2_, e1 = edtTexto1_, e2 = edtTexto2_;
    } else if (tipo == QLatin1Char('D')) {
        painel = pnlData_, l1 = lblData1_, l2 = lblData2_, e1 = edtData1_, e2 = edtData2_;
    } else if (tipo == QLatin1Char('I') || tipo == QLatin1Char('N')) {
        painel = pnlNumero_, l1 = lblNumero1_, l2 = lblNumero2_, e1 = edtNumero1_, e2 = edtNumero2_;
    } else {
        return;  // a type without value boxes: only "Cancela" ends the dialog
    }
    const QString codigo1 = Codigo_Operador(filtro.operador_filtro);
    // An empty SQL operator for this operator and type leaves no usable comparison. The flag makes
    // setVisible show the message, and no panel is shown.
    if (Operador_Sql(codigo1, tipo).isEmpty()) {
        operadorProibido_ = true;  // told once the dialog is up; no value box
        return;
    }
    // The second label and box appear only when the filter has a second value. The second label's
    // text is set either way.
    const bool dois = Tem_Segundo_Valor(filtro);
    l1->setText(Rotulo_Operador(codigo1));
    l2->setText(Rotulo_Operador(Codigo_Operador(filtro.operador_filtro_2)));
    l2->setVisible(dois);
    e2->setVisible(dois);
    painel->setVisible(true);
    Foca(e1);
}

QLineEdit* Tger_Selecionar_Filtros::primeiraCaixaVisivel() const
{
    for (QLineEdit* e : {edtTexto1_, edtData1_, edtNumero1_})
        if (e->parentWidget()->isVisibleTo(this))
            return e;
    return nullptr;
}

void Tger_Selecionar_Filtros::confirma()
{
    if (pnlSenha_->isVisibleTo(this)) {
        // Clicking Confirma in password mode runs the same check as Enter in the password box.
        confirmaSenha();
        return;
    }
    QString valor1, valor2;
    if (rgOpcoes_->isVisibleTo(this)) {
        // Radio buttons sharing the group are mutually exclusive, so at most one sets valor1. If
        // none is checked, valor1 stays null and the dialog stays open.
        for (int i = 0; i < radios_.size(); ++i)
            if (radios_[i]->isChecked())
                valor1 = opcoes_[i].valor;
        if (valor1.isNull())
            return;
    } else if (pnlLookup_->isVisibleTo(this)) {
        if (cbxLookup_->currentIndex() < 0)
            return;
        valor1 = cbxLookup_->currentData().toString();
    } else if (QLineEdit* e1 = primeiraCaixaVisivel()) {
        valor1 = e1->text();
        // The second value is read from the same panel's second box even when that box is hidden.
        if (e1 == edtTexto1_) valor2 = edtTexto2_->text();
        if (e1 == edtData1_) valor2 = edtData2_->text();
        if (e1 == edtNumero1_) valor2 = edtNumero2_->text();
    } else {
        return;  // nothing to answer: a forbidden operator or a type without boxes
    }
    const CondicaoFiltro c = Monta_Condicao_Filtro(filtro, valor1, valor2);
    if (!c.ok()) {
        // On failure the operator sees the error and can correct the entry, while condicao_ keeps
        // the empty value that ativa set.
        Dialogos().Mensagem(c.erro);
        return;
    }
    condicao_ = c.condicao;
    accept();
}

void Tger_Selecionar_Filtros::confirmaSenha()
{
    // A missing callback counts as a wrong password, so password mode cannot be accepted without
    // one.
    if (confereSenha && confereSenha(edtSenha1_->text())) {
        accept();
        return;
    }
    Dialogos().Confirma(QStringLiteral("Senha inválida"), QString(), 3);
    // After the warning the box is cleared and refocused for another try, and the dialog stays
    // open.
    edtSenha1_->clear();
    edtSenha1_->setFocus(Qt::OtherFocusReason);
}

void Tger_Selecionar_Filtros::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        evento->accept();
        // Esc is swallowed in every mode, but it closes the dialog only in password mode. A filter
        // dialog closes through its buttons.
        if (pnlSenha_->isVisibleTo(this))
            reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        evento->accept();
        // Enter only clicks a push button that has focus; otherwise nothing happens. This bypasses
        // QDialog's default-button handling.
        if (auto* botao = qobject_cast<QPushButton*>(focusWidget()))
            botao->click();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

Tger_Selecionar_Filtros& Dialogo_Selecionar_Filtros()
{
    // Lives as long as the program; a QPointer in case the application took it down.
    static QPointer<Tger_Selecionar_Filtros> dialogo;
    // The QPointer turns null if the dialog was destroyed, and a new one is built in its place.
    if (!dialogo)
        dialogo = new Tger_Selecionar_Filtros();
    // The style is refreshed on every fetch, so the next showing follows ger_uteis. Without
    // ger_uteis, the last style stays.
    if (ger_uteis)
        dialogo->estilo = ger_uteis->estilo();
    return *dialogo;
}

bool Pede_Senha_Na_Tela(const QString& rotulo, const ConfereSenha& confere)
{
    Tger_Selecionar_Filtros& d = Dialogo_Selecionar_Filtros();
    // A fresh definition clears any previous filter's fields, and tem_sql "S" selects the password
    // panel.
    d.filtro = DefinicaoFiltro{};
    d.filtro.tem_sql = QStringLiteral("S");
    d.rotuloSenha = rotulo;
    d.confereSenha = confere;
    const bool ok = d.exec() == QDialog::Accepted;
    d.confereSenha = nullptr;  // what it captured is not kept longer than needed
    return ok;
}

ResultadoFiltroGrid AtivaFiltroSql(TdtmPDV& pdv, const QString& opcao, qint64 nroMrgFil, bool marcado,
                                   const QList<qint64>& filtrosMarcados)
{
    ResultadoFiltroGrid r;
    if (marcado) {
        const std::optional<DefinicaoFiltro> definicao = Le_Definicao_Filtro(pdv, nroMrgFil);
        // A filter without a definition is unticked, and the grid is not reopened.
        if (!definicao) {
            r.desmarcar = true;
            return r;
        }
        Tger_Selecionar_Filtros& d = Dialogo_Selecionar_Filtros();
        d.filtro = *definicao;
        // pdv is set only for the length of exec, which the look-up mode needs for its query. It
        // is cleared afterwards so the shared dialog keeps no pointer to it.
        d.pdv = &pdv;
        const bool ok = d.exec() == QDialog::Accepted;
        d.pdv = nullptr;
        // A condition that could not be remembered would leave the box ticked with nothing applied.
        if (!ok || GravaVariavelSelecaodoFiltro(pdv, QStringLiteral("Gravar"), nroMrgFil, d.condicao()).isEmpty()) {
            r.desmarcar = true;
            return r;
        }
    }
    // Reached when a filter is unticked, and after an accepted and saved condition. In both cases
    // the WHERE line is rebuilt from every ticked filter.
    r.reabrir = true;
    r.linhaWhere = AtivaComandoFiltroSql(pdv, opcao, filtrosMarcados);
    return r;
}
