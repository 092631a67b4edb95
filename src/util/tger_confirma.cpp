/*
 * Builds one fixed-size dialog that serves either as a message box or as a wait box, laying out
 * every child by hand with no layout manager. The constructor creates all children, leaves the
 * buttons, the wait label and the busy bar hidden, and sizes the dialog for the header picture,
 * the message area and the bar. The caller then runs Monta_Mensagem or Monta_Aguarde. The first
 * show runs primeiraAtivacao, which finishes the size and sets the focus. posiciona places the
 * children from the current size on every resize. modoAguarde_ is shared by the sizing and the
 * keyboard handling, so the Monta_ call belongs before the first show, because the wait sizing and
 * the initial focus happen only then.
 */
#include "util/tger_confirma.h"

#include "base/caminhos.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {

// Starting width; Monta_Mensagem widens the dialog when the message's longest wrapped line needs
// more room.
constexpr int kLarguraInicial = 350;
constexpr int kAlturaMensagem = 90;   // message area at creation
constexpr int kMargem = 10;
constexpr int kAlturaBarra = 41;      // tool bar with the buttons
constexpr int kLarguraBotao = 80;
constexpr int kAlturaBotao = 25;
constexpr int kAlturaAnimacao = 18;
constexpr int kLarguraCabecalho = 420;  // the header picture is stretched only past this

// The box shows line breaks whatever the caller used (the program writes CR LF).
QString comQuebrasDeLinha(QString texto)
{
    // CR LF is replaced before lone CR; in the other order, "a\r\nb" would become "a\n\nb" and
    // show an extra empty line instead of "a\nb".
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

// The picture is loaded through Caminho_Local; if it fails, the label is hidden, and callers test
// isHidden so that a missing header counts as zero height.
QLabel* figura(QWidget* pai, const QString& nome, const QString& arquivo)
{
    auto* img = new QLabel(pai);
    img->setObjectName(nome);
    const QPixmap pixmap(Caminho_Local(arquivo));
    if (pixmap.isNull())
        img->hide();  // a missing picture leaves its place empty
    else
        img->setPixmap(pixmap);
    return img;
}

// Buttons start hidden, and only Monta_Mensagem shows the requested ones, so a dialog that was
// never set up shows no button.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->hide();
    return b;
}

}  // namespace

Tger_Confirma::Tger_Confirma(const EstiloDialogos& estilo, QWidget* parent)
    : QDialog(parent), estilo_(estilo)
{
    setObjectName(QStringLiteral("ger_Confirma"));

    imgCabecalho_ = figura(this, QStringLiteral("imgCabecalho"), QStringLiteral("Imagens\\sobre.bmp"));
    imgBarra_ = figura(this, QStringLiteral("imgBarra"), QStringLiteral("Imagens\\degradesobre.bmp"));
    // posiciona stretches the bar picture to the dialog's full width and the bar's height.
    imgBarra_->setScaledContents(true);

    memMensagem_ = new QTextEdit(this);
    memMensagem_->setObjectName(QStringLiteral("memMensagem"));
    memMensagem_->setReadOnly(true);
    memMensagem_->setFocusPolicy(Qt::ClickFocus);  // the keyboard stays with the buttons
    memMensagem_->setFont(fonteModulo());
    memMensagem_->setFrameShape(QFrame::NoFrame);
    QPalette pm = memMensagem_->palette();
    pm.setColor(QPalette::Base, corFundo());
    pm.setColor(QPalette::Text, estilo_.corFonte);
    memMensagem_->setPalette(pm);

    btnConfirma1_ = botao(this, "btnConfirma1", QStringLiteral("Confirma"));
    btnCancela2_ = botao(this, "btnCancela2", QStringLiteral("Cancela"));
    btnFechar3_ = botao(this, "btnFechar3", QStringLiteral("Fechar"));
    btnFecharSpeed_ = botao(this, "btnFecharSpeed", QStringLiteral("Fechar"));
    // A speed button: flat and never focused, so Enter does not press it.
    btnFecharSpeed_->setFlat(true);
    btnFecharSpeed_->setFocusPolicy(Qt::NoFocus);
    btnFecharSpeed_->setAutoDefault(false);
    // Only Confirma accepts and the three others reject, so the result of exec() tells Confirma
    // apart from every other button, not one close button from another.
    connect(btnConfirma1_, &QPushButton::clicked, this, &QDialog::accept);
    for (QPushButton* b : {btnCancela2_, btnFechar3_, btnFecharSpeed_})
        connect(b, &QPushButton::clicked, this, &QDialog::reject);

    lblAguarde_ = new QLabel(QStringLiteral("Aguarde..."), this);
    lblAguarde_->setObjectName(QStringLiteral("lblAguarde"));
    lblAguarde_->setAlignment(Qt::AlignCenter);
    QPalette pl = lblAguarde_->palette();
    pl.setColor(QPalette::WindowText, estilo_.corFonte);
    lblAguarde_->setPalette(pl);
    lblAguarde_->hide();

    aniAguarde_ = new QProgressBar(this);
    aniAguarde_->setObjectName(QStringLiteral("aniAguarde"));
    aniAguarde_->setRange(0, 0);  // busy: runs by itself while shown
    aniAguarde_->setTextVisible(false);
    aniAguarde_->hide();

    // With a 60-pixel header, the size is 350 by 60+10+90+10+41 = 211; without a header it is 350
    // by 151. setFixedSize triggers a resize, so posiciona lays the children out right away.
    const int cabecalho = imgCabecalho_->isHidden() ? 0 : imgCabecalho_->pixmap().height();
    setFixedSize(kLarguraInicial, cabecalho + kMargem + kAlturaMensagem + kMargem + kAlturaBarra);
}

QFont Tger_Confirma::fonteModulo() const
{
    QFont f(estilo_.fonte);
    // A font size of zero or less falls back to 9 points.
    f.setPointSize(estilo_.tamanhoFonte > 0 ? estilo_.tamanhoFonte : 9);
    return f;
}

QColor Tger_Confirma::corFundo() const
{
    // The default EstiloDialogos colour is invalid, which selects the application's button colour.
    return estilo_.corFundo.isValid() ? estilo_.corFundo : QApplication::palette().color(QPalette::Button);
}

QRect Tger_Confirma::areaTela() const
{
    // screen() can be null before the dialog is shown, so the primary screen is used instead, and
    // a fixed 1024x768 rectangle is used if there is no screen at all.
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
}

void Tger_Confirma::Monta_Mensagem(const QString& mensagem, const QString& titulo, int botoes)
{
    modoAguarde_ = false;
    const QString texto = comQuebrasDeLinha(mensagem);
    // The two leading empty lines push the message down; alturaTexto below adds their height so
    // the measurement matches what is shown.
    memMensagem_->setPlainText(QStringLiteral("\n\n") + texto);
    QTextCursor cursor(memMensagem_->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centrado;
    centrado.setAlignment(Qt::AlignHCenter);
    // Selecting the whole document centres every block, the blank ones included.
    cursor.mergeBlockFormat(centrado);

    // Grow the dialog so the message shows whole; past the screen's width the
    // text wraps, past its height the memo scrolls.
    const int folga = 2 * (memMensagem_->frameWidth() + qRound(memMensagem_->document()->documentMargin()));
    const int usavelL = width() - 2 * kMargem - folga;
    const int usavelA = kAlturaMensagem - folga;
    const QRect tela = areaTela();
    // This is the widest text allowed: the screen width minus the dialog's non-text width minus
    // 30, but never less than the current room. For example, with 1920 wide, 350 dialog and
    // usavelL 322: 1920-28-30 = 1862.
    const int larguraMax = std::max(usavelL, tela.width() - (width() - usavelL) - 30);
    const QFontMetrics fm(fonteModulo());
    // A height of 1 << 20 leaves wrapping limited only by width; the returned width is that of the
    // widest wrapped line.
    const QRect rotulo = fm.boundingRect(QRect(0, 0, larguraMax, 1 << 20), Qt::TextWordWrap | Qt::AlignHCenter, texto);
    const int alturaTexto = rotulo.height() + 2 * fm.lineSpacing();  // the two empty lines above it

    int w = width();
    int h = height();
    // The dialog grows by the shortfall plus 30. For example, a 500-pixel text against usavelL 322
    // gives w = 350+178+30 = 558.
    if (usavelL < rotulo.width())
        w += rotulo.width() - usavelL + 30;
    if (usavelA < alturaTexto)
        h += alturaTexto - usavelA + 30;
    // The size is capped at the screen's available area; past that, the text wraps and the memo
    // scrolls.
    setFixedSize(std::min(w, tela.width()), std::min(h, tela.height()));

    // botoes is read as decimal digits in any order: 12 shows Confirma and Cancela, 34 shows
    // Fechar and the flat Fechar, and a repeated digit adds nothing.
    const QString digitos = QString::number(botoes);
    btnConfirma1_->setVisible(digitos.contains(QLatin1Char('1')));
    btnCancela2_->setVisible(digitos.contains(QLatin1Char('2')));
    btnFechar3_->setVisible(digitos.contains(QLatin1Char('3')));
    btnFecharSpeed_->setVisible(digitos.contains(QLatin1Char('4')));

    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Mensagem") : titulo);
}

void Tger_Confirma::Monta_Aguarde(const QString& texto)
{
    // primeiraAtivacao reads this flag to add the wait height, and keyPressEvent reads it to
    // ignore Esc, F10 and Enter.
    modoAguarde_ = true;
    setWindowTitle(QString());
    memMensagem_->hide();
    // Empty text gives only "Aguarde..."; otherwise the text follows on a second line, with its
    // line breaks normalised.
    lblAguarde_->setText(texto.isEmpty() ? QStringLiteral("Aguarde...")
                                         : QStringLiteral("Aguarde...\n") + comQuebrasDeLinha(texto));
    lblAguarde_->show();
    aniAguarde_->show();
}

void Tger_Confirma::setVisible(bool visivel)
{
    // Sized before QDialog places it, so it opens centred at its final size.
    if (visivel && !ativado_) {
        ativado_ = true;
        primeiraAtivacao();
    }
    QDialog::setVisible(visivel);
}

void Tger_Confirma::primeiraAtivacao()
{
    // The wait label is three points larger than the module font, for example 12 points for 9.
    QFont f = fonteModulo();
    f.setPointSize(f.pointSize() + 3);
    lblAguarde_->setFont(f);

    const QRect tela = areaTela();
    const QFontMetrics fm(f);
    const QRect rotulo = fm.boundingRect(QRect(0, 0, tela.width() - 2 * kMargem, 1 << 20),
                                         Qt::TextWordWrap | Qt::AlignHCenter, lblAguarde_->text());
    lblAguarde_->setWordWrap(true);
    int w = width();
    int h = height();
    // For example, a label 400 pixels wide gives 420 > 350, so w becomes 420, capped at the screen
    // width.
    if (rotulo.width() + 2 * kMargem > w)
        w = std::min(rotulo.width() + 2 * kMargem, tela.width());
    // Only the wait mode adds height here; a message box keeps the height Monta_Mensagem gave it.
    if (modoAguarde_) {
        const int cabecalho = imgCabecalho_->isHidden() ? 0 : imgCabecalho_->height();
        const int precisa = cabecalho + 2 * kMargem + rotulo.height() + kMargem + kAlturaAnimacao + kAlturaBarra;
        h = std::min(std::max(h, precisa + 2 * kMargem), tela.height());
    }
    // setFixedSize sends no resize when the size is unchanged, so posiciona is called directly to
    // place the label with its new font and wrapping.
    setFixedSize(w, h);
    posiciona();

    // The first visible button, in the order Confirma, Cancela, Fechar, takes the focus, and Enter
    // then presses it; the flat button is left out because it cannot take the focus.
    for (QPushButton* b : {btnConfirma1_, btnCancela2_, btnFechar3_})
        if (!b->isHidden()) {
            b->setFocus();
            break;
        }
}

void Tger_Confirma::resizeEvent(QResizeEvent* evento)
{
    // Every resize places the children again, because no layout manager does it.
    QDialog::resizeEvent(evento);
    posiciona();
}

void Tger_Confirma::posiciona()
{
    const int w = width();
    const int h = height();

    int cabecalho = 0;
    if (!imgCabecalho_->isHidden()) {
        // The header keeps its natural size up to 420 pixels of dialog width and is stretched to
        // the full width beyond that.
        const QSize figura = imgCabecalho_->pixmap().size();
        cabecalho = figura.height();
        const bool estica = w > kLarguraCabecalho;
        imgCabecalho_->setScaledContents(estica);
        imgCabecalho_->setGeometry(0, 0, estica ? w : figura.width(), cabecalho);
    }

    const int topoBarra = h - kAlturaBarra;
    imgBarra_->setGeometry(0, topoBarra, w, kAlturaBarra);

    // The memo and the wait label share this area between the header and the bar. For example, at
    // 350x211 with a 60-pixel header it is (10, 70, 330, 90).
    const QRect area(kMargem, cabecalho + kMargem, w - 2 * kMargem, topoBarra - cabecalho - 2 * kMargem);
    memMensagem_->setGeometry(area);

    // Buttons are centred in the bar: (41-25)/2 = 8 pixels below its top.
    const int topoBotao = topoBarra + (kAlturaBarra - kAlturaBotao) / 2;
    // Confirma spans w/2-100 to w/2-20 and Cancela spans w/2+20 to w/2+100, symmetric about the
    // centre; Fechar is centred at w/2-40 to w/2+40.
    btnConfirma1_->setGeometry(w / 2 - 100, topoBotao, kLarguraBotao, kAlturaBotao);
    btnCancela2_->setGeometry(w / 2 + 20, topoBotao, kLarguraBotao, kAlturaBotao);
    btnFechar3_->setGeometry(w / 2 - 40, topoBotao, kLarguraBotao, kAlturaBotao);
    // The flat "Fechar" takes the middle, or sits beside the other "Fechar".
    const int xSpeed = btnFechar3_->isHidden() ? w / 2 - 40 : w / 2 + 50;
    btnFecharSpeed_->setGeometry(xSpeed, topoBotao, kLarguraBotao, kAlturaBotao);

    // heightForWidth is not positive until word wrap is on, which primeiraAtivacao sets, so the
    // size hint is used before then.
    const int alturaRotulo = lblAguarde_->heightForWidth(area.width()) > 0
                                 ? lblAguarde_->heightForWidth(area.width())
                                 : lblAguarde_->sizeHint().height();
    const int bloco = alturaRotulo + kMargem + kAlturaAnimacao;
    // The label and bar block is centred vertically in the area, and pinned to its top when taller
    // than the area.
    const int topo = area.top() + std::max(0, (area.height() - bloco) / 2);
    lblAguarde_->setGeometry(area.left(), topo, area.width(), alturaRotulo);
    // The busy bar is at most 200 pixels wide and is centred on the dialog, not on the area.
    const int larguraAnimacao = std::min(200, area.width());
    aniAguarde_->setGeometry((w - larguraAnimacao) / 2, topo + alturaRotulo + kMargem, larguraAnimacao,
                             kAlturaAnimacao);
}

void Tger_Confirma::keyPressEvent(QKeyEvent* evento)
{
    const int tecla = evento->key();
    // Esc and F10 are consumed in both modes, so QDialog never sees them; that is what keeps the
    // wait box from closing on Esc.
    if (tecla == Qt::Key_Escape || tecla == Qt::Key_F10) {
        evento->accept();
        if (!modoAguarde_)  // the wait box is closed by its caller only
            reject();
        return;
    }
    // The flat "Fechar" never takes the focus, so no button would answer
    // Enter: a box with no other button closes on it, as a cashier expects.
    const bool semBotaoDeTexto = btnConfirma1_->isHidden() && btnCancela2_->isHidden() && btnFechar3_->isHidden();
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !modoAguarde_ && semBotaoDeTexto) {
        evento->accept();
        reject();
        return;
    }
    // All other keys go to QDialog, where Enter presses the default (focused) button.
    QDialog::keyPressEvent(evento);
}
