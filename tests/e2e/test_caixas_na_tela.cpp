// Every kind of box of the program, shown on a real X display over a till
// and a payment screen (the main window hidden, as when the till is open),
// closed by real Enter and Esc key presses: each box opens over the window
// the operator is in, centred on it, takes the keyboard, answers the key and
// the application goes on.
#include "tela_x.h"
#include "util/dialogos_qt.h"
#include "util/erros_de_sistema.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class CaixasNaTela : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString display = qEnvironmentVariable("MERKAL_TESTE_DISPLAY");
        if (display.isEmpty() || app_)
            return;
        qputenv("DISPLAY", display.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char nome[] = "test_e2e";
        static char* argv[] = {nome, nullptr};
        app_ = new AplicacaoMerkal(argc, argv);
    }

    void SetUp() override
    {
        if (!app_)
            GTEST_SKIP() << "no X display for the tests (MERKAL_TESTE_DISPLAY; scripts/test starts one)";
        tela_ = std::make_unique<TelaX>(qEnvironmentVariable("MERKAL_TESTE_DISPLAY"));
        ASSERT_TRUE(tela_->conectada());
        tela_->reinicia();
        Instala_Dialogos(&dialogos_);
    }
    void TearDown() override { Instala_Dialogos(nullptr); }

    static inline AplicacaoMerkal* app_ = nullptr;
    std::unique_ptr<TelaX> tela_;
    DialogosQt dialogos_;
};

// What the box showed and did.
struct Visto {
    bool focou = false;            // it held the keyboard
    QWindow* dona = nullptr;       // the window it opened over (its transient parent)
    QPoint deslocamento;           // its centre minus the owner's centre
    QString resultado;
};

// Runs `mostra` (which returns when the box closes) from the modal loop that
// runs now; once the box holds the X keyboard focus, `teclas` presses keys.
Visto Mostra_E_Fecha(TelaX& tela, const std::function<QString()>& mostra, const std::function<void(TelaX&)>& teclas)
{
    Visto v;
    QElapsedTimer relogio;
    relogio.start();
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* caixa = QApplication::activeModalWidget();
        if (caixa && caixa->property("caixaDialogo").isValid() && tela.foco() == caixa->winId()) {
            vigia.stop();
            v.focou = true;
            v.dona = caixa->windowHandle() ? caixa->windowHandle()->transientParent() : nullptr;
            if (v.dona)
                v.deslocamento = caixa->frameGeometry().center() - v.dona->frameGeometry().center();
            teclas(tela);
        } else if (relogio.elapsed() > 5000) {
            vigia.stop();
            if (auto* d = qobject_cast<QDialog*>(caixa); d && caixa->property("caixaDialogo").isValid())
                d->reject();  // the test fails below instead of hanging
        }
    });
    vigia.start();
    v.resultado = mostra();
    vigia.stop();
    return v;
}

QString Sim(bool b) { return b ? QStringLiteral("sim") : QStringLiteral("nao"); }

struct CasoCaixa {
    const char* nome;
    std::function<QString()> mostra;
    std::function<void(TelaX&)> teclas;
    QString esperado;
};

std::vector<CasoCaixa> Casos()
{
    auto enter = [](TelaX& t) { t.tecla("Return"); };
    auto esc = [](TelaX& t) { t.tecla("Escape"); };
    auto d = [] { return &Dialogos(); };
    return {
        {"aviso, Enter", [d] { return Sim(d()->Confirma("Produto não localizado.", "", 3)); }, enter, "nao"},
        {"aviso, Esc", [d] { return Sim(d()->Confirma("Produto não localizado.", "", 3)); }, esc, "nao"},
        {"aviso com o Fechar plano, Enter",
         [d] { return Sim(d()->Confirma("Impressora fiscal com status: Bloqueada", "Erro da ECF", 4)); }, enter, "nao"},
        {"aviso com o Fechar plano, Esc",
         [d] { return Sim(d()->Confirma("Impressora fiscal com status: Bloqueada", "Erro da ECF", 4)); }, esc, "nao"},
        {"pergunta, Enter", [d] { return Sim(d()->Confirma("Finalizar o sistema?", "Pergunta", 12)); }, enter, "sim"},
        {"pergunta, Esc", [d] { return Sim(d()->Confirma("Finalizar o sistema?", "Pergunta", 12)); }, esc, "nao"},
        {"pergunta Sim/Não, Enter",
         [d] { return d()->Caixa_Mensagem("Pergunta", "Cupom fiscal aberto.\r\nDeseja cancelar?", 2, 4); }, enter, "SIM"},
        {"pergunta Sim/Não, Esc",
         [d] { return d()->Caixa_Mensagem("Pergunta", "Cupom fiscal aberto.\r\nDeseja cancelar?", 2, 4); }, esc, "NAO"},
        {"mensagem, Enter", [d] { d()->Mensagem("Abertura de arquivos concluída."); return QString("ok"); }, enter, "ok"},
        {"mensagem, Esc", [d] { d()->Mensagem("Abertura de arquivos concluída."); return QString("ok"); }, esc, "ok"},
        {"entrada de dados, Enter",
         [d] { return d()->Pede_Texto({"Quantidade", "Quantidade:", "2"}).value_or("cancelada"); },
         [](TelaX& t) { t.digita("5"); t.tecla("Return"); }, "5"},
        {"entrada de dados, Esc",
         [d] { return d()->Pede_Texto({"Quantidade", "Quantidade:", "2"}).value_or("cancelada"); }, esc, "cancelada"},
        {"senha, Enter",
         [d] { return Sim(d()->Pede_Senha("Senha de cancelamento de item de venda", Senha_Exata("4321"))); },
         [](TelaX& t) { t.digita("4321"); t.tecla("Return"); }, "sim"},
        {"senha, Esc",
         [d] { return Sim(d()->Pede_Senha("Senha de cancelamento de item de venda", Senha_Exata("4321"))); }, esc, "nao"},
    };
}

// A stand-in screen that keeps its keys to itself, as the till does while
// the program works under a wait box.
class TelaSubstituta : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* evento) override { evento->accept(); }
};

}  // namespace

TEST_F(CaixasNaTela, EveryBoxKindOverTheTillAndThePaymentScreenAnswersEnterAndEscAndTheProgramGoesOn)
{
    QMainWindow principal;
    principal.setWindowTitle("Merkal PDV");
    principal.show();
    TelaSubstituta caixa(&principal);  // the till: a modal window of the hidden main window
    caixa.setWindowTitle("Frente de caixa");
    caixa.resize(1024, 738);
    TelaSubstituta pagamento(&caixa);  // the payment screen over it
    pagamento.setFixedSize(630, 680);

    const auto roda = [&](QDialog& tela, const char* onde) {
        for (const CasoCaixa& c : Casos()) {
            const Visto v = Mostra_E_Fecha(*tela_, c.mostra, c.teclas);
            EXPECT_TRUE(v.focou) << onde << ": " << c.nome;
            EXPECT_EQ(v.dona, tela.windowHandle()) << onde << ": " << c.nome;
            // Qt allows for a window frame it cannot see without a window
            // manager (10 by 40 pixels) when it centres a dialog.
            EXPECT_LE(v.deslocamento.manhattanLength(), 60) << onde << ": " << c.nome;
            EXPECT_EQ(v.resultado, c.esperado) << onde << ": " << c.nome;
            EXPECT_TRUE(tela.isVisible()) << onde << ": " << c.nome;
        }
        // The wait box takes neither key; its caller closes it.
        Dialogos().Aguarde("CRIAR", "Atualização de banco de dados.");
        QWidget* aguarde = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->property("caixaDialogo").toString() == "aguarde")
                aguarde = w;
        ASSERT_NE(aguarde, nullptr) << onde;
        EXPECT_EQ(aguarde->parentWidget(), &tela) << onde;
        tela_->tecla("Return");
        tela_->tecla("Escape");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300)
            QCoreApplication::processEvents();
        EXPECT_TRUE(aguarde->isVisible()) << onde;
        Dialogos().Aguarde("Fechar", "");
        EXPECT_TRUE(tela.isVisible()) << onde;
    };

    bool terminou = false;
    QTimer::singleShot(0, [&] {
        principal.hide();  // as entering the till does
        QTimer::singleShot(0, [&] {
            roda(caixa, "frente de caixa");
            QTimer::singleShot(0, [&] {
                roda(pagamento, "tela de pagamento");
                pagamento.accept();
            });
            pagamento.exec();
            caixa.accept();
        });
        caixa.exec();
        principal.show();
        terminou = true;
        QCoreApplication::exit(7);
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(terminou) << "the application ended before the scenario did";
}
