/*
 * A frameless, fixed-size dialog lists pre-sales or recorded coupons from SelecaoPreVenda in one
 * of two grids, and only the grid for the current mode is visible. The caller sets the mode with
 * defineModo, runs exec and reads resultado. On first show, ativa loads the rows and fills the
 * visible grid. Confirmar, Eliminar, Enter and double click all store the current row's answer and
 * accept, while every way of cancelling leaves "0". Consultar only moves the selection to a typed
 * number.
 */
#include "checkout/tmov_pdv_load_pre_venda.h"

#include "base/rotina_atual.h"
#include "util/barras_botoes.h"
#include "util/grade_rapida.h"
#include "util/tger_coletar_dados.h"
#include "util/tger_uteis.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Without the shared utilities object a default style is used, so the dialog is also built when
// ger_uteis is null.
EstiloUteis Estilo() { return ger_uteis ? ger_uteis->estilo() : EstiloUteis{}; }

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, QStyle::StandardPixmap icone)
{
    auto* b = new QPushButton(pai->style()->standardIcon(icone), texto, pai);
    b->setObjectName(QLatin1String(nome));
    // The keys belong to the grid: Enter chooses its row, never a focused button.
    b->setAutoDefault(false);
    // With no focus, a click leaves the keyboard focus on the grid.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

GradeRapida* Grade(QWidget* pai, const char* nome)
{
    auto* g = new GradeRapida(pai);
    g->setObjectName(QLatin1String(nome));
    // Rows get the zebra colour of the shared style; wrapping is off so each record stays on one
    // line.
    g->ConfigColunasGrid(Estilo().corZebra);
    g->setWordWrap(false);
    return g;
}

}  // namespace

Tmov_pdv_load_pre_venda::Tmov_pdv_load_pre_venda(TdtmPDV& pdv, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::FramelessWindowHint), selecao_(pdv)
{
    setObjectName(QStringLiteral("Tmov_pdv_load_pre_venda"));
    // Fixed size; showEvent centres this rectangle over the parent window.
    setFixedSize(640, 420);

    // Without a border of its own the list would melt into the till behind it.
    auto* moldura = new QVBoxLayout(this);
    moldura->setContentsMargins(0, 0, 0, 0);
    auto* pnlBorda = new QFrame(this);
    pnlBorda->setObjectName(QStringLiteral("pnlBorda"));
    pnlBorda->setFrameShape(QFrame::Box);
    moldura->addWidget(pnlBorda);
    auto* raiz = new QVBoxLayout(pnlBorda);
    raiz->setContentsMargins(1, 1, 1, 1);
    raiz->setSpacing(0);
    auto* pnlTitulo = new QFrame(pnlBorda);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    // The title starts empty; ativa writes it once the mode is known.
    lblTitulo = Cria_Barra_Titulo(this, pnlTitulo, QString(), nullptr, Estilo());
    // The white title stays readable where the bar's picture is missing.
    QPalette fundo = pnlTitulo->palette();
    fundo.setColor(QPalette::Window, QColor(45, 62, 88));
    pnlTitulo->setPalette(fundo);
    pnlTitulo->setAutoFillBackground(true);
    raiz->addWidget(pnlTitulo);

    auto* tolBar = new QFrame(pnlBorda);
    tolBar->setObjectName(QStringLiteral("tolBar"));
    tolBar->setFrameShape(QFrame::Panel);
    tolBar->setFrameShadow(QFrame::Raised);
    auto* barra = new QHBoxLayout(tolBar);
    barra->setContentsMargins(4, 2, 4, 2);
    btnSair = Botao(tolBar, "btnSair", QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton);
    btnOk = Botao(tolBar, "btnOk", QStringLiteral("Confirmar"), QStyle::SP_DialogOkButton);
    btneliminar = Botao(tolBar, "btneliminar", QStringLiteral("Eliminar"), QStyle::SP_TrashIcon);
    btnLoad_numero = Botao(tolBar, "btnLoad_numero", QStringLiteral("Consultar"), QStyle::SP_FileDialogContentsView);
    btnLoad_numero->setToolTip(QStringLiteral("numero da venda diretamente"));
    // The buttons sit left to right in this order, and the stretch keeps them to the left.
    for (QPushButton* b : {btnSair, btnOk, btneliminar, btnLoad_numero})
        barra->addWidget(b);
    barra->addStretch();
    raiz->addWidget(tolBar);

    gridpreVenda = Grade(pnlBorda, "gridpreVenda");
    gridVenda = Grade(pnlBorda, "gridVenda");
    raiz->addWidget(gridpreVenda, 1);
    raiz->addWidget(gridVenda, 1);

    connect(btnSair, &QPushButton::clicked, this, &Tmov_pdv_load_pre_venda::btnSairClick);
    connect(btnOk, &QPushButton::clicked, this, &Tmov_pdv_load_pre_venda::btnOkClick);
    connect(btneliminar, &QPushButton::clicked, this, &Tmov_pdv_load_pre_venda::btneliminarClick);
    connect(btnLoad_numero, &QPushButton::clicked, this, &Tmov_pdv_load_pre_venda::btnLoad_numeroClick);
    // A double click chooses the row as Enter does.
    for (QTableWidget* g : {gridpreVenda, gridVenda})
        connect(g, &QTableWidget::cellDoubleClicked, this, [this] {
            // Which of the two buttons is visible decides the action, as it does for Enter.
            if (btneliminar->isVisible())
                btneliminarClick();
            else
                btnOkClick();
        });
}

void Tmov_pdv_load_pre_venda::defineModo(const QString& modo, const QString& acao)
{
    selecao_.modo = modo;
    selecao_.acao = acao;
}

// This is the same test ativa uses for visibility, so the current row always comes from the grid
// on screen.
QTableWidget* Tmov_pdv_load_pre_venda::grade() const { return selecao_.cupons() ? gridVenda : gridpreVenda; }

int Tmov_pdv_load_pre_venda::linhaAtual() const { return grade()->currentRow(); }

void Tmov_pdv_load_pre_venda::showEvent(QShowEvent* evento)
{
    // Rows are loaded on the first show only; showing again keeps the list and the result.
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        ativa();
    }
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(evento);
}

void Tmov_pdv_load_pre_venda::ativa()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_pdv_load_pre_venda.FormActivate"));
    // The result is reset before loading, so any exit without a choice answers "0".
    selecao_.resultado = QStringLiteral("0");
    const bool cupons = selecao_.cupons();
    // Eliminar exists only for pre-sales with the action "elimina" (any case). In coupon mode the
    // action names a document model and never changes the buttons. Confirmar and Eliminar are
    // never both shown.
    const bool elimina = !cupons && selecao_.acao.compare(QLatin1String("elimina"), Qt::CaseInsensitive) == 0;
    lblTitulo->setText(cupons ? QStringLiteral("consulta de vendas") : QStringLiteral("consulta de pre-venda"));
    lblTitulo->adjustSize();
    setWindowTitle(lblTitulo->text());
    btneliminar->setVisible(elimina);
    btneliminar->setToolTip(QStringLiteral("pre venda"));
    btnOk->setVisible(!elimina);
    btnOk->setToolTip(cupons ? QStringLiteral("venda") : QStringLiteral("pre venda"));
    gridpreVenda->setVisible(!cupons);
    gridVenda->setVisible(cupons);

    selecao_.carrega();
    QTableWidget* g = grade();
    const QStringList titulos = selecao_.titulos();
    // clear drops the headers and items; columns and headers come back from the loaded titles.
    g->clear();
    g->setColumnCount(titulos.size());
    g->setHorizontalHeaderLabels(titulos);
    g->setRowCount(int(selecao_.linhas().size()));
    for (int r = 0; r < g->rowCount(); ++r) {
        const QStringList& celulas = selecao_.linhas()[r].celulas;
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            // Numbers, values and quantities line up on the right.
            if (c == 0 || c == 3 || (!cupons && c == 4))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
    }
    // The columns share the window's width.
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The first row is selected so Enter works at once; an empty list has no current row.
    if (g->rowCount() > 0)
        g->selectRow(0);
    g->setFocus();
}

bool Tmov_pdv_load_pre_venda::localizaNumero(qint64 numero)
{
    const int linha = selecao_.localiza(numero);
    // A negative index from the selection means no row holds the number, and the selection stays
    // where it was.
    if (linha < 0)
        return false;
    grade()->selectRow(linha);
    // Scrolls the found row into view, since selecting it alone does not.
    grade()->scrollToItem(grade()->item(linha, 0));
    return true;
}

void Tmov_pdv_load_pre_venda::btnOkClick()
{
    // Whether the pre-sale is printed or deleted is decided by the caller from the action it set,
    // so both buttons store the same answer.
    selecao_.resultado = selecao_.escolha(linhaAtual());
    accept();
}

void Tmov_pdv_load_pre_venda::btneliminarClick()
{
    selecao_.resultado = selecao_.escolha(linhaAtual());
    accept();
}

void Tmov_pdv_load_pre_venda::btnSairClick() { reject(); }

void Tmov_pdv_load_pre_venda::reject()
{
    // Every cancel path (Cancelar, F10, Esc, a close) comes through here, so resultado is "0"
    // whatever was stored before.
    selecao_.resultado = QStringLiteral("0");
    QDialog::reject();
}

void Tmov_pdv_load_pre_venda::btnLoad_numeroClick()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_pdv_load_pre_venda.btnLoad_numeroClick"));
    Tger_coletar_dados dialogo(Estilo(), this);
    dialogo.titulo = selecao_.cupons() ? QStringLiteral("Localizar numero do Cupom")
                                       : QStringLiteral("Localizar numero da pre-Venda");
    // The two-number form is used with its second field hidden, leaving one number to ask for.
    dialogo.modo = QStringLiteral("pnl_int_int");
    dialogo.lblint1->setText(QStringLiteral("Número do documento:"));
    dialogo.lblint2->hide();
    dialogo.edtInt2->hide();
    if (dialogo.exec() == QDialog::Accepted)
        localizaNumero(dialogo.inteiro1());
    // Focus goes back to the grid so the keys keep choosing rows.
    grade()->setFocus();
}

void Tmov_pdv_load_pre_venda::keyPressEvent(QKeyEvent* evento)
{
    // Ctrl combinations skip the handling below and get the dialog's default handling.
    if (evento->modifiers() & Qt::ControlModifier)
        return QDialog::keyPressEvent(evento);
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The row under the cursor, in either mode: a coupon list answers
        // with the coupon, as its Confirmar does.
        if (btneliminar->isVisible())
            btneliminarClick();
        else
            btnOkClick();
        return;
    // F10 joins Esc as a cancel key.
    case Qt::Key_F10:
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}
