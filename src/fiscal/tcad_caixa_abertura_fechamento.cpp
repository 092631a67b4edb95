/*
 * Provides the screen for opening and closing counter-cash periods: a grid of periods, an optional
 * grid of the selected period's items, and a record page with its fields. Edits go through caixa_:
 * Incluir or Fechar prepare its record, which mostra shows on the page. Salvar first copies the
 * typed fields back with leCampos, then saves and reopens the grid. modoEdicao enables only the
 * fields of the current kind of edit and locks the grid, navigation and the other buttons while an
 * edit is open. Supplies and withdrawals come from the quick menu, with a dialog for the value and
 * note.
 */
#include "fiscal/tcad_caixa_abertura_fechamento.h"

#include "base/dialogos.h"
#include "base/erros.h"
#include "base/numeros.h"
#include "data/consulta.h"
#include "data/dtm_pdv.h"
#include "data/grid_sql.h"
#include "data/modulos.h"
#include "data/sql_texto.h"
#include "util/barras_botoes.h"
#include "util/grade_rapida.h"
#include "util/grid_rapido.h"
#include "util/menu_rapido.h"
#include "util/tger_coletar_dados.h"
#include "util/tger_uteis.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Mask for every amount shown on the record page.
const QString VALOR = QStringLiteral("#0.00");

// Creates a child of `pai` with the given object name; the Qt parent owns and deletes it.
template <typename T>
T* Filho(QWidget* pai, const char* nome)
{
    auto* w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

// QDateEdit shows its special value text when the date equals the minimum, so setting 01/01/1900
// displays a blank. A field left blank is read back by leCampos as 01/01/1900, not as an invalid
// date.
QDateEdit* Caixa_Data(QWidget* pai, const char* nome)
{
    auto* e = Filho<QDateEdit>(pai, nome);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    // A period without a closing date shows the field empty.
    e->setMinimumDate(QDate(1900, 1, 1));
    e->setSpecialValueText(QStringLiteral(" "));
    return e;
}

// The mask only accepts digits, and text() returns them with the colons in place.
QLineEdit* Caixa_Hora(QWidget* pai, const char* nome)
{
    auto* e = Filho<QLineEdit>(pai, nome);
    e->setInputMask(QStringLiteral("99:99:99"));
    return e;
}

}  // namespace

// A null `pdv` means the global dtmPDV is used, and it must then exist. A private Tger_uteis is
// created only when the global ger_uteis is null; menuRapido repeats the same choice, so both
// places must keep agreeing.
Tcad_caixa_abertura_fechamento::Tcad_caixa_abertura_fechamento(TdtmPDV* pdv, QWidget* parent)
    : QWidget(parent), pdv_(pdv ? *pdv : *dtmPDV)
{
    setObjectName(QStringLiteral("cad_caixa_abertura_fechamento"));
    setWindowTitle(QStringLiteral("Caixa - abertura e fechamento"));
    if (!ger_uteis)
        uteisProprio_ = std::make_unique<Tger_uteis>(&pdv_, nullptr);
    Tger_uteis& uteis = ger_uteis ? *ger_uteis : *uteisProprio_;
    caixa_ = std::make_unique<CaixaBalcao>(pdv_, uteis);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* pnlTitulo = Filho<QFrame>(this, "pnlTolBarTitulo");
    Cria_Barra_Titulo(this, pnlTitulo, windowTitle(), nullptr, uteis.estilo());
    raiz->addWidget(pnlTitulo);

    // Tool bar: the shared helper places each button and gives it its picture and hint.
    auto* tolBar = Filho<QFrame>(this, "tolBar");
    tolBar->setFixedHeight(30);
    raiz->addWidget(tolBar);
    int posicao = 0;
    // Each button takes the next slot number, because posicao is incremented before the call,
    // while the "PIPE" separators reuse the current number. Without a picture, the kind's name
    // becomes the label, for example "INCLUIR" becomes "Incluir".
    auto botao = [&](const char* nome, const QString& tipo, const QString& dica) {
        auto* b = Filho<QToolButton>(tolBar, nome);
        Configura_Botao_Barra(tipo, dica, tolBar, ++posicao, b);
        if (b->icon().isNull())  // no picture in the program folder: the kind's name
            b->setText(tipo.left(1) + tipo.mid(1).toLower());
        return b;
    };
    auto* btnSair = botao("btnSair", QStringLiteral("SAIR"), QString());
    Configura_Botao_Barra(QStringLiteral("PIPE"), QString(), tolBar, posicao, nullptr);
    btnIncluir_ = botao("btnIncluir", QStringLiteral("INCLUIR"), QStringLiteral("caixa"));
    btnFecha_ = botao("btnFecha", QStringLiteral("EDITAR"), QStringLiteral("- fechamento do caixa"));
    btnSalvar_ = botao("btnSalvar", QStringLiteral("SALVAR"), QString());
    btnCancelar_ = botao("btnCancelar", QStringLiteral("CANCELAR"), QString());
    Configura_Botao_Barra(QStringLiteral("PIPE"), QString(), tolBar, posicao, nullptr);
    btnImprimir_ = botao("btnImprimir", QStringLiteral("IMPRIMIR"), QStringLiteral("relatório do caixa"));
    btnImprimirDetalhado_ =
        botao("btnImprimirDetalhado", QStringLiteral("IMPRIMIR"), QStringLiteral("relatório do caixa - detalhado"));
    btnPagina_ = botao("btnPagina", QStringLiteral("PAGINA"), QStringLiteral("Alternar visualização para página"));
    Configura_Botao_Barra(QStringLiteral("PIPE"), QString(), tolBar, posicao, nullptr);
    // Record navigation moves the grid's current row: -2 first, -1 prior, 1 next, 2 last.
    const struct { const char* tipo; const char* nome; const char* texto; int passo; } NAVEGACAO[] = {
        {"PRIMEIRO", "btnPrimeiro", "|<", -2}, {"ANTERIOR", "btnAnterior", "<", -1},
        {"PROXIMO", "btnProximo", ">", 1},     {"ULTIMO", "btnUltimo", ">|", 2}};
    for (const auto& n : NAVEGACAO) {
        auto* b = Filho<QToolButton>(tolBar, n.nome);
        Configura_Botao_Navegacao(QLatin1String(n.tipo), b);
        ++posicao;
        // The x position is 40 × slot − 30. The navigation buttons follow eight tool buttons, so
        // the first one (slot 9) sits at x = 330, 30 pixels wide.
        b->setGeometry(posicao * 10 + posicao * 30 - 30, 2, 30, 27);
        if (b->icon().isNull())
            b->setText(QLatin1String(n.texto));
        // Each button captures its own step by value, so the four connections do not share the
        // loop variable.
        connect(b, &QToolButton::clicked, this, [this, passo = n.passo] { navega(passo); });
    }

    // Grid page and record page.
    auto* corpo = new QWidget(this);
    auto* linhaCorpo = new QHBoxLayout(corpo);
    linhaCorpo->setContentsMargins(0, 0, 0, 0);
    paginas_ = Filho<QStackedWidget>(corpo, "pgcPaginas");
    linhaCorpo->addWidget(paginas_, 1);
    raiz->addWidget(corpo, 1);

    auto* pagGrade = Filho<QWidget>(paginas_, "tbsGrade");
    auto* colunaGrade = new QVBoxLayout(pagGrade);
    grade_ = Filho<GradeRapida>(pagGrade, "grdPrincipal");
    grade_->ConfigColunasGrid(uteis.estilo().corZebra);
    // The grid must be configured before escondeCopiaDaChave runs, because that method hides
    // columns found in the headers the query produced.
    grid_ = new GridRapido(pdv_, QStringLiteral("cad_caixa_abertura_fechamento"), grade_, this);
    grid_->configuraGridSQL();
    grade_->setToolTip(QString());
    escondeCopiaDaChave();
    colunaGrade->addWidget(grid_->ConfiguraPesquisaRapida(pagGrade));
    colunaGrade->addWidget(grade_, 2);
    // The payment forms and entries of the selected period.
    opcaoItens_ = Le_Opcao_Grid(pdv_, QStringLiteral("cad_caixa_abertura_fechamento_Itens"));
    itens_ = Filho<GradeRapida>(pagGrade, "grdItens");
    itens_->ConfigColunasGrid(uteis.estilo().corZebra);
    itens_->setVisible(opcaoItens_.existe());
    colunaGrade->addWidget(itens_, 1);
    paginas_->addWidget(pagGrade);

    PainelMenuRapido* painel = grid_->CriarMenuRapido(corpo);
    // The quick menu's shortcut codes go to menuRapido, which only handles 1 and 2.
    painel->aoEscolherAtalho = [this](int codigo) { menuRapido(codigo); };
    linhaCorpo->addWidget(painel);

    auto* pagRegistro = Filho<QWidget>(paginas_, "tbsPagina");
    auto* form = new QFormLayout(pagRegistro);
    edtOperador_ = Filho<QLineEdit>(pagRegistro, "edtCX_OPERADOR");
    edtOperador_->setMaxLength(30);
    edtDataAbe_ = Caixa_Data(pagRegistro, "edtCX_DATA_ABE");
    edtHoraAbe_ = Caixa_Hora(pagRegistro, "edtCX_HORA_ABE");
    edtVlrAbe_ = Filho<QLineEdit>(pagRegistro, "edtCX_VLR_ABE");
    edtVlrAbe_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Accepts an optional minus sign, digits, a single comma or dot and at most two decimals, such
    // as "12,5" or "-3.75"; "1,234" is refused.
    edtVlrAbe_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*[,.]?[0-9]{0,2}")), edtVlrAbe_));
    edtDataFec_ = Caixa_Data(pagRegistro, "edtCX_DATA_FEC");
    edtHoraFec_ = Caixa_Hora(pagRegistro, "edtCX_HORA_FEC");
    lblVlrEnt_ = Filho<QLabel>(pagRegistro, "lblCX_VLR_ENT");
    lblVlrSai_ = Filho<QLabel>(pagRegistro, "lblCX_VLR_SAI");
    lblVlrTro_ = Filho<QLabel>(pagRegistro, "lblCX_VLR_TRO");
    lblVlrFec_ = Filho<QLabel>(pagRegistro, "lblCX_VLR_FEC");
    lblVlrParc_ = Filho<QLabel>(pagRegistro, "lblCX_VLR_PARC");
    form->addRow(QStringLiteral("Operador do caixa:"), edtOperador_);
    form->addRow(QStringLiteral("Data abertura:"), edtDataAbe_);
    form->addRow(QStringLiteral("Hora abertura:"), edtHoraAbe_);
    form->addRow(QStringLiteral("Valor abertura (+):"), edtVlrAbe_);
    form->addRow(QStringLiteral("Entradas (+):"), lblVlrEnt_);
    form->addRow(QStringLiteral("Saidas (-):"), lblVlrSai_);
    form->addRow(QStringLiteral("Troco (-):"), lblVlrTro_);
    form->addRow(QStringLiteral("Valor fechamento (=):"), lblVlrFec_);
    form->addRow(QStringLiteral("Valor parcelado:"), lblVlrParc_);
    form->addRow(QStringLiteral("Data fechamento:"), edtDataFec_);
    form->addRow(QStringLiteral("Hora fechamento:"), edtHoraFec_);
    // Only the editable fields get the Enter handling in eventFilter; the labels are not included.
    for (QWidget* campo : std::initializer_list<QWidget*>{edtOperador_, edtDataAbe_, edtHoraAbe_, edtVlrAbe_,
                                                          edtDataFec_, edtHoraFec_})
        campo->installEventFilter(this);
    paginas_->addWidget(pagRegistro);

    connect(btnSair, &QToolButton::clicked, this, &QWidget::close);
    connect(btnIncluir_, &QAbstractButton::clicked, this, &Tcad_caixa_abertura_fechamento::btnIncluirClick);
    connect(btnFecha_, &QAbstractButton::clicked, this, &Tcad_caixa_abertura_fechamento::btnFechaClick);
    connect(btnSalvar_, &QAbstractButton::clicked, this, &Tcad_caixa_abertura_fechamento::btnSalvarClick);
    connect(btnCancelar_, &QAbstractButton::clicked, this, &Tcad_caixa_abertura_fechamento::btnCancelarClick);
    connect(btnImprimir_, &QAbstractButton::clicked, this, [this] { Imprimir_relatorio_de_caixa(false); });
    connect(btnImprimirDetalhado_, &QAbstractButton::clicked, this, [this] { Imprimir_relatorio_de_caixa(true); });
    connect(btnPagina_, &QAbstractButton::clicked, this, &Tcad_caixa_abertura_fechamento::alternaPagina);
    // Moving the current row refreshes the record page only outside an edit, so changing rows does
    // not overwrite fields being typed.
    connect(grade_, &QTableWidget::currentCellChanged, this, [this] {
        if (caixa_->edicao() == EdicaoCaixa::Nenhuma)
            mostraSelecionado();
    });
    // The window deletes itself on close, and with it caixa_ and any private Tger_uteis held
    // through unique_ptr.
    setAttribute(Qt::WA_DeleteOnClose);
    modoEdicao(EdicaoCaixa::Nenhuma);
    mostraSelecionado();
}

Tcad_caixa_abertura_fechamento::~Tcad_caixa_abertura_fechamento() = default;

// The current row's key as an integer. An empty or non-numeric key gives 0, which
// mostraSelecionado treats as no period.
qint64 Tcad_caixa_abertura_fechamento::selecionado() const { return grade_->chaveAtual().toLongLong(); }

void Tcad_caixa_abertura_fechamento::btnIncluirClick()
{
    // When caixa_ refuses, the screen stays in browse mode unchanged.
    if (!caixa_->incluir())
        return;
    mostra(caixa_->registro());
    modoEdicao(EdicaoCaixa::Abertura);
    edtOperador_->setFocus(Qt::OtherFocusReason);
}

void Tcad_caixa_abertura_fechamento::btnFechaClick()
{
    // caixa_ receives the selected period and decides whether it can be closed.
    if (!caixa_->fechar(selecionado()))
        return;
    mostra(caixa_->registro());
    modoEdicao(EdicaoCaixa::Fechamento);
    edtDataFec_->setFocus(Qt::OtherFocusReason);
}

void Tcad_caixa_abertura_fechamento::btnSalvarClick()
{
    // The fields must be copied into caixa_'s record before saving. If the save is refused, the
    // edit stays open with what was typed.
    leCampos();
    if (!caixa_->salvar())
        return;
    modoEdicao(EdicaoCaixa::Nenhuma);
    reabreGrade();
    mostraSelecionado();
}

void Tcad_caixa_abertura_fechamento::btnCancelarClick()
{
    // Any typed values are discarded, and the page shows the grid's selection again.
    caixa_->cancelar();
    modoEdicao(EdicaoCaixa::Nenhuma);
    mostraSelecionado();
}

void Tcad_caixa_abertura_fechamento::Imprimir_relatorio_de_caixa(bool detalhado)
{
    ::Imprimir_relatorio_de_caixa(pdv_, selecionado(), detalhado);
}

void Tcad_caixa_abertura_fechamento::menuRapido(int codigo)
{
    // Code 1 is a supply and code 2 a withdrawal; every other quick-menu code only shows a
    // message.
    if (codigo != 1 && codigo != 2) {
        Dialogos().Mensagem(QStringLiteral("Opção não disponível nesta versão."));
        return;
    }
    Tger_uteis& uteis = ger_uteis ? *ger_uteis : *uteisProprio_;
    // The dialog collects a value and a note. Cancelling it gives nullopt. `uteis` is captured by
    // reference and is only used during this call.
    const ColetaLancamento coleta = [this, &uteis](const QString& titulo, const QString& rotuloValor,
                                                   const QString& rotuloObservacao) -> std::optional<DadosLancamento> {
        Tger_coletar_dados dialogo(uteis.estilo(), this);
        dialogo.titulo = titulo;
        dialogo.modo = QStringLiteral("pnl_vlr_text");
        dialogo.lblVlr1->setText(rotuloValor);
        dialogo.lblString1->setText(rotuloObservacao);
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        return DadosLancamento{dialogo.valor1(), dialogo.texto1()};
    };
    // The grid and page are refreshed only when the entry was recorded.
    if (Lanca_Suprimento_Sangria(pdv_, selecionado(), codigo == 1 ? LancamentoCaixa::Suprimento : LancamentoCaixa::Sangria,
                                 coleta)) {
        reabreGrade();
        mostraSelecionado();
    }
}

void Tcad_caixa_abertura_fechamento::alternaPagina()
{
    // Page 0 is the grid and page 1 the record. The tooltip names the page that the next click
    // will show.
    const bool paraPagina = paginas_->currentIndex() == 0;
    paginas_->setCurrentIndex(paraPagina ? 1 : 0);
    btnPagina_->setToolTip(paraPagina ? QStringLiteral("Alternar visualização para grade")
                                      : QStringLiteral("Alternar visualização para página"));
}

bool Tcad_caixa_abertura_fechamento::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter moves to the next field, as on every register screen.
    if (evento->type() == QEvent::KeyPress) {
        // Enter or Return is consumed here, so the field never receives it; other keys follow the
        // normal handling.
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void Tcad_caixa_abertura_fechamento::mostra(const PeriodoCaixa& p)
{
    edtOperador_->setText(p.operador);
    // An invalid date is shown as the minimum date, which Caixa_Data displays as blank.
    edtDataAbe_->setDate(p.dataAbertura.isValid() ? p.dataAbertura : edtDataAbe_->minimumDate());
    edtHoraAbe_->setText(p.horaAbertura);
    edtVlrAbe_->setText(Formata_Numero(VALOR, p.valorAbertura));
    edtDataFec_->setDate(p.dataFechamento.isValid() ? p.dataFechamento : edtDataFec_->minimumDate());
    edtHoraFec_->setText(p.horaFechamento);
    lblVlrEnt_->setText(Formata_Numero(VALOR, p.entradas));
    lblVlrSai_->setText(Formata_Numero(VALOR, p.saidas));
    lblVlrTro_->setText(Formata_Numero(VALOR, p.troco));
    lblVlrFec_->setText(Formata_Numero(VALOR, p.fechamento));
    lblVlrParc_->setText(Formata_Numero(VALOR, p.parcelado));
}

void Tcad_caixa_abertura_fechamento::mostraSelecionado()
{
    const qint64 id = selecionado();
    // A key of 0 or less shows an empty PeriodoCaixa, which clears the fields.
    const std::optional<PeriodoCaixa> p = id > 0 ? Le_Periodo_Caixa(pdv_, id) : std::nullopt;
    mostra(p ? *p : PeriodoCaixa{});
    if (!opcaoItens_.existe())
        return;
    fb::Consulta q(pdv_.ibtPDV);
    q.SQL = Texto_Grid_SQL(opcaoItens_, false, opcaoItens_.scriptWhere);
    // The :cx_id marker is replaced as text in every SQL line, so with id 0 the items query still
    // runs, for period 0.
    for (QString& linha : q.SQL)
        linha.replace(QStringLiteral(":cx_id"), Inteiro_Sql(id));
    itens_->carrega(q);
}

void Tcad_caixa_abertura_fechamento::leCampos()
{
    // Writes into caixa_'s record by reference, and only the fields of the current kind of edit.
    // Outside an edit nothing is copied.
    PeriodoCaixa& r = caixa_->registro();
    if (caixa_->edicao() == EdicaoCaixa::Abertura) {
        r.operador = edtOperador_->text();
        r.dataAbertura = edtDataAbe_->date();
        r.horaAbertura = edtHoraAbe_->text();
        try {
            // Texto_Para_Valor throws EConvertError on text it cannot read, for example a lone
            // "-".
            r.valorAbertura = Texto_Para_Valor(edtVlrAbe_->text());
        } catch (const EConvertError&) {
            r.valorAbertura = -1;  // refused by the check as an invalid opening amount
        }
    } else if (caixa_->edicao() == EdicaoCaixa::Fechamento) {
        r.dataFechamento = edtDataFec_->date();
        r.horaFechamento = edtHoraFec_->text();
    }
}

void Tcad_caixa_abertura_fechamento::modoEdicao(EdicaoCaixa edicao)
{
    // Only the fields of the current kind of edit are enabled; in browse mode every field is
    // disabled.
    const bool editando = edicao != EdicaoCaixa::Nenhuma;
    const bool abrindo = edicao == EdicaoCaixa::Abertura;
    const bool fechando = edicao == EdicaoCaixa::Fechamento;
    for (QWidget* campo : std::initializer_list<QWidget*>{edtOperador_, edtDataAbe_, edtHoraAbe_, edtVlrAbe_})
        campo->setEnabled(abrindo);
    for (QWidget* campo : std::initializer_list<QWidget*>{edtDataFec_, edtHoraFec_})
        campo->setEnabled(fechando);
    Habilita_Botoes({btnSalvar_, btnCancelar_}, editando ? QStringLiteral("HABILITADO") : QStringLiteral("DESABILITADO"));
    Habilita_Botoes({btnIncluir_, btnFecha_, btnImprimir_, btnImprimirDetalhado_, btnPagina_},
                    editando ? QStringLiteral("DESABILITADO") : QStringLiteral("HABILITADO"));
    grade_->setEnabled(!editando);
    // Starting an edit from the grid page moves to the record page so that the fields are visible.
    if (editando && paginas_->currentIndex() == 0)
        alternaPagina();
}

void Tcad_caixa_abertura_fechamento::reabreGrade()
{
    // Closes the query before reopening it, so the grid picks up the rows that were just saved or
    // posted.
    grid_->consulta().fecha();
    grade_->ReopenGrid(grid_->consulta());
    escondeCopiaDaChave();
}

// Headers without an item are skipped, and a header reading "CODTMP" in any letter case is hidden.
// This runs again after every reopen.
void Tcad_caixa_abertura_fechamento::escondeCopiaDaChave()
{
    // The key's copy for the items grid is not for the operator.
    for (int c = 0; c < grade_->columnCount(); ++c)
        if (grade_->horizontalHeaderItem(c) &&
            grade_->horizontalHeaderItem(c)->text().compare(QLatin1String("CODTMP"), Qt::CaseInsensitive) == 0)
            grade_->setColumnHidden(c, true);
}

void Tcad_caixa_abertura_fechamento::navega(int passo)
{
    // Navigation is ignored during an edit, matching the grid being disabled.
    if (caixa_->edicao() == EdicaoCaixa::Nenhuma)
        grade_->navega(passo);
}

QWidget* Abre_Caixa_Abertura_Fechamento(QWidget* pai)
{
    // Without a local database no window is created and the caller gets null. Otherwise the window
    // deletes itself when closed.
    if (!dtmPDV) {
        Dialogos().Confirma(QStringLiteral("Banco de dados local não disponível."), QString(), 3);
        return nullptr;
    }
    return new Tcad_caixa_abertura_fechamento(dtmPDV, pai);
}
