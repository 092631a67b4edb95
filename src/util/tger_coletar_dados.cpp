/*
 * Builds the modal data-entry dialog from two hidden panels: a value with a text, and two
 * integers. Each time it goes from hidden to shown, setVisible calls ativa, which restyles,
 * refills the defaults and shows only the panel the caller's modo asks for. Confirma checks that
 * every number box still visible holds a number before accepting. The getters then parse the
 * boxes, giving 0 for a box without a number.
 */
#include "util/tger_coletar_dados.h"

#include "util/moldura_modal.h"

#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/erros.h"
#include "base/numeros.h"
#include "util/estilo_controles.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <optional>

namespace {

// Creates a child widget of the given type and names it.
template <typename T>
T* Filho(QWidget* pai, const char* nome)
{
    auto* w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

QLineEdit* Caixa_Numero(QWidget* pai, const char* nome, const QString& padrao)
{
    auto* e = Filho<QLineEdit>(pai, nome);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The value pattern accepts e.g. "-12,5" or "3." while typing. The integer pattern allows at
    // most 18 digits, and 999999999999999999 fits in a qint64.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
    return e;
}

// The number in a box; nullopt when it holds none.
std::optional<double> Valor_Da_Caixa(const QLineEdit* caixa)
{
    try {
        // A conversion error becomes nullopt, so callers can tell "no number" from zero.
        return Texto_Para_Valor(caixa->text());
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

std::optional<qint64> Inteiro_Da_Caixa(const QLineEdit* caixa)
{
    bool ok = false;
    // Surrounding spaces are ignored. An empty box or a lone "-" does not convert and gives
    // nullopt.
    const qint64 n = caixa->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

Tger_coletar_dados::Tger_coletar_dados(const EstiloUteis& estilo, QWidget* parent)
    : QDialog(parent), estilo_(estilo)
{
    setObjectName(QStringLiteral("ger_coletar_dados"));
    Aplica_Padrao_Modal(this, false);

    // The frame supplies the content area and the confirm and cancel buttons.
    const MolduraModal moldura = Monta_Moldura_Modal(this);
    QWidget* area = moldura.area;
    auto* paineis = new QVBoxLayout(area);

    pnlVlrText = Filho<QFrame>(area, "pnlVlrText");
    lblVlr1 = Filho<QLabel>(pnlVlrText, "lblVlr1");
    edtVlr1 = Caixa_Numero(pnlVlrText, "edtVlr1", QStringLiteral("-?[0-9]*[,.]?[0-9]*"));
    lblString1 = Filho<QLabel>(pnlVlrText, "lblString1");
    edtString1 = Filho<QLineEdit>(pnlVlrText, "edtString1");
    auto* g1 = new QGridLayout(pnlVlrText);
    g1->addWidget(lblVlr1, 0, 0);
    g1->addWidget(edtVlr1, 0, 1);
    g1->addWidget(lblString1, 1, 0);
    g1->addWidget(edtString1, 1, 1);
    g1->setColumnStretch(1, 1);

    pnlIntInt = Filho<QFrame>(area, "pnlIntInt");
    lblint1 = Filho<QLabel>(pnlIntInt, "lblint1");
    edtInt1 = Caixa_Numero(pnlIntInt, "edtInt1", QStringLiteral("-?[0-9]{0,18}"));
    lblint2 = Filho<QLabel>(pnlIntInt, "lblint2");
    edtInt2 = Caixa_Numero(pnlIntInt, "edtInt2", QStringLiteral("-?[0-9]{0,18}"));
    auto* g2 = new QGridLayout(pnlIntInt);
    g2->addWidget(lblint1, 0, 0);
    g2->addWidget(edtInt1, 0, 1);
    g2->addWidget(lblint2, 1, 0);
    g2->addWidget(edtInt2, 1, 1);
    g2->setColumnStretch(1, 1);

    paineis->addWidget(pnlVlrText);
    paineis->addWidget(pnlIntInt);
    // Both panels start hidden. ativa shows at most one of them.
    pnlVlrText->setVisible(false);
    pnlIntInt->setVisible(false);

    btnConfirma = moldura.btnConfirma;
    btnCancela = moldura.btnCancela;
    connect(btnConfirma, &QPushButton::clicked, this, &Tger_coletar_dados::confirma);
}

void Tger_coletar_dados::setVisible(bool visivel)
{
    // ativa runs only when the dialog goes from hidden to shown, so repeated calls while visible
    // do not wipe what was typed.
    if (visivel && !isVisible())
        ativa();
    QDialog::setVisible(visivel);
}

void Tger_coletar_dados::ativa()
{
    setWindowTitle(titulo);
    for (QFrame* p : {pnlVlrText, pnlIntInt}) {
        Remove_Borda(p);
        Aplica_Estilo_Controle(p, estilo_);
    }
    for (QLabel* l : {lblVlr1, lblString1, lblint1, lblint2})
        Aplica_Estilo_Controle(l, estilo_);
    for (QLineEdit* e : {edtVlr1, edtString1, edtInt1, edtInt2})
        Aplica_Estilo_Edicao(e, estilo_);

    // Every showing clears the text and puts the number boxes back to zero.
    edtString1->clear();
    edtVlr1->setText(Formata_Numero(QStringLiteral("#0.00"), 0));
    edtInt1->setText(QStringLiteral("0"));
    edtInt2->setText(QStringLiteral("0"));
    pnlVlrText->setVisible(false);
    pnlIntInt->setVisible(false);

    // Compared in lower case, so "PNL_VALOR" works as well. An unknown mode leaves both panels
    // hidden.
    const QString m = modo.toLower();
    const bool comValor = m == QLatin1String("pnl_vlr_text") || m == QLatin1String("pnl_valor");
    const bool comTexto = m == QLatin1String("pnl_vlr_text") || m == QLatin1String("pnl_text");
    if (comValor || comTexto) {
        lblVlr1->setVisible(comValor);
        edtVlr1->setVisible(comValor);
        lblString1->setVisible(comTexto);
        edtString1->setVisible(comTexto);
        pnlVlrText->setVisible(true);
        // Focus goes to the value box when it is shown, else to the text box. Selecting all lets
        // the first keystroke replace the default.
        QLineEdit* foco = comValor ? edtVlr1 : edtString1;
        foco->setFocus(Qt::OtherFocusReason);
        foco->selectAll();
    } else if (m == QLatin1String("pnl_int_int")) {
        pnlIntInt->setVisible(true);
        edtInt1->setFocus(Qt::OtherFocusReason);
        edtInt1->selectAll();
    }
}

void Tger_coletar_dados::confirma()
{
    // A number box shown must hold a number: the caller reads it after OK.
    const auto mostrada = [this](const QWidget* w) { return w->isVisibleTo(this); };
    QLineEdit* invalida = nullptr;
    // Only the first bad box is reported, in the order value, first integer, second integer.
    if (mostrada(edtVlr1) && !Valor_Da_Caixa(edtVlr1))
        invalida = edtVlr1;
    else if (mostrada(edtInt1) && !Inteiro_Da_Caixa(edtInt1))
        invalida = edtInt1;
    else if (mostrada(edtInt2) && !Inteiro_Da_Caixa(edtInt2))
        invalida = edtInt2;
    if (invalida) {
        Dialogos().Mensagem(QStringLiteral("'%1' não é um valor numérico válido").arg(invalida->text()));
        invalida->setFocus(Qt::OtherFocusReason);
        invalida->selectAll();
        return;
    }
    accept();
}

// A box without a number, e.g. one hidden and never checked, reads as 0.
double Tger_coletar_dados::valor1() const { return Valor_Da_Caixa(edtVlr1).value_or(0); }

QString Tger_coletar_dados::texto1() const { return edtString1->text(); }

qint64 Tger_coletar_dados::inteiro1() const { return Inteiro_Da_Caixa(edtInt1).value_or(0); }

qint64 Tger_coletar_dados::inteiro2() const { return Inteiro_Da_Caixa(edtInt2).value_or(0); }

void Tger_coletar_dados::keyPressEvent(QKeyEvent* evento)
{
    // Enter presses a focused push button; anywhere else it moves focus to the next control. It
    // never reaches QDialog's default-button handling.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        evento->accept();
        if (auto* botao = qobject_cast<QPushButton*>(focusWidget()))
            botao->click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}
