/*
 * A frameless modal dialog that edits a PagamentoVenda in place. It draws the model's payment
 * forms, total and change into a grid and labels with mostraValores. An edit in the amount column
 * is written back to the model, recomputed there, and redrawn. Customer fields are copied to
 * pagamento_.cliente by leCliente and back by mostraCliente; leaving the code, loyalty-card or
 * CPF/CNPJ field looks the customer up through receber_, when one was given. An event filter on
 * the grid and fields drives the keyboard flow: Enter runs the field's exit logic and moves on, F
 * keys go to keyPressEvent, and Escape cancels. Confirmation goes through done, which lets the
 * model veto it.
 */
#include "closing/tmov_pdv_fechamento.h"

#include "base/arredondamento.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/rotina_atual.h"
#include "base/textos.h"
#include "closing/clientes_venda.h"
#include "closing/tmov_pdv_fechamento_acres_desc.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "fiscal/dispositivo_fiscal.h"
#include "util/barras_botoes.h"
#include "util/busca_dados_padrao.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

// Only this column is editable; mostraValores clears the editable flag on the code and name
// columns.
const int COLUNA_VALOR = 2;

// Main and keypad Enter are treated alike everywhere on this screen.
bool E_Enter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

// The amount editor of the grid: Enter posts the amount and moves on, as it
// does everywhere on this screen.
class DelegadoValor : public QStyledItemDelegate {
public:
    DelegadoValor(QObject* pai, std::function<void()> aoEnter) : QStyledItemDelegate(pai), aoEnter_(std::move(aoEnter)) {}

protected:
    // Committing and closing the editor before aoEnter_ makes cellChanged, and so valorEditado,
    // see the typed amount before the focus moves. Returning true keeps the Enter from also
    // reaching the grid.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress && E_Enter(static_cast<QKeyEvent*>(evento)->key())) {
            auto* editor = qobject_cast<QWidget*>(objeto);
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            aoEnter_();
            return true;
        }
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }

private:
    std::function<void()> aoEnter_;
};

// The label sits 18 px above its 28 px field. Only the field is returned, so a caller that needs
// the label must find it afterwards.
QLineEdit* Campo(QWidget* pai, const char* nome, const QString& rotulo, int x, int y, int largura)
{
    auto* l = new QLabel(rotulo, pai);
    l->setGeometry(x, y, largura, 18);
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(x, y + 18, largura, 28);
    return c;
}

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto, int x)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // All buttons share one row at y 630. They take no focus, so Tab and Enter stay within the
    // grid and the customer fields.
    b->setGeometry(x, 630, 98, 40);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

// Amount edits start recalculating the model only once the screen has been built.
Tmov_PDV_Fechamento::Tmov_PDV_Fechamento(TdtmPDV& pdv, TdtmReceber* receber, PagamentoVenda& pagamento, QWidget* pai)
    : QDialog(pai, Qt::FramelessWindowHint | Qt::Dialog), pdv_(pdv), receber_(receber), pagamento_(pagamento)
{
    setObjectName(QStringLiteral("Tmov_PDV_Fechamento"));
    setFixedSize(630, 680);
    setModal(true);
    montaTela();
    recalculoAtivo_ = true;
}

void Tmov_PDV_Fechamento::montaTela()
{
    QFont grande = font();
    grande.setPointSize(28);
    grande.setBold(true);
    auto* tituloTotal = new QLabel(QStringLiteral("Total"), this);
    tituloTotal->setGeometry(10, 10, 300, 20);
    lblTotalF = new QLabel(QStringLiteral("0,00"), this);
    lblTotalF->setObjectName(QStringLiteral("lblTotalF"));
    lblTotalF->setGeometry(10, 30, 300, 60);
    lblTotalF->setFont(grande);
    lblTotalF->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* tituloTroco = new QLabel(QStringLiteral("Troco"), this);
    tituloTroco->setGeometry(320, 10, 300, 20);
    lblTroco = new QLabel(QStringLiteral("0,00"), this);
    lblTroco->setObjectName(QStringLiteral("lblTroco"));
    lblTroco->setGeometry(320, 30, 300, 60);
    lblTroco->setFont(grande);
    lblTroco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    gridPgto = new QTableWidget(0, 3, this);
    gridPgto->setObjectName(QStringLiteral("gridPgto"));
    gridPgto->setGeometry(10, 100, 610, 280);
    gridPgto->setHorizontalHeaderLabels({QString(), QStringLiteral("Forma de pagamento"), QStringLiteral("Valor pago")});
    gridPgto->horizontalHeader()->hide();
    gridPgto->verticalHeader()->hide();
    gridPgto->setColumnWidth(0, 50);
    gridPgto->setColumnWidth(1, 220);
    gridPgto->setColumnWidth(2, 140);
    gridPgto->horizontalHeader()->setStretchLastSection(true);
    gridPgto->setSelectionMode(QAbstractItemView::SingleSelection);
    gridPgto->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                              | QAbstractItemView::EditKeyPressed);
    // Enter in the amount editor records 13 as the last key, as the event filter does for the
    // other widgets, and then moves to the next widget.
    gridPgto->setItemDelegateForColumn(COLUNA_VALOR, new DelegadoValor(gridPgto, [this] {
        ultimaTecla_ = 13;
        focusNextChild();
    }));
    // Fires for typed amounts only; mostraValores blocks the grid's signals while it refills the
    // cells.
    connect(gridPgto, &QTableWidget::cellChanged, this, &Tmov_PDV_Fechamento::valorEditado);

    memoListadecontos1 = new QPlainTextEdit(this);
    memoListadecontos1->setObjectName(QStringLiteral("memoListadecontos1"));
    memoListadecontos2 = new QPlainTextEdit(this);
    memoListadecontos2->setObjectName(QStringLiteral("memoListadecontos2"));
    for (QPlainTextEdit* m : {memoListadecontos1, memoListadecontos2}) {
        // One line per discount in both columns, so amounts stay beside their texts.
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setReadOnly(true);
        m->setFocusPolicy(Qt::NoFocus);
        m->hide();
    }

    edtCartaoFidelidade = Campo(this, "edtCartaoFidelidade", QStringLiteral("Cartão fidelidade"), 10, 390, 200);
    // Campo returns only the field, so the loyalty label is taken as the last QLabel under the
    // dialog. That depends on Campo having just created it.
    lblCartaoFidelidade = findChildren<QLabel*>().last();
    edtCodigoCliente = Campo(this, "edtCodigoCliente", QStringLiteral("Código do cliente"), 220, 390, 120);
    edtCpfCnpj = Campo(this, "edtCpfCnpj", QStringLiteral("CPF/CNPJ"), 350, 390, 270);
    edtCliente = Campo(this, "edtCliente", QStringLiteral("Nome"), 10, 440, 610);
    edtEndereco = Campo(this, "edtEndereco", QStringLiteral("Endereço"), 10, 490, 610);
    edtCidade = Campo(this, "edtCidade", QStringLiteral("Cidade"), 10, 540, 610);
    chkLerCartaoTEF = new QCheckBox(QStringLiteral("Ler cartao TEF"), this);
    chkLerCartaoTEF->setObjectName(QStringLiteral("chkLerCartaoTEF"));
    chkLerCartaoTEF->setGeometry(10, 595, 200, 24);
    chkLerCartaoTEF->setFocusPolicy(Qt::NoFocus);

    btnLoadCliente = Botao(this, "btnLoadCliente", QStringLiteral("Cliente (F11)"), 10);
    btnLoadCliente->setToolTip(QStringLiteral("Pesquisa cliente"));
    btnAcresDesc = Botao(this, "btnAcresDesc", QStringLiteral("Desc/Acrés"), 112);
    btnAcresDesc->setToolTip(QStringLiteral("Informar acréscimo ou desconto"));
    btnLoadDescontos = Botao(this, "btnLoadDescontos", QStringLiteral("Descontos"), 214);
    btnLoadDescontos->setToolTip(QStringLiteral("Visualiza lista de descontos"));
    btnGaveta = Botao(this, "btnGaveta", QStringLiteral("Gaveta (F2)"), 316);
    btnGaveta->setToolTip(QStringLiteral("Abrir gaveta"));
    btnCancel = Botao(this, "btnCancel", QStringLiteral("Cancelar"), 418);
    btnOk = Botao(this, "btnOk", QStringLiteral("Confirmar"), 520);
    connect(btnLoadCliente, &QPushButton::clicked, this, &Tmov_PDV_Fechamento::btnLoadClienteClick);
    connect(btnAcresDesc, &QPushButton::clicked, this, &Tmov_PDV_Fechamento::btnAcresDescClick);
    connect(btnLoadDescontos, &QPushButton::clicked, this, &Tmov_PDV_Fechamento::btnLoadDescontosClick);
    connect(btnGaveta, &QPushButton::clicked, this, &Tmov_PDV_Fechamento::abrirGaveta);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(gridPgto, edtCartaoFidelidade);
    setTabOrder(edtCartaoFidelidade, edtCodigoCliente);
    setTabOrder(edtCodigoCliente, edtCpfCnpj);
    setTabOrder(edtCpfCnpj, edtCliente);
    setTabOrder(edtCliente, edtEndereco);
    setTabOrder(edtEndereco, edtCidade);
    // The dialog filters keys and focus loss for the grid and the six fields; the buttons are not
    // filtered.
    for (QWidget* w : std::initializer_list<QWidget*>{gridPgto, edtCartaoFidelidade, edtCodigoCliente, edtCpfCnpj,
                                                      edtCliente, edtEndereco, edtCidade})
        w->installEventFilter(this);
}

// Runs once, on the first show. The loyalty field and its label are shown only when the till's
// reference flag tem_Cartao_Fidelidade is true, and the same flag chooses the background. When the
// image does not load, the palette is left as it is.
void Tmov_PDV_Fechamento::primeiraAtivacaoTela()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.FormActivate"));
    const bool fidelidade =
        Busca_Valor_Referencia(pdv_, QStringLiteral("tem_Cartao_Fidelidade"), QStringLiteral("B")).toBool();
    edtCartaoFidelidade->setVisible(fidelidade);
    lblCartaoFidelidade->setVisible(fidelidade);
    // Card reading is offered only while the till has a card service to read with.
    chkLerCartaoTEF->setVisible(false);
    const QPixmap fundo = Imagem_Programa(fidelidade ? QStringLiteral("imagens\\pdv-fecha-fidelidade.bmp")
                                                     : QStringLiteral("imagens\\pdv-fecha.bmp"));
    if (!fundo.isNull()) {
        QPalette p = palette();
        p.setBrush(QPalette::Window, fundo);
        setPalette(p);
    }
}

// Exits are switched off while the fields are refilled and the focus is set, so those programmatic
// changes start no customer lookups. On every show the card checkbox is cleared, the discount
// lists are hidden, and the cursor goes to the amount of the model's first paid row.
void Tmov_PDV_Fechamento::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    saidasAtivas_ = false;
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        primeiraAtivacaoTela();
    }
    chkLerCartaoTEF->setChecked(false);
    memoListadecontos1->hide();
    memoListadecontos2->hide();
    mostraValores();
    mostraCliente();
    ReadOnlyCampos(false, false);
    gridPgto->setFocus();
    gridPgto->setCurrentCell(pagamento_.Primeira_Linha_Paga(), COLUNA_VALOR);
    ultimaTecla_ = 0;
    saidasAtivas_ = true;
}

// Rebuilds every row from the model on each call. The signal blocker keeps these setItem calls
// from reaching valorEditado and writing the values back.
void Tmov_PDV_Fechamento::mostraValores()
{
    const QSignalBlocker bloqueio(gridPgto);
    const auto& formas = pagamento_.formas;
    gridPgto->setRowCount(int(formas.size()));
    for (int r = 0; r < int(formas.size()); ++r) {
        auto* codigo = new QTableWidgetItem(QString::number(formas[r].Codigo));
        auto* nome = new QTableWidgetItem(formas[r].nome_merkal);
        codigo->setFlags(codigo->flags() & ~Qt::ItemIsEditable);
        nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
        gridPgto->setItem(r, 0, codigo);
        gridPgto->setItem(r, 1, nome);
        auto* valor = new QTableWidgetItem(Formata_Numero(QStringLiteral("#0.00"), formas[r].Vlr_pago));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridPgto->setItem(r, COLUNA_VALOR, valor);
    }
    lblTotalF->setText(Formata_Numero(QStringLiteral("#0.00"), pagamento_.total));
    lblTroco->setText(Formata_Numero(QStringLiteral("#0.00"), pagamento_.troco));
}

// Edits outside the amount column, or on a row the model does not have, are ignored.
void Tmov_PDV_Fechamento::valorEditado(int linha, int coluna)
{
    if (coluna != COLUNA_VALOR || linha < 0 || linha >= int(pagamento_.formas.size()))
        return;
    double valor = 0;
    // Text that Texto_Para_Valor rejects with an exception is stored as 0, not left at the
    // previous amount.
    try {
        valor = Arredonda_Decimal(Texto_Para_Valor(gridPgto->item(linha, coluna)->text().trimmed()), 2);
    } catch (const std::exception&) {
        valor = 0;
    }
    pagamento_.formas[linha].Vlr_pago = valor;
    // While recalculoAtivo_ is false, an edit stores the amount and only redraws, without
    // recalculating the model.
    if (recalculoAtivo_)
        Calcula_totais();
    else
        mostraValores();
}

void Tmov_PDV_Fechamento::Calcula_totais()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.Calcula_totais"));
    pagamento_.Calcula_totais();
    mostraValores();
}

void Tmov_PDV_Fechamento::Calcula_totais_desc_acres()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.Calcula_totais_desc_acres"));
    pagamento_.Calcula_totais_desc_acres();
    mostraValores();
}

void Tmov_PDV_Fechamento::mostraCliente()
{
    const ClientePagamento& c = pagamento_.cliente;
    // Zero codes and cards are shown as "0", which leCliente reads back as 0.
    edtCodigoCliente->setText(QString::number(c.codigo));
    edtCartaoFidelidade->setText(QString::number(c.cartaoFidelidade));
    edtCpfCnpj->setText(c.cpfCnpj);
    edtCliente->setText(c.nome);
    edtEndereco->setText(c.endereco);
    edtCidade->setText(c.cidade);
}

void Tmov_PDV_Fechamento::leCliente()
{
    ClientePagamento& c = pagamento_.cliente;
    // The code and card keep at most 18 characters, few enough to always fit a qint64. An empty
    // result reads as 0.
    c.codigo = Apenas_Digitos(edtCodigoCliente->text()).left(18).toLongLong();
    c.cartaoFidelidade = Apenas_Digitos(edtCartaoFidelidade->text()).left(18).toLongLong();
    c.cpfCnpj = edtCpfCnpj->text().trimmed();
    c.nome = edtCliente->text().trimmed();
    c.endereco = edtEndereco->text().trimmed();
    c.cidade = edtCidade->text().trimmed();
}

// Only the name, document and address fields change. Clearing them is followed by leCliente, so
// the model ends up with the emptied values too.
void Tmov_PDV_Fechamento::ReadOnlyCampos(bool somenteLeitura, bool limpa)
{
    for (QLineEdit* c : {edtCpfCnpj, edtCliente, edtEndereco, edtCidade}) {
        c->setReadOnly(somenteLeitura);
        if (limpa)
            c->clear();
    }
    if (limpa)
        leCliente();
}

bool Tmov_PDV_Fechamento::lerCartaoTef() const { return chkLerCartaoTEF->isChecked(); }

// A lookup is made only for codes from 1 up and only when receber_ exists. If it fails, the
// customer is reset and the fields are cleared and unlocked. The "not found" message appears only
// when a code was given and mensagens is true.
bool Tmov_PDV_Fechamento::Selecionacliente(qint64 codigo, bool verificaCredito, bool mensagens)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.Selecionacliente"));
    ClientePagamento& c = pagamento_.cliente;
    const std::optional<DadosCliente> dados = (codigo >= 1 && receber_) ? Le_Cliente(*receber_, codigo) : std::nullopt;
    if (!dados) {
        if (codigo >= 1 && mensagens)
            Dialogos().Confirma(QStringLiteral("Cliente não localizado"), QString(), 3);
        c = {};
        mostraCliente();
        ReadOnlyCampos(false, true);
        return false;
    }
    // An inactive customer is still accepted; only a warning is shown.
    if (!dados->ativo && mensagens)
        Dialogos().Confirma(QStringLiteral("Este cliente está inativo."), QString(), 3);
    c.codigo = codigo;
    c.cpfCnpj = dados->cpfCnpj;
    c.nome = dados->nome;
    c.endereco = dados->endereco;
    c.cidade = dados->cidade;
    // The stored loyalty card is taken only while the card field is shown.
    if (edtCartaoFidelidade->isVisible())
        c.cartaoFidelidade = dados->cartaoFidelidade;
    mostraCliente();
    if (!verificaCredito)
        return true;
    // The credit decision belongs to the model. Without receber_, this check always refuses.
    return pagamento_.Aprova_Cliente(codigo, [this](qint64 cliente, double valor) {
        return receber_ && Verifica_credito_cliente(*receber_, pdv_, cliente, valor);
    });
}

// A found customer locks the name and address fields and jumps to the city. An unknown code is
// reset to 0 and focus goes to CPF/CNPJ. A zero code clears the customer fields.
void Tmov_PDV_Fechamento::edtCodigoClienteExit()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.edtCodigoClienteExit"));
    leCliente();
    const qint64 codigo = pagamento_.cliente.codigo;
    if (codigo > 0) {
        if (Selecionacliente(codigo)) {
            ReadOnlyCampos(true, false);
            edtCidade->setFocus();
        } else {
            pagamento_.cliente.codigo = 0;
            edtCodigoCliente->setText(QStringLiteral("0"));
            ReadOnlyCampos(false, false);
            edtCpfCnpj->setFocus();
        }
        return;
    }
    ReadOnlyCampos(false, true);
    edtCpfCnpj->setFocus();
}

// No card leaves the fields editable and moves on to the code. An unknown card zeroes both the
// card and the code and clears the customer. A known card selects its customer; the result of that
// selection is not checked.
void Tmov_PDV_Fechamento::edtCartaoFidelidadeExit()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.edtCartaoFidelidadeExit"));
    leCliente();
    const qint64 cartao = pagamento_.cliente.cartaoFidelidade;
    if (cartao <= 0) {
        ReadOnlyCampos(false, false);
        edtCodigoCliente->setFocus();
        return;
    }
    const qint64 codigo = receber_ ? Cliente_Por_Cartao(*receber_, cartao) : 0;
    if (codigo > 0) {
        edtCodigoCliente->setText(QString::number(codigo));
        Selecionacliente(codigo);
        ReadOnlyCampos(true, false);
        edtCidade->setFocus();
        return;
    }
    pagamento_.cliente.codigo = 0;
    pagamento_.cliente.cartaoFidelidade = 0;
    edtCodigoCliente->setText(QStringLiteral("0"));
    edtCartaoFidelidade->setText(QStringLiteral("0"));
    ReadOnlyCampos(false, true);
    edtCodigoCliente->setFocus();
}

void Tmov_PDV_Fechamento::edtCpfCnpjExit()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.edtCpfCnpjExit"));
    leCliente();
    // The document is searched only when it has digits, no customer code is set yet and receber_
    // exists.
    if (Apenas_Digitos(pagamento_.cliente.cpfCnpj).isEmpty() || pagamento_.cliente.codigo != 0 || !receber_)
        return;
    const qint64 codigo = Cliente_Por_Documento(*receber_, pagamento_.cliente.cpfCnpj);
    if (codigo > 0) {
        edtCodigoCliente->setText(QString::number(codigo));
        // A match goes through the same path as a typed code, credit check included.
        edtCodigoClienteExit();
    }
}

void Tmov_PDV_Fechamento::btnLoadClienteClick()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.btnLoadClienteClick"));
    const QString codigo = Busca_Dados_Padrao_Servico().Busca(QStringLiteral("CLIENTE"));
    if (codigo.trimmed().isEmpty())
        return;
    // The leading "0" keeps a result with no digits parsing to 0, rather than running the lookup
    // on unparsed text.
    edtCodigoCliente->setText(QString::number((QStringLiteral("0") + Apenas_Digitos(codigo)).left(18).toLongLong()));
    edtCodigoClienteExit();
}

// The model's values are edited on a copy; a cancelled dialog leaves the model untouched. Only the
// surcharge and discount, as percentage and value, are copied back. Subtotal and total go one way,
// into the dialog.
void Tmov_PDV_Fechamento::btnAcresDescClick()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.btnAcresDescClick"));
    PagamentoVenda& p = pagamento_;
    AcrescimoDesconto valores;
    valores.subtotal = p.subtotal;
    valores.acrescimoPercentual = p.acrescimoPercentual;
    valores.acrescimoValor = p.acrescimoValor;
    valores.descontoPercentual = p.descontoPercentual;
    valores.descontoValor = p.descontoValor;
    valores.total = p.total;
    if (!Edita_Acrescimo_Desconto(valores, this))
        return;
    p.acrescimoPercentual = valores.acrescimoPercentual;
    p.acrescimoValor = valores.acrescimoValor;
    p.descontoPercentual = valores.descontoPercentual;
    p.descontoValor = valores.descontoValor;
    // Turned off around the recalculation, and turned back on afterwards.
    recalculoAtivo_ = false;
    Calcula_totais_desc_acres();
    recalculoAtivo_ = true;
}

void Tmov_PDV_Fechamento::mostraListaDescontos(const QStringList& textos, const QStringList& valores)
{
    // Each list becomes one line per entry, so entry i of the texts sits on the same line as entry
    // i of the values.
    memoListadecontos1->setPlainText(textos.join(QLatin1Char('\n')));
    memoListadecontos2->setPlainText(valores.join(QLatin1Char('\n')));
}

void Tmov_PDV_Fechamento::btnLoadDescontosClick()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.btnLoadDescontosClick"));
    // The left list's visibility decides the toggle for both.
    const bool mostra = !memoListadecontos1->isVisible();
    if (mostra) {
        const QRect g = gridPgto->geometry();
        // The lists cover the grid's area: texts on the left, values in a 120 px strip on the
        // right.
        memoListadecontos1->setGeometry(g.x(), g.y(), g.width() - 120, g.height());
        memoListadecontos2->setGeometry(g.x() + g.width() - 120, g.y(), 120, g.height());
    }
    memoListadecontos1->setVisible(mostra);
    memoListadecontos2->setVisible(mostra);
}

void Tmov_PDV_Fechamento::abrirGaveta() { Abrir_Gaveta(); }

void Tmov_PDV_Fechamento::saidaCampo(QLineEdit* campo)
{
    // Switched off while showEvent refills the screen.
    if (!saidasAtivas_)
        return;
    if (campo == edtCodigoCliente)
        edtCodigoClienteExit();
    else if (campo == edtCartaoFidelidade)
        edtCartaoFidelidadeExit();
    else if (campo == edtCpfCnpj)
        edtCpfCnpjExit();
    else
        leCliente();
}

bool Tmov_PDV_Fechamento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // 13 for Enter, 9 for Tab, 0 for any other key. The focus-out branch below uses this
        // value.
        ultimaTecla_ = E_Enter(k->key()) ? 13 : k->key() == Qt::Key_Tab ? 9 : 0;
        if (ultimaTecla_ == 13) {
            if (objeto == edtCidade) {
                // Enter through the customer fields ends the payment.
                saidaCampo(edtCidade);
                accept();
                return true;
            }
            if (auto* campo = qobject_cast<QLineEdit*>(objeto)) {
                // For example, Enter on a known code runs edtCodigoClienteExit, which moves the
                // focus to the city, so no extra move is made.
                saidaCampo(campo);
                // An exit that moved the focus itself has already chosen the next field.
                if (campo->hasFocus())
                    focusNextChild();
            } else {
                focusNextChild();
            }
            return true;
        }
        if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) {
            // The dialog's F-key shortcuts work from whichever filtered widget has the focus, and
            // the key stops there.
            keyPressEvent(k);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut && ultimaTecla_ != 13) {
        if (auto* campo = qobject_cast<QLineEdit*>(objeto); campo && campo->parent() == this)
            saidaCampo(campo);
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tmov_PDV_Fechamento::keyPressEvent(QKeyEvent* evento)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.FormKeyDown"));
    // True only for Ctrl without Shift or Alt, so Ctrl+Shift+F9 confirms like a plain F9.
    const bool soCtrl = (evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
                        == Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_F2: abrirGaveta(); return;
    case Qt::Key_F11: btnLoadClienteClick(); return;
    case Qt::Key_F9:
        if (soCtrl)
            btnAcresDescClick();
        else
            accept();
        return;
    case Qt::Key_F10:
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(evento);
    }
}

void Tmov_PDV_Fechamento::done(int resultado)
{
    // Rejection closes at once. Acceptance, whether from the button, F9 or Enter on the city,
    // closes only when the model's check returns no error.
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV_Fechamento.btnConfirmarClick"));
    if (resultado != QDialog::Accepted) {
        QDialog::done(resultado);
        return;
    }
    // Moving off the cell posts an amount still being typed.
    const int linha = gridPgto->currentRow();
    gridPgto->setCurrentCell(linha, 0);
    gridPgto->setCurrentCell(linha, COLUNA_VALOR);
    leCliente();
    // The check may select the customer by code through Selecionacliente, credit check and
    // messages included. An empty text means it passed.
    const QString erro = pagamento_.Verifica_Confirmacao([this](qint64 codigo) { return Selecionacliente(codigo); });
    // Redrawn in both outcomes, so the grid shows whatever the check left in the model.
    mostraValores();
    if (!erro.isEmpty()) {
        Dialogos().Confirma(erro, QString(), 3);
        // On an error, the dialog stays open with the customer fields unlocked and the cursor on
        // the customer code.
        ReadOnlyCampos(false, false);
        edtCodigoCliente->setFocus();
        return;
    }
    QDialog::done(resultado);
}
