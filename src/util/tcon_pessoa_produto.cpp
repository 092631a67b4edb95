/*
 * Builds and runs the customer or product search window over one grid. The constructor lays out
 * the title bar, a top tool bar with the search row at its sixth slot, a stack that swaps the grid
 * for a one-row page, and a bottom bar of record-navigation buttons. monta runs once, on the first
 * activation; it attaches the database grid, the side shortcut panel and the search-order
 * selector. ativa runs on every showing and resets the outcome. done then stores the key of the
 * current row, or the code of a customer registered from here, in resultado_.
 */
#include "util/tcon_pessoa_produto.h"

#include "base/dialogos.h"
#include "base/erros.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "util/barras_botoes.h"
#include "util/grade_rapida.h"
#include "util/grid_rapido.h"
#include "util/menu_rapido.h"
#include "util/tcad_cadastra_cliente.h"
#include "util/tger_uteis.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString DICA_PAGINA = QStringLiteral("Alternar visualização para página");
const QString DICA_GRADE = QStringLiteral("Alternar visualização para grade");

bool Tecla_De_Saida(const QKeyEvent* k) { return k->key() == Qt::Key_F10 || k->key() == Qt::Key_Escape; }
bool Tecla_Enter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

}  // namespace

Tcon_pessoa_produto::Tcon_pessoa_produto(const QString& opcao, const QString& tipo, const BancosConsulta& bancos,
                                         QWidget* parent)
    : QDialog(parent), bancos_(bancos), opcao_(opcao), tipo_(tipo)
{
    setObjectName(QStringLiteral("con_pessoa_produto"));
    // Without a shared helper the window makes its own from the local and store databases; uteis()
    // picks whichever exists, so the calls below work either way.
    if (!ger_uteis)
        uteisProprio_ = std::make_unique<Tger_uteis>(bancos_.pdv, bancos_.merkal);
    uteis().ConfiguraPadraoModal(this, true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    pnlTitulo_ = new QFrame(this);
    pnlTitulo_->setObjectName(QStringLiteral("pnlTolBarTitulo"));
    raiz->addWidget(pnlTitulo_);

    tolBar_ = new QFrame(this);
    tolBar_->setObjectName(QStringLiteral("tolBar"));
    tolBar_->setFrameShape(QFrame::NoFrame);
    tolBar_->setFixedHeight(30);
    raiz->addWidget(tolBar_);
    auto botao = [&](const char* nome, const QString& tipoBotao, const QString& dica, int posicao) {
        auto* b = new QToolButton(tolBar_);
        b->setObjectName(QLatin1String(nome));
        // Turns the kind into the button caption, e.g. "SAIR" becomes "Sair".
        b->setText(tipoBotao.left(1) + tipoBotao.mid(1).toLower());
        uteis().configuraBotoesSpeed(tipoBotao, dica, tolBar_, posicao, b);
        return b;
    };
    btnSair = botao("btnSair", QStringLiteral("SAIR"), QString(), 1);
    uteis().configuraBotoesSpeed(QStringLiteral("PIPE"), QString(), tolBar_, 1, nullptr);
    btnOk = botao("btnOk", QStringLiteral("CONFIRMAR"), QStringLiteral("consulta ") + tipo_, 2);
    btnCancelar = botao("btnCancelar", QStringLiteral("CANCELAR"), QStringLiteral("consulta ") + tipo_, 3);
    uteis().configuraBotoesSpeed(QStringLiteral("PIPE"), QString(), tolBar_, 3, nullptr);
    btnPage = botao("btnPage", QStringLiteral("PAGINA"), DICA_PAGINA, 4);
    btnIncluirCliente = botao("btnIncluirCliente", QStringLiteral("INCLUIR"), QStringLiteral("cliente"), 5);

    // The search order and the search box sit at the sixth place of the tool bar.
    auto* pesquisa = new QWidget(tolBar_);
    pesquisa->setObjectName(QStringLiteral("pnlPesquisa"));
    auto* linhaPesquisa = new QHBoxLayout(pesquisa);
    linhaPesquisa->setContentsMargins(0, 0, 0, 0);
    edtPesquisa = new QLineEdit(pesquisa);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    linhaPesquisa->addWidget(edtPesquisa, 1);
    // Uses the same x formula as the numbered buttons at slot 6: 6*10 + 6*30 - 30 = 210.
    pesquisa->setGeometry(6 * 10 + 6 * 30 - 30, 2, 520, 26);

    auto* corpo = new QWidget(this);
    auto* linhaCorpo = new QHBoxLayout(corpo);
    linhaCorpo->setContentsMargins(0, 0, 0, 0);
    visoes_ = new QStackedWidget(corpo);
    grid = new GradeRapida(visoes_);
    grid->setObjectName(QStringLiteral("grid"));
    grid->ConfigColunasGrid(uteis().estilo().corZebra);
    visoes_->addWidget(grid);
    pnlPage = new QWidget(visoes_);
    pnlPage->setObjectName(QStringLiteral("pnlPage"));
    auto* pagina = new QFormLayout(pnlPage);
    lblcod = new QLabel(pnlPage);
    lblcod->setObjectName(QStringLiteral("lblcod"));
    pagina->addRow(lblcod);
    visoes_->addWidget(pnlPage);
    linhaCorpo->addWidget(visoes_, 1);
    // The side shortcut panel is added later by monta into this row's layout, to the right of the
    // stacked views.
    lateral_ = corpo;
    raiz->addWidget(corpo, 1);

    tolBarDeBaixo_ = new QFrame(this);
    tolBarDeBaixo_->setObjectName(QStringLiteral("tolBar_de_baixo"));
    raiz->addWidget(tolBarDeBaixo_);
    // Record navigation: -2 first, -1 prior, 1 next, 2 last.
    const struct { const char* tipo; const char* nome; int passo; } NAVEGACAO[] = {
        {"PRIMEIRO", "btnFirst", -2}, {"ANTERIOR", "btnPrior", -1}, {"PROXIMO", "btnNext", 1}, {"ULTIMO", "btnLast", 2}};
    int posicao = 0;
    for (const auto& n : NAVEGACAO) {
        auto* b = new QToolButton(tolBarDeBaixo_);
        b->setObjectName(QLatin1String(n.nome));
        uteis().configuraBotoesSpeedBD(QLatin1String(n.tipo), b);
        ++posicao;
        // Lays the buttons 40 pixels apart: slot 1 at x 10, slot 2 at 50, slot 3 at 90, slot 4 at
        // 130.
        b->setGeometry(posicao * 10 + posicao * 30 - 30, 3, 30, 27);
        // The step is captured by value, so each button keeps its own -2, -1, 1 or 2.
        connect(b, &QToolButton::clicked, this, [this, passo = n.passo] { navega(passo); });
    }
    uteis().Criar_Tol_Bar_titulo(this, pnlTitulo_, QStringLiteral("Consulta de ") + tipo_, tolBarDeBaixo_);

    // Any kind other than "produto", in any letter case, counts as customers, and only then is the
    // Include button shown.
    const bool produto = tipo_.compare(QLatin1String("produto"), Qt::CaseInsensitive) == 0;
    btnIncluirCliente->setVisible(!produto);

    edtPesquisa->installEventFilter(this);
    grid->installEventFilter(this);
    connect(btnSair, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(btnOk, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(btnPage, &QAbstractButton::clicked, this, &Tcon_pessoa_produto::btnPageClick);
    connect(btnIncluirCliente, &QAbstractButton::clicked, this, &Tcon_pessoa_produto::btnIncluirClienteClick);
    connect(edtPesquisa, &QLineEdit::textEdited, this, &Tcon_pessoa_produto::pesquisa);
    // While the page view is on, moving the grid's current row rebuilds the page so it follows the
    // selection.
    connect(grid, &QTableWidget::currentCellChanged, this, [this] {
        if (visao_ == QLatin1String("PAGINA"))
            mostraPagina();
    });
}

Tcon_pessoa_produto::~Tcon_pessoa_produto() = default;

// Returns the shared helper when it exists, and otherwise the one made in the constructor.
Tger_uteis& Tcon_pessoa_produto::uteis() { return ger_uteis ? *ger_uteis : *uteisProprio_; }

void Tcon_pessoa_produto::monta()
{
    // A second call does nothing, so the grid and side panel are never attached twice.
    if (montado_)
        return;
    // Products come from the store, customers from the receivables.
    const bool produto = tipo_.compare(QLatin1String("produto"), Qt::CaseInsensitive) == 0;
    fb::Transacao* dados = produto ? (bancos_.merkal ? &bancos_.merkal->ibtMerkal : nullptr)
                                   : (bancos_.receber ? &bancos_.receber->ibtReceber : nullptr);
    // The check comes before anything is built. montado_ stays false and primeiraAtivacao_ stays
    // true, so a later activation tries again.
    if (!dados || !bancos_.pdv)
        throw EDatabaseError(QStringLiteral("Banco de dados não disponível para a consulta de ") + tipo_ +
                             QLatin1Char('.'));
    gridRapido_ = new GridRapido(*bancos_.pdv, opcao_, grid, this, dados);
    gridRapido_->configuraGridSQL();

    PainelMenuRapido* painel = gridRapido_->CriarMenuRapido(lateral_);
    painel->arvoreAtalhos()->setObjectName(QStringLiteral("menuRapido"));
    // Whatever shortcut is picked in the side panel, only a "not available" message is shown.
    painel->aoEscolherAtalho = [](int) { Dialogos().Mensagem(QStringLiteral("Opção não disponível nesta versão.")); };
    lateral_->layout()->addWidget(painel);

    pesquisaRapida_ = gridRapido_->ConfiguraPesquisaRapida(edtPesquisa->parentWidget());
    // Inserted at index 0 of the search row, so the order selector sits before the search box and
    // shares the space with it.
    static_cast<QHBoxLayout*>(edtPesquisa->parentWidget()->layout())->insertWidget(0, pesquisaRapida_, 1);
    if (auto* ordem = pesquisaRapida_->findChild<QComboBox*>())
        ordem->setObjectName(QStringLiteral("edtOrdem"));

    // The key column's name, used as the caption of the page view's first line.
    colunaChave_ = gridRapido_->opcao().campoLigcao;
    visao_ = QStringLiteral("GRADE");
    montado_ = true;
}

void Tcon_pessoa_produto::ativa()
{
    // Only the first activation builds the window. Every later showing goes straight to resetting
    // the outcome.
    if (primeiraAtivacao_)
        monta();
    primeiraAtivacao_ = false;
    // The outcome is reset on every showing, so a code from an earlier use cannot leak into this
    // one.
    resultado_ = QStringLiteral("0");
    novoCliente_ = QStringLiteral("0");
    if (focaPesquisa_)
        edtPesquisa->setFocus(Qt::OtherFocusReason);
}

void Tcon_pessoa_produto::prepara()
{
    // Focus is suppressed while the hidden window is prepared and restored afterwards, so later
    // showings focus the search box again.
    focaPesquisa_ = false;
    ativa();
    focaPesquisa_ = true;
    // Every row is loaded with the grid: the window opens on the first one.
    if (grid->rowCount() > 0)
        grid->selectRow(0);
}

void Tcon_pessoa_produto::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ativa();
}

void Tcon_pessoa_produto::done(int resultado)
{
    // Runs on accept and reject alike. With no new customer (code below 1, or not a number) the
    // outcome is "0" plus the current key, e.g. key "123" gives "0123". A registered customer "57"
    // is kept as "57".
    resultado_ = novoCliente_.toLongLong() < 1 ? QStringLiteral("0") + grid->chaveAtual() : novoCliente_;
    QDialog::done(resultado);
}

void Tcon_pessoa_produto::keyPressEvent(QKeyEvent* evento)
{
    // F10 closes the window as Cancel. Other keys, Escape included, go to QDialog's own handling.
    if (evento->key() == Qt::Key_F10) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool Tcon_pessoa_produto::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        // F10 or Escape in the search box or the grid closes as Cancel before either widget sees
        // the key.
        if (Tecla_De_Saida(k)) {
            reject();
            return true;
        }
        // Enter in the search box moves to the grid instead of pressing a default button.
        if (Tecla_Enter(k) && objeto == edtPesquisa) {
            grid->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Enter on the grid confirms the current row.
        if (Tecla_Enter(k) && objeto == grid) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tcon_pessoa_produto::btnPageClick()
{
    // Toggles the view. The button then offers the other view: in page mode it shows the list icon
    // and the tip to go back to the grid.
    const bool paraPagina = visao_ == QLatin1String("GRADE");
    visao_ = paraPagina ? QStringLiteral("PAGINA") : QStringLiteral("GRADE");
    uteis().configuraBotoesSpeed(paraPagina ? QStringLiteral("LISTA") : QStringLiteral("PAGINA"),
                                 paraPagina ? DICA_GRADE : DICA_PAGINA, tolBar_, 4, btnPage);
    btnPage->setText(paraPagina ? QStringLiteral("Lista") : QStringLiteral("Pagina"));
    // The page is filled before it is brought forward, so it never shows stale values from an
    // earlier row.
    if (paraPagina)
        mostraPagina();
    visoes_->setCurrentWidget(paraPagina ? pnlPage : static_cast<QWidget*>(grid));
}

void Tcon_pessoa_produto::btnIncluirClienteClick()
{
    // Without the receivables database no registration can be opened and the click does nothing.
    if (!bancos_.receber)
        return;
    Tcad_cadastra_cliente cadastro(bancos_.pdv, *bancos_.receber, bancos_.nfe, this);
    cadastro.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);
    cadastro.setWindowState(Qt::WindowNoState);
    // Cleared before the form opens, so a cancelled registration leaves no code behind.
    novoCliente_ = QStringLiteral("0");
    if (cadastro.exec() != QDialog::Accepted)
        return;
    novoCliente_ = cadastro.codigoResultado();
    // Accepting passes through done, where the new code takes the place of the grid's key.
    accept();
}

void Tcon_pessoa_produto::mostraPagina()
{
    // The current row as a page: each visible column with its title.
    auto* pagina = static_cast<QFormLayout*>(pnlPage->layout());
    // Row 0 holds the key label and is kept. Every value row from the previous page is removed.
    while (pagina->rowCount() > 1)
        pagina->removeRow(1);
    const int linha = grid->currentRow();
    lblcod->setText(colunaChave_ + QStringLiteral(": ") + grid->chaveAtual());
    // With no current row only the key line is shown.
    if (linha < 0)
        return;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QTableWidgetItem* titulo = grid->horizontalHeaderItem(c);
        const QTableWidgetItem* valor = grid->item(linha, c);
        // A column without a header item gets an empty caption, and a missing cell gives an empty
        // value.
        pagina->addRow(titulo ? titulo->text() + QLatin1Char(':') : QString(),
                       new QLabel(valor ? valor->text() : QString(), pnlPage));
    }
}

void Tcon_pessoa_produto::pesquisa(const QString& texto)
{
    // The row whose column of the search order starts with what was typed.
    const QString procurado = texto.trimmed();
    // Empty or blank input, or an empty grid, leaves the selection where it is.
    if (procurado.isEmpty() || grid->rowCount() == 0)
        return;
    const auto* ordem = pesquisaRapida_ ? pesquisaRapida_->findChild<QComboBox*>() : nullptr;
    int coluna = grid->columnCount() > 1 ? 1 : 0;  // without a matching title: the first shown column
    // A visible column whose title equals the selected search order wins, ignoring case. If
    // several match, the last one is used.
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* titulo = grid->horizontalHeaderItem(c);
        if (ordem && titulo && !grid->isColumnHidden(c) &&
            titulo->text().compare(ordem->currentText(), Qt::CaseInsensitive) == 0)
            coluna = c;
    }
    for (int l = 0; l < grid->rowCount(); ++l) {
        const QTableWidgetItem* item = grid->item(l, coluna);
        // Compares trimmed cell text as a prefix, ignoring case, e.g. typing "ar" matches "Arroz".
        // Only the first matching row is selected.
        if (item && item->text().trimmed().startsWith(procurado, Qt::CaseInsensitive)) {
            grid->selectRow(l);
            return;
        }
    }
}

// Passes the step unchanged to the grid's own navigation.
void Tcon_pessoa_produto::navega(int passo) { grid->navega(passo); }
