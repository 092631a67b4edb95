/*
 * Edits an AcrescimoDesconto in a modal, frameless dialog: five right-aligned edits and a bold
 * subtotal label sit in a grid, and a table of Campo entries ties each edit to one member of the
 * value, its two masks and the rule run when it is left. The dialog filters its edits' keys and
 * focus changes. Entering a field shows its value in the edit mask and selects it; leaving a field
 * that was typed in stores the parsed number, runs that field's rule on valores_ and redraws every
 * field from it. Enter walks the focus chain, so leaving the total with a positive value accepts,
 * while Esc or F10 rejects. fechando_ keeps the focus changes caused by closing from counting as
 * leaving a field.
 */
#include "closing/tmov_pdv_fechamento_acres_desc.h"

#include "base/erros.h"
#include "base/numeros.h"
#include "util/estilo_controles.h"
#include "util/tger_uteis.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace {

// Fixed dialog size in pixels; the grid fills it inside its margins.
constexpr int kLargura = 395;
constexpr int kAltura = 298;
// Point size set on every edit and on the subtotal label at the first showing, after the style has
// been applied.
constexpr int kTamanhoFonte = 18;

// A number with at most two decimals, as the fields keep them.
const char* const PADRAO_NUMERO = "-?[0-9]{0,12}([,.][0-9]{0,2})?";

// Display masks for Formata_Numero, used when a field is not being typed in; the edit masks are
// given inline in campos_.
const char* const MASCARA_PERCENTUAL = "0";
const char* const MASCARA_VALOR = "0.00;-0.00";

// The validator is owned by the edit and lets through only text matching PADRAO_NUMERO, e.g.
// "1234,56" or "-10.5" but not "1,234", which has a third decimal.
QLineEdit* Caixa(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(PADRAO_NUMERO)), e));
    return e;
}

// NoFocus keeps captions out of the focus chain, so the focusNextChild of Enter steps only through
// edits.
QLabel* Titulo(QWidget* pai, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

// Text that Texto_Para_Valor rejects with EConvertError gives 0 instead of an exception thrown in
// the middle of a focus change.
double Valor_Do_Texto(const QString& texto)
{
    try {
        return Texto_Para_Valor(texto);
    } catch (const EConvertError&) {
        return 0;  // an emptied field counts as 0, which its rule then clears
    }
}

// Leaving for another window or a context menu is not leaving the field.
bool Saida_Do_Campo(Qt::FocusReason motivo)
{
    // Every other reason counts as leaving, including Tab, a mouse click and the focusNextChild
    // that Enter uses.
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

}  // namespace

Tmov_pdv_fechamento_acres_desc::Tmov_pdv_fechamento_acres_desc(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("Tmov_pdv_fechamento_acres_desc"));
    Aplica_Padrao_Modal(this, false);
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(kLargura, kAltura);

    // The subtotal edit is read-only and hidden but still has a Campo entry, so mostraValores
    // writes into it; what the cashier sees is lblSubtotal.
    edtSubTotal = Caixa(this, "edtSubTotal");
    edtSubTotal->setReadOnly(true);
    edtSubTotal->hide();
    lblSubtotal = new QLabel(this);
    lblSubtotal->setObjectName(QStringLiteral("lblSubtotal"));
    lblSubtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtAc = Caixa(this, "edtAc");
    edtVlrAc = Caixa(this, "edtVlrAc");
    edtDes = Caixa(this, "edtDes");
    edtVlrDes = Caixa(this, "edtVlrDes");
    edtTotal = Caixa(this, "edtTotal");
    edtTotal->setReadOnly(true);
    // Subtotal and total are drawn in bold.
    for (QWidget* w : {static_cast<QWidget*>(lblSubtotal), static_cast<QWidget*>(edtTotal)}) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }

    // Each row pair puts a caption above its edit: percentages in column 0, amounts in column 1.
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(16, 12, 16, 12);
    grade->addWidget(Titulo(this, QStringLiteral("Subtotal")), 0, 0);
    grade->addWidget(lblSubtotal, 0, 1);
    grade->addWidget(Titulo(this, QStringLiteral("Acréscimo %")), 1, 0);
    grade->addWidget(Titulo(this, QStringLiteral("Acréscimo R$")), 1, 1);
    grade->addWidget(edtAc, 2, 0);
    grade->addWidget(edtVlrAc, 2, 1);
    grade->addWidget(Titulo(this, QStringLiteral("Desconto %")), 3, 0);
    grade->addWidget(Titulo(this, QStringLiteral("Desconto R$")), 3, 1);
    grade->addWidget(edtDes, 4, 0);
    grade->addWidget(edtVlrDes, 4, 1);
    grade->addWidget(Titulo(this, QStringLiteral("Total")), 5, 0);
    grade->addWidget(edtTotal, 5, 1);

    // Tab and Enter go surcharge %, surcharge amount, discount %, discount amount, then the total,
    // whose leaving can accept the dialog.
    setTabOrder(edtAc, edtVlrAc);
    setTabOrder(edtVlrAc, edtDes);
    setTabOrder(edtDes, edtVlrDes);
    setTabOrder(edtVlrDes, edtTotal);

    using AD = AcrescimoDesconto;
    // Member pointers let one loop read and write any field of the value: valores_.*c.valor is the
    // number shown, and c.saida is called on valores_ after typing. The subtotal and the total are
    // read-only and have no rule.
    campos_ = {
        {edtSubTotal, &AD::subtotal, MASCARA_VALOR, MASCARA_VALOR, nullptr},
        {edtAc, &AD::acrescimoPercentual, MASCARA_PERCENTUAL, "0.##", &AD::saidaAcrescimoPercentual},
        {edtVlrAc, &AD::acrescimoValor, MASCARA_VALOR, "0.00", &AD::saidaAcrescimoValor},
        {edtDes, &AD::descontoPercentual, MASCARA_PERCENTUAL, "0.##", &AD::saidaDescontoPercentual},
        {edtVlrDes, &AD::descontoValor, MASCARA_VALOR, "0.00", &AD::saidaDescontoValor},
        {edtTotal, &AD::total, MASCARA_VALOR, MASCARA_VALOR, nullptr},
    };
    // The dialog sees keys and focus changes before its fields.
    for (const Campo& c : campos_)
        c.edit->installEventFilter(this);
    // Until defineValores replaces them, the default-constructed values are shown.
    mostraValores();
}

void Tmov_pdv_fechamento_acres_desc::defineValores(const AcrescimoDesconto& valores)
{
    // The whole value is replaced and every field redrawn; the caller's copy changes only when
    // Edita_Acrescimo_Desconto copies valores() back.
    valores_ = valores;
    mostraValores();
}

void Tmov_pdv_fechamento_acres_desc::mostraValores()
{
    for (const Campo& c : campos_) {
        // A field being typed in keeps the edit mask, so a redraw does not reformat it under the
        // cursor; read-only fields always take the display mask. setText also clears the edit's
        // modified flag, which saiu depends on.
        const bool digitando = c.edit->hasFocus() && !c.edit->isReadOnly();
        c.edit->setText(Formata_Numero(QLatin1String(digitando ? c.mascaraEdicao : c.mascara), valores_.*c.valor));
    }
    // The label always uses "#0.00", whatever the masks of the subtotal's Campo entry are.
    lblSubtotal->setText(Formata_Numero(QStringLiteral("#0.00"), valores_.subtotal));
}

const Tmov_pdv_fechamento_acres_desc::Campo* Tmov_pdv_fechamento_acres_desc::campoDe(const QObject* objeto) const
{
    // Any object that is not one of the six edits, such as lblSubtotal, gives nullptr.
    for (const Campo& c : campos_)
        if (c.edit == objeto)
            return &c;
    return nullptr;
}

void Tmov_pdv_fechamento_acres_desc::entrou(const Campo& campo)
{
    // The subtotal and the total keep their display text when entered.
    if (campo.edit->isReadOnly())
        return;
    // The value is rewritten in the edit mask and selected, so the first digit typed replaces it
    // instead of being appended.
    campo.edit->setText(Formata_Numero(QLatin1String(campo.mascaraEdicao), valores_.*campo.valor));
    campo.edit->selectAll();
}

void Tmov_pdv_fechamento_acres_desc::saiu(const Campo& campo)
{
    // Leaving the total is the confirmation. Enter on the total calls focusNextChild, which moves
    // the focus out and arrives here: a total above 0 accepts, while at 0 or below the focus
    // simply moves on.
    if (campo.edit == edtTotal) {
        if (valores_.total > 0)
            accept();
        return;
    }
    // Of the fields without a rule, only the subtotal gets here, because the total was handled
    // above.
    if (!campo.saida)
        return;
    // A field passed through without typing changes nothing: recomputing
    // 10,00 from its 3,33 % would give 9,99.
    if (!campo.edit->isModified()) {
        // The redraw takes the field back to its display mask.
        mostraValores();
        return;
    }
    // The parsed number goes into the member this field edits, and then the field's rule runs on
    // the whole value. For example, typing 10 in Desconto % sets descontoPercentual to 10 before
    // saidaDescontoPercentual runs, and the redraw shows whatever the rule changed in the other
    // fields.
    valores_.*campo.valor = Valor_Do_Texto(campo.edit->text());
    (valores_.*campo.saida)();
    mostraValores();
}

bool Tmov_pdv_fechamento_acres_desc::tecla(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returning true keeps Enter away from the edit and from QDialog's default-button
        // handling.
        focusNextChild();
        return true;
    case Qt::Key_F10:
    case Qt::Key_Escape:
        // KeypadModifier is masked out so keypad keys count alike. The key stays unhandled only
        // when Ctrl is the sole modifier: Ctrl+Esc passes through, while Shift+Esc or
        // Ctrl+Shift+Esc gives up.
        if ((evento->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
            return false;
        reject();
        return true;
    default:
        return false;
    }
}

bool Tmov_pdv_fechamento_acres_desc::eventFilter(QObject* objeto, QEvent* evento)
{
    // Events of objects that are not edits of campos_ go straight to the base filter.
    const Campo* campo = campoDe(objeto);
    if (!campo)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress:
        // The result of tecla decides whether the key still reaches the edit.
        return tecla(static_cast<QKeyEvent*>(evento));
    case QEvent::FocusIn:
        if (Saida_Do_Campo(static_cast<QFocusEvent*>(evento)->reason()))
            entrou(*campo);
        break;
    case QEvent::FocusOut:
        // Focus lost while the dialog is closing is ignored; done() sets the flag.
        if (!fechando_ && Saida_Do_Campo(static_cast<QFocusEvent*>(evento)->reason()))
            saiu(*campo);
        break;
    default:
        break;
    }
    // Focus events are never swallowed, so the edit still receives them after entrou or saiu.
    return QDialog::eventFilter(objeto, evento);
}

void Tmov_pdv_fechamento_acres_desc::keyPressEvent(QKeyEvent* evento)
{
    // Keys that reach the dialog itself, not through an edit, get the same Enter, Esc and F10
    // handling.
    if (!tecla(evento))
        QDialog::keyPressEvent(evento);
}

void Tmov_pdv_fechamento_acres_desc::primeiraAtivacao()
{
    // When ger_uteis is null, a default EstiloUteis is used.
    const EstiloUteis estilo = ger_uteis ? ger_uteis->estilo() : EstiloUteis{};
    for (QWidget* w : {static_cast<QWidget*>(lblSubtotal), static_cast<QWidget*>(edtAc),
                       static_cast<QWidget*>(edtVlrAc), static_cast<QWidget*>(edtDes),
                       static_cast<QWidget*>(edtVlrDes), static_cast<QWidget*>(edtTotal),
                       static_cast<QWidget*>(edtSubTotal)}) {
        // The style is applied first, so the font size and the white background set after it are
        // the ones that remain.
        Aplica_Estilo_Controle(w, estilo);
        QFont f = w->font();
        f.setPointSize(kTamanhoFonte);
        w->setFont(f);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::Base, Qt::white);
        w->setPalette(p);
    }
    // The subtotal edit was styled with the others and stays hidden.
    edtSubTotal->hide();
    // Centred on the screen, not on the payment screen.
    if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void Tmov_pdv_fechamento_acres_desc::showEvent(QShowEvent* evento)
{
    // A new showing makes focus changes count as leaving fields again after the last done().
    fechando_ = false;
    // Styling and centring happen on the first showing only, because the dialog can be shown more
    // than once.
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        primeiraAtivacao();
    }
    mostraValores();
    QDialog::showEvent(evento);
    // Every showing starts in Acréscimo %.
    edtAc->setFocus(Qt::OtherFocusReason);
    entrou(*campoDe(edtAc));  // ready to type over, whenever the window takes the focus
}

void Tmov_pdv_fechamento_acres_desc::done(int resultado)
{
    // Closing moves the focus away, and that is not the cashier leaving a field.
    fechando_ = true;
    QDialog::done(resultado);
}

bool Edita_Acrescimo_Desconto(AcrescimoDesconto& valores, QWidget* pai)
{
    // The dialog lives on the stack for one edit, and exec() blocks until it is accepted or
    // rejected.
    Tmov_pdv_fechamento_acres_desc dialogo(pai);
    dialogo.defineValores(valores);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // Only an accepted dialog writes back; on reject the caller's value is left as it was.
    valores = dialogo.valores();
    return true;
}
