// The main window on the offscreen platform, without databases.
#include "../util/aplicacao_qt.h"
#include "app/telas_principal.h"
#include "app/tfrm_principal.h"
#include "base/dialogos.h"
#include "util/menu_rapido.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTreeWidget>

#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct TelasDeTeste : TelasPrincipal {
    QStringList pdvs;
    bool falhaNoPdv = false;
    bool EntraNoPdv(const QString& numero) override
    {
        // The number is recorded before the throw, so a failed open still shows up in pdvs; the
        // failure test relies on this when it expects {"01"}.
        pdvs << numero;
        if (falhaNoPdv)
            throw std::runtime_error("falha ao montar o caixa");
        return true;
    }
};

// The members are declared in dependency order: dialogos and telas are built before janela and
// destroyed after it. Settings are read through the leConfiguracao lambda on every lookup, so a
// test can change config after construction and the window sees the new value.
struct Cenario {
    DialogosRoteirizados dialogos;
    TelasDeTeste telas;
    QMap<QString, QVariant> config;
    TfrmPrincipal janela;
    int finalizacoes = 0;

    Cenario()
    {
        // The scripted dialogs are installed before the window is shown, so any question asked
        // during setup is answered by the script and not by a real modal box.
        Instala_Dialogos(&dialogos);
        janela.setTelas(&telas);
        // The second argument is ignored and config.value returns an invalid QVariant for a
        // missing key, so only keys a test sets have any value.
        janela.leConfiguracao = [this](const QString& chave, const QString&) { return config.value(chave); };
        janela.aoFinalizar = [this] { ++finalizacoes; };
        // By default the checkout connects and disconnects without doing anything; the failure
        // test replaces both hooks to count or refuse.
        janela.conectaCheckout = [] { return true; };
        janela.desconectaCheckout = [] {};
        janela.show();
    }
    // The destructor body runs before the members are destroyed, so the dialogs are uninstalled
    // before the DialogosRoteirizados object goes away.
    ~Cenario() { Instala_Dialogos(nullptr); }
};

}  // namespace

TEST(TfrmPrincipal, CloseAsksAndNoKeepsTheWindowOpen)
{
    garanteAplicacao();
    Cenario c;
    // The scripted answer to the next question is "no", so the close event must be ignored and
    // close() returns false.
    c.dialogos.responde(false);
    EXPECT_FALSE(c.janela.close());
    EXPECT_TRUE(c.janela.isVisible());
    ASSERT_EQ(c.dialogos.mostrados().size(), 1u);
    EXPECT_EQ(c.dialogos.mostrados()[0].texto, "Finalizar o sistema?");
    EXPECT_EQ(c.dialogos.mostrados()[0].titulo, "Pergunta");
    EXPECT_EQ(c.dialogos.mostrados()[0].botoes, 12);
    EXPECT_EQ(c.finalizacoes, 0);

    c.dialogos.responde(true);  // F10 closes through the same question
    // sendEvent delivers the key synchronously, so visibility and the finalization count can be
    // checked right after it without running an event loop.
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(&c.janela, &f10);
    EXPECT_FALSE(c.janela.isVisible());
    EXPECT_EQ(c.finalizacoes, 1);
}

TEST(TfrmPrincipal, UnbuiltOptionSaysSoAndOpensNothing)
{
    garanteAplicacao();
    Cenario c;
    c.janela.ChamaMenu("cad_caixa_abertura_fechamento");
    EXPECT_EQ(c.dialogos.textos(), QStringList{"Caixa - abertura e fechamento não disponível nesta versão."});
    EXPECT_TRUE(c.janela.areaFilhas()->subWindowList().isEmpty());

    // Clears the recorded dialogs so the next checks see only what the following calls show.
    c.dialogos.limpa();
    // An empty key and "mov_pdv" without "=number" both show nothing and open no checkout; only
    // the "mov_pdv=1" form used later reaches EntraNoPdv.
    c.janela.ChamaMenu("");
    c.janela.ChamaMenu("mov_pdv");
    EXPECT_TRUE(c.dialogos.textos().isEmpty());
    EXPECT_TRUE(c.telas.pdvs.isEmpty());
}

TEST(TfrmPrincipal, PopupEntryAndShortcutDispatchTheirOptions)
{
    garanteAplicacao();
    Cenario c;
    // Set before the popup is built, because the entries depend on this setting at creation time.
    c.config["ecfAtivo2"] = true;
    c.janela.CreateMenuPopup(2, 10, 10);
    QMenu* menu = c.janela.menuAberto();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Frente de caixa");
    EXPECT_EQ(menu->actions()[1]->text(), "Frente de caixa - Pedido");
    c.janela.controleWeb().deveVerificar();  // the first check is done
    menu->actions()[1]->trigger();
    // Pending events are processed before checking, so the result does not depend on whether the
    // action opens the checkout directly or through a posted event.
    QCoreApplication::processEvents();
    EXPECT_EQ(c.telas.pdvs, QStringList{"02"});
    EXPECT_TRUE(c.janela.controleWeb().verificaNoProximoTick());  // the checkout closed normally

    // With the setting off, Ctrl+F3 opens checkout "01", which is appended after "02" from the
    // popup entry.
    c.config["ecfAtivo2"] = false;
    QKeyEvent ctrlF3(QEvent::KeyPress, Qt::Key_F3, Qt::ControlModifier);
    QCoreApplication::sendEvent(&c.janela, &ctrlF3);
    EXPECT_EQ(c.telas.pdvs, (QStringList{"02", "01"}));
    EXPECT_TRUE(c.dialogos.textos().isEmpty());
}

TEST(TfrmPrincipal, ReopeningAClassRaisesTheOpenChild)
{
    garanteAplicacao();
    Cenario c;
    int criadas = 0;
    // Counts calls to the factory, so the test can show that the second request for the same class
    // never builds a widget.
    auto cria = [&criadas] { ++criadas; return new QWidget; };
    QMdiSubWindow* primeira = c.janela.CreateFormMerkal("Tteste", cria, false);
    ASSERT_TRUE(primeira);
    EXPECT_EQ(c.janela.CreateFormMerkal("Tteste", cria, false), primeira);
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(c.janela.areaFilhas()->subWindowList().size(), 1);
    EXPECT_EQ(primeira->windowTitle(), "..");
}

TEST(TfrmPrincipal, HomeAreaHasTheQuickAccessPanel)
{
    garanteAplicacao();
    Cenario c;
    // Called before the lookup; the panel is then expected as a child of pnlLogo.
    c.janela.AjustarImagensBotao();
    auto* painel = c.janela.findChild<PainelMenuRapido*>("menuRapidoPrincipal");
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->parentWidget()->objectName(), "pnlLogo");  // hidden with the home area
    ASSERT_GT(painel->arvoreAtalhos()->topLevelItemCount(), 0);

    // The support shortcuts say they are not in this build.
    c.janela.atalhoRapido(90);
    EXPECT_EQ(c.dialogos.textos(), QStringList{"Suporte remoto não disponível nesta versão."});
}

TEST(TfrmPrincipal, StatusPanelsKeepTheirWidthsWhateverTheWindowsWidth)
{
    garanteAplicacao();
    Cenario c;
    // Leaves any maximized state, so the sizes given to resize are the ones the status bar is laid
    // out for.
    c.janela.showNormal();
    // Panel i starts at the sum of the widths before it, measured from panel 0: 0, 1, 501, 751 and
    // 891, both at 700 and at 1400 pixels.
    const int larguras[] = {1, 500, 250, 140, 140};
    for (int janela : {700, 1400}) {
        c.janela.resize(janela, 600);
        QCoreApplication::processEvents();
        const QLabel* primeiro = c.janela.findChild<QLabel*>("StatusPanel0");
        ASSERT_TRUE(primeiro);
        int x = 0;
        for (int i = 0; i < 5; ++i) {
            const QLabel* painel = c.janela.findChild<QLabel*>(QString("StatusPanel%1").arg(i));
            ASSERT_TRUE(painel) << i;
            EXPECT_EQ(painel->width(), larguras[i]) << janela << " " << i;
            EXPECT_EQ(painel->mapTo(&c.janela, QPoint()).x() - primeiro->mapTo(&c.janela, QPoint()).x(), x)
                << janela << " " << i;
            x += larguras[i];
        }
    }
}

TEST(TfrmPrincipal, TheFiveMenuButtonsLayOutAlike)
{
    garanteAplicacao();
    Cenario c;
    const char* nomes[] = {"menuManutencao", "menuMovimento", "menuRelatorios", "menuConsulta", "menuGerencia"};
    for (int i = 0; i < 5; ++i) {
        const QToolButton* botao = c.janela.findChild<QToolButton*>(nomes[i]);
        ASSERT_TRUE(botao) << nomes[i];
        // Buttons are 68 pixels wide on a 78-pixel step, so x is 10, 88, 166, 244 and 322, with a
        // 10-pixel gap between each pair.
        EXPECT_EQ(botao->geometry(), QRect(10 + 78 * i, 1, 68, 68)) << nomes[i];
        // The picture fills the icon size exactly: none is smaller (its caption
        // would sit higher) or larger (it would be cut).
        EXPECT_EQ(botao->icon().pixmap(botao->iconSize()).size(), botao->iconSize()) << nomes[i];
        EXPECT_EQ(botao->iconSize(), QSize(32, 32)) << nomes[i];
    }
}

// The checkout failing to open (or the store not answering) leaves the main
// window shown and the store side disconnected.
TEST(TfrmPrincipal, CheckoutThatFailsBringsTheWindowBackAndDisconnects)
{
    garanteAplicacao();
    Cenario c;
    int desconexoes = 0;
    c.janela.desconectaCheckout = [&] { ++desconexoes; };
    c.telas.falhaNoPdv = true;
    // EntraNoPdv("01") throws; the window must come back visible, disconnect once and report the
    // error in one dialog.
    c.janela.ChamaMenu("mov_pdv=1");
    EXPECT_EQ(c.telas.pdvs, QStringList{"01"});
    EXPECT_TRUE(c.janela.isVisible());
    EXPECT_EQ(desconexoes, 1);
    EXPECT_EQ(c.dialogos.mostrados().size(), 1u);  // the error is reported

    // When the connection is refused, EntraNoPdv is never called, so pdvs keeps its single entry,
    // but the disconnect hook still runs, which brings the count to 2.
    c.janela.conectaCheckout = [] { return false; };
    c.janela.ChamaMenu("mov_pdv=1");
    EXPECT_EQ(c.telas.pdvs.size(), 1);  // no checkout without the store
    EXPECT_TRUE(c.janela.isVisible());
    EXPECT_EQ(desconexoes, 2);
}

// "Sair" of a child window closes it, and its frame goes with it: no empty
// frame stays and the home area can come back. Closing the frame asks the
// window first, and a window that refuses keeps both.
TEST(TfrmPrincipal, AChildWindowThatClosesItselfTakesItsFrame)
{
    garanteAplicacao();
    Cenario c;
    // Accepts its close only once deixa is set, so the frame can be shown to ask the window before
    // it closes.
    struct Recusa : QWidget {
        bool deixa = false;
        void closeEvent(QCloseEvent* e) override { deixa ? e->accept() : e->ignore(); }
    };
    // QPointer becomes null when its object is deleted, so the test can check the deletion of the
    // window and frame without touching freed memory.
    QPointer<QWidget> janela = new QWidget;
    QPointer<QMdiSubWindow> quadro = c.janela.CreateFormMerkal("Tteste", [&] { return janela.data(); }, true);
    ASSERT_TRUE(quadro);
    janela->close();  // its own "Sair"
    // Deferred deletions are flushed by hand because no event loop is running; flushing before and
    // after processEvents also catches a deletion that is posted only once the first one has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.janela.areaFilhas()->subWindowList().isEmpty());
    EXPECT_TRUE(quadro.isNull());

    auto* recusa = new Recusa;
    QPointer<QMdiSubWindow> outro = c.janela.CreateFormMerkal("Trecusa", [&] { return recusa; }, false);
    ASSERT_TRUE(outro);
    // Closing the frame asks the window first; Recusa ignores the event, so the frame stays in the
    // list and the window stays visible.
    outro->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.janela.areaFilhas()->subWindowList().size(), 1);
    EXPECT_TRUE(recusa->isVisible());
    recusa->deixa = true;
    outro->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.janela.areaFilhas()->subWindowList().isEmpty());
}

// A child window asked with its quick-access panel gets one (the support
// shortcuts, sized by the settings); one asked without gets none.
TEST(TfrmPrincipal, ChildWindowsGetTheirQuickAccessPanelWhenAsked)
{
    garanteAplicacao();
    Cenario c;
    // The panel width is read from this setting when the child is created, so it must be set
    // before CreateFormMerkal.
    c.config["PDR_PNL_ACESSO_LAR"] = 200;
    QMdiSubWindow* com = c.janela.CreateFormMerkal("Tcom", [] { return new QWidget; }, true);
    ASSERT_TRUE(com);
    auto* painel = com->findChild<PainelMenuRapido*>("menuRapidoFilha");
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->width(), 200);
    EXPECT_GT(painel->arvoreAtalhos()->topLevelItemCount(), 0);

    QMdiSubWindow* sem = c.janela.CreateFormMerkal("Tsem", [] { return new QWidget; }, false);
    ASSERT_TRUE(sem);
    // A child created with false has no quick-access panel anywhere among its descendants.
    EXPECT_EQ(sem->findChild<PainelMenuRapido*>(), nullptr);
}
