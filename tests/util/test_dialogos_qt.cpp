// The on-screen dialog service, driven by real key presses on the offscreen platform.
#include "util/dialogos_qt.h"
#include "util/tger_confirma.h"
#include "aplicacao_qt.h"
#include "teclado_modal.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Object names of the visible push buttons, sorted so the comparison does not depend on child
// order.
QStringList botoesVisiveis(QWidget* janela)
{
    QStringList nomes;
    for (auto* b : janela->findChildren<QPushButton*>())
        if (b->isVisible())
            nomes << b->objectName();
    nomes.sort();
    return nomes;
}

// The visible top-level dialogs. It is used to check that a box closed, or that exactly one wait
// box is up.
QList<QWidget*> dialogosVisiveis()
{
    QList<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QDialog*>(w))
            r << w;
    return r;
}

// garanteAplicacao runs once for the suite, before the first test creates its DialogosQt.
class DialogosQtTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { garanteAplicacao(); }
    DialogosQt dialogos;
};

}  // namespace

// quandoModal is armed before Confirma because Confirma blocks in the dialog's own loop. The
// timer's action runs inside that loop.
TEST_F(DialogosQtTeste, QuestionShowsConfirmaAndCancelaUnderMensagem)
{
    QString titulo;
    QStringList botoes;
    quandoModal([&](QWidget* d) {
        titulo = d->windowTitle();
        botoes = botoesVisiveis(d);
        tecla(d, Qt::Key_Escape);
    });
    // Code 12 shows Confirma and Cancela; with an empty title the box is titled "Mensagem", and
    // Esc answers false.
    EXPECT_FALSE(dialogos.Confirma("Deseja continuar?", "", 12));
    EXPECT_EQ(titulo, "Mensagem");
    EXPECT_EQ(botoes, (QStringList{"btnCancela2", "btnConfirma1"}));
}

// Every way of closing the box. Only Confirma, by click or by Enter while it has the focus,
// answers true.
TEST_F(DialogosQtTeste, OnlyConfirmaAnswersYes)
{
    struct Caso {
        const char* nome;
        std::function<void(QWidget*)> acao;
        bool esperado;
    };
    // Builds an action that clicks the named button of the dialog it is given.
    const auto clica = [](const char* botao) {
        return [botao](QWidget* d) { d->findChild<QPushButton*>(botao)->click(); };
    };
    const std::vector<Caso> casos = {
        {"clique em Confirma", clica("btnConfirma1"), true},
        {"Enter sobre Confirma", [](QWidget* d) { tecla(d, Qt::Key_Return); }, true},
        {"clique em Cancela", clica("btnCancela2"), false},
        {"Esc", [](QWidget* d) { tecla(d, Qt::Key_Escape); }, false},
        {"F10", [](QWidget* d) { tecla(d, Qt::Key_F10); }, false},
        {"clique em Fechar", clica("btnFechar3"), false},
        {"clique no Fechar plano", clica("btnFecharSpeed"), false},
    };
    for (const Caso& c : casos) {
        quandoModal(c.acao);
        // The same code is used for every case, so the expected answer depends only on how the box
        // was closed.
        EXPECT_EQ(dialogos.Confirma("Gravar?", "Pergunta", 1234), c.esperado) << c.nome;
    }
}

TEST_F(DialogosQtTeste, InformationShowsOnlyFechar)
{
    QString titulo;
    QStringList botoes;
    quandoModal([&](QWidget* d) {
        titulo = d->windowTitle();
        botoes = botoesVisiveis(d);
        tecla(d, Qt::Key_Return);  // the focused "Fechar"
    });
    // Code 3 shows only Fechar; the given title is kept, and closing by Enter answers false.
    EXPECT_FALSE(dialogos.Confirma("Venda gravada", "Aviso", 3));
    EXPECT_EQ(titulo, "Aviso");
    EXPECT_EQ(botoes, QStringList{"btnFechar3"});
}

TEST_F(DialogosQtTeste, EnterAndEscCloseEveryMessageBox)
{
    // {buttons, key, answer}: Enter takes the focused button, or closes a box
    // whose only button is the flat "Fechar" (it never takes the focus).
    const struct {
        int botoes;
        Qt::Key tecla;
        bool esperado;
    } casos[] = {
        {12, Qt::Key_Return, true}, {12, Qt::Key_Escape, false}, {3, Qt::Key_Return, false},
        {3, Qt::Key_Escape, false}, {4, Qt::Key_Return, false},  {4, Qt::Key_Enter, false},
        {4, Qt::Key_Escape, false},
    };
    for (const auto& c : casos) {
        // c is captured by reference. That holds because the action runs before Confirma returns,
        // inside the same iteration.
        quandoModal([&](QWidget* d) { tecla(d, c.tecla); });  // fails the test if the box stays open
        EXPECT_EQ(dialogos.Confirma("Erro da ECF", "", c.botoes), c.esperado) << c.botoes << " " << c.tecla;
        // Lets the closed box finish hiding before the visible dialogs are counted.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogosVisiveis().isEmpty()) << c.botoes << " " << c.tecla;
    }
}

// With a modal program window open, a box must take that window as its parent, be modal itself and
// sit centred on it.
TEST_F(DialogosQtTeste, BoxesOpenOverTheModalWindowCentredOnIt)
{
    // A modal window of the program (the till) is up; the main window may be hidden.
    QDialog tela;
    tela.setObjectName("tela");
    tela.setGeometry(100, 80, 600, 500);
    QWidget* dona = nullptr;
    QPoint centroCaixa;
    bool modal = false;
    // Confirma is started from a timer so that it runs inside tela.exec(), while tela is the
    // active modal window.
    QTimer::singleShot(0, [&] {
        quandoModal([&](QWidget* d) {
            dona = d->parentWidget();
            centroCaixa = d->geometry().center();
            modal = d->isModal();
            tecla(d, Qt::Key_Escape);
            // Accepting tela on the next turn ends exec(), which lets the test read what was
            // recorded.
            QTimer::singleShot(0, &tela, &QDialog::accept);
        });
        dialogos.Confirma("Produto não localizado.", "", 3);
    });
    tela.exec();
    ASSERT_EQ(dona, &tela);
    EXPECT_TRUE(modal);
    // A centre within 4 pixels in Manhattan distance allows for rounding in the box's placement.
    EXPECT_LE((centroCaixa - tela.geometry().center()).manhattanLength(), 4);
}

// Each digit of the code turns on one button, so 21 gives the same buttons as 12, and 0 and 59
// give none. The buttons sit at fixed offsets from the middle whether shown or not.
TEST(Tger_Confirma, ButtonsFollowTheDigitsAndSitWhereExpected)
{
    garanteAplicacao();
    const struct {
        int botoes;
        QStringList visiveis;
    } casos[] = {
        {12, {"btnCancela2", "btnConfirma1"}},
        {3, {"btnFechar3"}},
        {4, {"btnFecharSpeed"}},
        {21, {"btnCancela2", "btnConfirma1"}},
        {0, {}},
        {59, {}},
    };
    for (const auto& c : casos) {
        Tger_Confirma d;
        d.Monta_Mensagem("texto", "", c.botoes);
        d.show();
        EXPECT_EQ(botoesVisiveis(&d), c.visiveis) << c.botoes;
        const int w = d.width();
        // Confirma starts 100 pixels left of the middle and Cancela 20 pixels right of it.
        EXPECT_EQ(d.findChild<QPushButton*>("btnConfirma1")->geometry().left(), w / 2 - 100);
        EXPECT_EQ(d.findChild<QPushButton*>("btnCancela2")->geometry().left(), w / 2 + 20);
        EXPECT_EQ(d.findChild<QPushButton*>("btnFechar3")->width(), 80);
        EXPECT_FALSE(d.findChild<QLabel*>("lblAguarde")->isVisible());
    }
}

// The box is at least 350 wide. It widens so that a long line fits unwrapped, but never beyond the
// available screen width.
TEST(Tger_Confirma, GrowsToShowALongLineWholeButNeverPastTheScreen)
{
    garanteAplicacao();
    const int larguraTela = QGuiApplication::primaryScreen()->availableGeometry().width();

    Tger_Confirma curta;
    curta.Monta_Mensagem("Ok", "", 3);
    curta.show();
    EXPECT_EQ(curta.width(), 350);

    const QString linha = "Produto sem preço cadastrado na tabela de vendas desta loja";
    Tger_Confirma media;
    media.Monta_Mensagem(linha, "", 3);
    media.show();
    EXPECT_GT(media.width(), 350);
    EXPECT_LE(media.width(), larguraTela);
    auto* memo = media.findChild<QTextEdit*>("memMensagem");
    // The message sits in the last block, centred, below two empty lines.
    const QTextBlock ultimo = memo->document()->lastBlock();
    EXPECT_EQ(ultimo.text(), linha);
    EXPECT_EQ(ultimo.layout()->lineCount(), 1);  // not wrapped
    EXPECT_EQ(memo->document()->firstBlock().text(), "");  // two empty lines above
    EXPECT_EQ(ultimo.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    Tger_Confirma longa;
    // Twelve words of 40 letters each: a line no width up to the screen can hold unwrapped, which
    // tests the cap.
    longa.Monta_Mensagem(QString(40, 'x').append(' ').repeated(12), "", 3);
    longa.show();
    EXPECT_LE(longa.width(), larguraTela);
}

// Pictures are read from an imagens folder under MERKAL_PDV_HOME. A header picture pushes the text
// below it, and when the folder is missing the box still opens, without the picture.
TEST(Tger_Confirma, ShowsTheProgramPicturesWhenPresentAndWorksWithout)
{
    garanteAplicacao();
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir(pasta.path()).mkpath("imagens"));  // found without regard to case
    QImage cabecalho(420, 60, QImage::Format_RGB32);
    cabecalho.fill(Qt::darkBlue);
    ASSERT_TRUE(cabecalho.save(pasta.path() + "/imagens/sobre.bmp", "BMP"));

    // The variable is saved here and restored at the end, so later tests see the environment as it
    // was.
    const QByteArray antes = qgetenv("MERKAL_PDV_HOME");
    qputenv("MERKAL_PDV_HOME", pasta.path().toLocal8Bit());
    {
        Tger_Confirma d;
        d.Monta_Mensagem("com figura", "", 3);
        d.show();
        auto* img = d.findChild<QLabel*>("imgCabecalho");
        EXPECT_TRUE(img->isVisible());
        EXPECT_EQ(img->pixmap().size(), QSize(420, 60));
        EXPECT_FALSE(d.findChild<QLabel*>("imgBarra")->isVisible());  // no tool bar picture there
        EXPECT_GE(d.findChild<QTextEdit*>("memMensagem")->y(), 60);
    }
    // Points to a folder that does not exist.
    qputenv("MERKAL_PDV_HOME", pasta.path().toLocal8Bit() + "/nada");
    {
        Tger_Confirma d;
        d.Monta_Mensagem("sem figura", "", 3);
        d.show();
        EXPECT_FALSE(d.findChild<QLabel*>("imgCabecalho")->isVisible());
    }
    if (antes.isNull())
        qunsetenv("MERKAL_PDV_HOME");
    else
        qputenv("MERKAL_PDV_HOME", antes);
}

// Aguarde takes a command word. "criar" in any case opens a non-modal box with no buttons that Esc
// cannot close, and "Fechar" closes it; a close with no box open is ignored.
TEST_F(DialogosQtTeste, WaitBoxShowsAguardeAndCloses)
{
    dialogos.Aguarde("Fechar", "");  // none shown: nothing happens
    EXPECT_TRUE(dialogosVisiveis().isEmpty());

    dialogos.Aguarde("criar", "Lendo produtos\r\nlote 2");
    const QList<QWidget*> abertos = dialogosVisiveis();
    ASSERT_EQ(abertos.size(), 1);
    QWidget* caixa = abertos.front();
    EXPECT_FALSE(caixa->isModal());
    EXPECT_EQ(caixa->windowTitle(), "");
    // The text's CRLF becomes "\n", and the text is placed under a first line "Aguarde...".
    EXPECT_EQ(caixa->findChild<QLabel*>("lblAguarde")->text(), "Aguarde...\nLendo produtos\nlote 2");
    EXPECT_FALSE(caixa->findChild<QTextEdit*>("memMensagem")->isVisible());
    EXPECT_TRUE(caixa->findChild<QProgressBar*>("aniAguarde")->isVisible());
    EXPECT_TRUE(botoesVisiveis(caixa).isEmpty());
    tecla(caixa, Qt::Key_Escape);  // the operator cannot close it
    EXPECT_TRUE(caixa->isVisible());

    // A second "criar", in upper case here, replaces the open box instead of opening another.
    dialogos.Aguarde("CRIAR", "");  // replaces the box shown
    ASSERT_EQ(dialogosVisiveis().size(), 1);
    EXPECT_EQ(dialogosVisiveis().front()->findChild<QLabel*>("lblAguarde")->text(), "Aguarde...");

    dialogos.Aguarde("Fechar", "");
    EXPECT_TRUE(dialogosVisiveis().isEmpty());
    EXPECT_FALSE(dialogos.aguardeAberto());
    // Closing twice in a row is harmless.
    dialogos.Aguarde("Fechar", "");
    EXPECT_TRUE(dialogosVisiveis().isEmpty());
}

// The request holds the title, the label, a preset text and a password flag. Enter returns what
// was typed, and Esc returns nothing even after typing.
TEST_F(DialogosQtTeste, PromptReturnsTheTypedTextOrNothingOnEsc)
{
    bool mascarado = false;
    quandoModal([&](QWidget* d) {
        mascarado = d->findChild<QLineEdit*>("edtTexto")->echoMode() == QLineEdit::Password;
        digita(d, "abc1");
        tecla(d, Qt::Key_Return);
    });
    EXPECT_EQ(dialogos.Pede_Texto({"Senha", "Senha do dia:", "velha", true}), std::optional<QString>("abc1"));
    EXPECT_TRUE(mascarado);

    quandoModal([](QWidget* d) {
        digita(d, "xyz");
        tecla(d, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogos.Pede_Texto({"Quantidade", "Qtde:", "", false}), std::nullopt);
}

// Pergunta shows Sim and Não under the title "Confirmação". Enter takes Sim, the default, and Esc
// answers false.
TEST_F(DialogosQtTeste, QuestionBoxSaysSimNaoUnderConfirmacao)
{
    QString titulo;
    QStringList rotulos;
    quandoModal([&](QWidget* d) {
        titulo = d->windowTitle();
        for (auto* b : d->findChildren<QPushButton*>())
            rotulos << b->text();
        rotulos.sort();
        tecla(d, Qt::Key_Return);  // default: Sim
    });
    EXPECT_TRUE(dialogos.Pergunta("Cancelar a venda?"));
    EXPECT_EQ(titulo, "Confirmação");
    EXPECT_EQ(rotulos, (QStringList{"Não", "Sim"}));

    quandoModal([](QWidget* d) { tecla(d, Qt::Key_Escape); });
    EXPECT_FALSE(dialogos.Pergunta("Cancelar a venda?"));
}

// The icon code picks the icon. The result is the pressed label in upper case without accents, so
// "Não" returns NAO.
TEST_F(DialogosQtTeste, MessageBoxReturnsTheNameOfThePressedButton)
{
    const struct {
        int icone;
        int botoes;
        const char* rotulo;
        QString esperado;
        QMessageBox::Icon iconeEsperado;
    } casos[] = {
        {4, 0, "OK", "OK", QMessageBox::Information},
        {2, 1, "Cancelar", "CANCELAR", QMessageBox::Question},
        {1, 2, "Anular", "ANULAR", QMessageBox::Critical},
        {1, 2, "Ignorar", "IGNORAR", QMessageBox::Critical},
        {3, 3, "Não", "NAO", QMessageBox::Warning},
        {3, 3, "Cancelar", "CANCELAR", QMessageBox::Warning},
        {2, 4, "Sim", "SIM", QMessageBox::Question},
        {0, 5, "Repetir", "REPETIR", QMessageBox::NoIcon},
    };
    for (const auto& c : casos) {
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        // Clicks the button with the wanted label. If none matches, it rejects the box so the test
        // cannot hang, and the result comparison shows the mismatch.
        quandoModal([&](QWidget* d) {
            auto* caixa = qobject_cast<QMessageBox*>(d);
            icone = caixa->icon();
            for (auto* b : caixa->findChildren<QPushButton*>())
                if (b->text() == QString::fromUtf8(c.rotulo)) {
                    b->click();
                    return;
                }
            caixa->reject();
        });
        EXPECT_EQ(dialogos.Caixa_Mensagem("Atenção", "texto", c.icone, c.botoes), c.esperado) << c.rotulo;
        EXPECT_EQ(icone, c.iconeEsperado) << c.rotulo;
    }
}
