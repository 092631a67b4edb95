/*
 * Turns an EstiloUteis into the look of single controls. Plain controls get the style's font over
 * their own and palette colours. Edit boxes also get a style sheet for their type. A read-only
 * edit is replaced by a label, and panels and modal windows get flat or fixed frames. Any colour
 * left invalid falls back through Cor_Fundo_Estilo, and each function skips a null control.
 */
#include "util/estilo_controles.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace {

void Aplica_Fonte(QWidget* controle, const EstiloUteis& estilo)
{
    // Starting from the control's own font keeps its weight and slant; only the family and point
    // size change.
    QFont f = controle->font();
    f.setFamily(estilo.fonte);
    f.setPointSize(estilo.tamanhoFonte);
    controle->setFont(f);
}

QString Rgb(const QColor& c) { return c.name(QColor::HexRgb); }

}  // namespace

QColor Cor_Fundo_Estilo(const EstiloUteis& estilo)
{
    return estilo.corFundo.isValid() ? estilo.corFundo : QGuiApplication::palette().color(QPalette::Button);
}

void Aplica_Estilo_Controle(QWidget* controle, const EstiloUteis& estilo)
{
    if (!controle)
        return;
    Aplica_Fonte(controle, estilo);
    QPalette p = controle->palette();
    const QColor fundo = Cor_Fundo_Estilo(estilo);
    // Window, Base and Button all take the background, so plain widgets, item views and buttons
    // paint one colour; the three text roles take the font colour.
    for (QPalette::ColorRole papel : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(papel, fundo);
    for (QPalette::ColorRole papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(papel, estilo.corFonte);
    controle->setPalette(p);
    controle->setAutoFillBackground(true);
}

void Aplica_Estilo_Edicao(QWidget* controle, const EstiloUteis& estilo)
{
    if (!controle)
        return;
    Aplica_Estilo_Controle(controle, estilo);
    // The selector names the control's own class family so the rule reaches the widget itself; a
    // date edit, being a spin box, matches QAbstractSpinBox.
    const char* tipo = qobject_cast<QComboBox*>(controle)          ? "QComboBox"
                       : qobject_cast<QAbstractSpinBox*>(controle) ? "QAbstractSpinBox"
                                                                   : "QLineEdit";
    const QColor edicao = estilo.corEdicao.isValid() ? estilo.corEdicao : Cor_Fundo_Estilo(estilo);
    // The border is the background through darker(160); on focus the background becomes corEdicao,
    // or stays the background when corEdicao is invalid.
    controle->setStyleSheet(QStringLiteral("%1 { background-color: %2; color: %3; border: 1px solid %4; }"
                                           " %1:focus { background-color: %5; }")
                                .arg(QLatin1String(tipo), Rgb(Cor_Fundo_Estilo(estilo)), Rgb(estilo.corFonte),
                                     Rgb(Cor_Fundo_Estilo(estilo).darker(160)), Rgb(edicao)));
}

QLabel* Aplica_Estilo_Edit_Dados(QLineEdit* edit, const EstiloUteis& estilo)
{
    if (!edit)
        return nullptr;
    if (!edit->isReadOnly()) {
        Aplica_Estilo_Edicao(edit, estilo);
        return nullptr;
    }
    // The label is a sibling in the edit's parent, so that parent owns it, placed at the edit's
    // position.
    auto* texto = new QLabel(edit->text(), edit->parentWidget());
    texto->setObjectName(edit->objectName() + QStringLiteral("_texto"));
    texto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Aplica_Estilo_Controle(texto, estilo);
    texto->setAutoFillBackground(false);
    texto->move(edit->pos());
    texto->adjustSize();
    QObject::connect(edit, &QLineEdit::textChanged, texto, [texto](const QString& t) {
        texto->setText(t);
        texto->adjustSize();
    });
    // Visibility is read before the edit is hidden: an edit that was already hidden stays hidden
    // as a label.
    texto->setVisible(!edit->isHidden());
    edit->hide();
    return texto;
}

void Aplica_Estilo_Data(QDateEdit* edit, const EstiloUteis& estilo)
{
    if (!edit)
        return;
    Aplica_Estilo_Edicao(edit, estilo);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

void Remove_Borda(QFrame* painel)
{
    if (!painel)
        return;
    painel->setFrameShape(QFrame::NoFrame);
    painel->setFrameShadow(QFrame::Plain);
    painel->setLineWidth(0);
    painel->setMidLineWidth(0);
}

void Aplica_Padrao_Modal(QWidget* janela, bool completo)
{
    if (!janela)
        return;
    janela->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    janela->setWindowTitle(QString());
    if (!completo)
        return;
    QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->geometry();
    // On a 1920x1080 screen at the origin this gives x 5, y 70, 1910 wide and 940 high.
    janela->setGeometry(area.left() + 5, area.top() + 70, area.width() - 10, area.height() - 140);
}
