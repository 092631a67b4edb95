/*
 * Builds the standard frame of a modal dialog: a header picture, a fixed-width content area and a
 * button bar drawn over a picture strip, stacked with no margins or spacing. Monta_Moldura_Modal
 * creates all widgets as children of the dialog, wires Cancela to reject and returns the pointers
 * in MolduraModal, so the caller fills the area and connects Confirma itself.
 */
#include "util/moldura_modal.h"

#include "base/caminhos.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kLarguraArea = 380;
constexpr int kAlturaBarra = 41;

QLabel* Figura(QWidget* pai, const QString& nome, const QString& arquivo)
{
    auto* img = new QLabel(pai);
    img->setObjectName(nome);
    // A picture that fails to load leaves the label empty.
    const QPixmap pixmap(Caminho_Local(arquivo));
    if (!pixmap.isNull())
        img->setPixmap(pixmap);
    return img;
}

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Neither button becomes the default, so Enter pressed in the area's fields presses neither
    // Confirma nor Cancela.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

MolduraModal Monta_Moldura_Modal(QDialog* dialogo)
{
    MolduraModal m;
    m.imgCabecalho = Figura(dialogo, QStringLiteral("imgCabecalho"), QStringLiteral("Imagens\\sobre.bmp"));
    m.imgCabecalho->setVisible(!m.imgCabecalho->pixmap().isNull());  // a missing picture leaves no empty place
    m.imgBarra = Figura(dialogo, QStringLiteral("imgBarra"), QStringLiteral("Imagens\\degradesobre.bmp"));
    m.imgBarra->setScaledContents(true);
    m.imgBarra->setFixedHeight(kAlturaBarra);  // it holds the buttons, with or without its picture

    m.area = new QWidget(dialogo);
    m.area->setObjectName(QStringLiteral("pnlArea"));
    m.area->setFixedWidth(kLarguraArea);

    // The buttons are children of the strip and laid out over its picture, centred by the two
    // stretches.
    m.btnConfirma = Botao(m.imgBarra, "btnConfirma", QStringLiteral("Confirma"));
    m.btnCancela = Botao(m.imgBarra, "btnCancela", QStringLiteral("Cancela"));
    auto* barra = new QHBoxLayout(m.imgBarra);
    barra->addStretch();
    barra->addWidget(m.btnConfirma);
    barra->addWidget(m.btnCancela);
    barra->addStretch();
    QObject::connect(m.btnCancela, &QPushButton::clicked, dialogo, &QDialog::reject);

    auto* principal = new QVBoxLayout(dialogo);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    // The dialog takes the layout's size and cannot be resized.
    principal->setSizeConstraint(QLayout::SetFixedSize);
    principal->addWidget(m.imgCabecalho);
    principal->addWidget(m.area);
    principal->addWidget(m.imgBarra);
    return m;
}
