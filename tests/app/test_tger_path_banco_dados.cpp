// The database-path dialog on the offscreen platform: prefill, save, cancel,
// test connection against a real embedded database.
#include "../util/aplicacao_qt.h"
#include "../util/teclado_modal.h"
#include "app/config_pdv.h"
#include "app/tger_path_banco_dados.h"
#include "base/dialogos.h"
#include "support/banco_teste.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// A program folder of its own and the scripted dialogs, for one test.
struct Ambiente {
    // Each Ambiente has its own folder, so a configuration written by one case is never read by
    // the next.
    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    Ambiente()
    {
        garanteAplicacao();
        // Points the program home at the test folder, so Config_PDV and the default database path
        // are read and written there; the destructor unsets the variable.
        qputenv("MERKAL_PDV_HOME", pasta.caminho("").toUtf8());
        Instala_Dialogos(&dialogos);
    }
    ~Ambiente()
    {
        Instala_Dialogos(nullptr);
        qunsetenv("MERKAL_PDV_HOME");
    }
};

// Looks a child up by object name and reports a missing one as a non-fatal failure; EXPECT is used
// because gtest's ASSERT macros can only be used in functions that return void.
template <class T>
T* filho(QWidget* w, const char* nome)
{
    T* f = w->findChild<T*>(QLatin1String(nome));
    EXPECT_TRUE(f) << nome;
    return f;
}

void clica(QWidget* w, const char* nome) { filho<QAbstractButton>(w, nome)->click(); }

}  // namespace

TEST(TGer_Path_Banco_Dados, PrefillFromConfigOrDefaults)
{
    struct Caso {
        // A null pathBD writes no file, so the dialog falls back to localhost and the default
        // path.
        const char* pathBD;  // nullptr: no Config_PDV.ini
        bool remoto;
        const char* servidor;
        const char* caminho;  // nullptr: the default path
    };
    // "srv01" alone has no path part: it opens on remote access with the default path, while
    // "localHost:" and "localhost:" in any case mean local access.
    const Caso casos[] = {
        {nullptr, false, "localhost", nullptr},
        {"localHost:C:\\PDV\\BD\\X.KZT", false, "localHost", "C:\\PDV\\BD\\X.KZT"},
        {"srv01:D:\\BD\\X.KZT", true, "srv01", "D:\\BD\\X.KZT"},
        {"srv01", true, "srv01", nullptr},
        {"localhost:/srv/x.kzt", false, "localhost", "/srv/x.kzt"},
    };
    for (const Caso& c : casos) {
        // A fresh Ambiente for each case, so the file written by Grava_Path_BD in one case is gone
        // for the next.
        Ambiente amb;
        if (c.pathBD) {
            ASSERT_TRUE(Grava_Path_BD(QString::fromUtf8(c.pathBD)));
        }
        TGer_Path_Banco_Dados dlg;
        dlg.show();
        const QString caso = c.pathBD ? c.pathBD : "no file";
        EXPECT_EQ(dlg.windowTitle(), "Endereço do banco de dados do PDV");
        EXPECT_EQ(filho<QRadioButton>(&dlg, "chkRemoto")->isChecked(), c.remoto) << caso.toStdString();
        EXPECT_EQ(filho<QRadioButton>(&dlg, "chkLocal")->isChecked(), !c.remoto) << caso.toStdString();
        EXPECT_EQ(!filho<QLabel>(&dlg, "lblServidor")->isHidden(), c.remoto) << caso.toStdString();
        EXPECT_EQ(!filho<QLineEdit>(&dlg, "edtServidor")->isHidden(), c.remoto) << caso.toStdString();
        EXPECT_EQ(filho<QLineEdit>(&dlg, "edtServidor")->text(), c.servidor) << caso.toStdString();
        EXPECT_EQ(filho<QLineEdit>(&dlg, "edtPath")->text(),
                  c.caminho ? QString::fromUtf8(c.caminho) : Caminho_Padrao_BD())
            << caso.toStdString();
        // The path box has the focus when the dialog opens; the save test types into it without
        // clicking it first.
        EXPECT_EQ(dlg.focusWidget(), filho<QLineEdit>(&dlg, "edtPath")) << caso.toStdString();

        // The radio buttons show and hide the server box.
        clica(&dlg, "chkRemoto");
        EXPECT_FALSE(filho<QLineEdit>(&dlg, "edtServidor")->isHidden());
        EXPECT_FALSE(filho<QLabel>(&dlg, "lblServidor")->isHidden());
        clica(&dlg, "chkLocal");
        EXPECT_TRUE(filho<QLineEdit>(&dlg, "edtServidor")->isHidden());
        EXPECT_TRUE(filho<QLabel>(&dlg, "lblServidor")->isHidden());
    }
}

TEST(TGer_Path_Banco_Dados, LocalAccessClosesUpWhereTheServerBoxWas)
{
    Ambiente amb;
    // Starts on network access, so the first height and path position measured are those with the
    // server box shown.
    ASSERT_TRUE(Grava_Path_BD("srv01:D:\\BD\\X.KZT"));  // opens on network access
    TGer_Path_Banco_Dados dlg;
    dlg.show();
    auto* path = filho<QLineEdit>(&dlg, "edtPath");
    const int alturaRede = dlg.height();
    const int pathRede = path->y();

    clica(&dlg, "chkLocal");
    const int alturaLocal = dlg.height();
    const int pathLocal = path->y();
    // Worked check: if the label and box together took, say, 30 pixels, the dialog shrinks by 30
    // and the path box moves up by the same 30.
    const int servidor = alturaRede - alturaLocal;  // what the label and the box took
    EXPECT_GT(servidor, filho<QLineEdit>(&dlg, "edtServidor")->height());
    EXPECT_EQ(pathRede - pathLocal, servidor);  // the path moved up by all of it: no empty band

    // Toggling back and forth must return to the same height and position each time, with no
    // growth from repeated layouts.
    clica(&dlg, "chkRemoto");
    EXPECT_EQ(dlg.height(), alturaRede);
    clica(&dlg, "chkLocal");
    EXPECT_EQ(dlg.height(), alturaLocal);
    EXPECT_EQ(path->y(), pathLocal);
}

TEST(TGer_Path_Banco_Dados, DefaultPathIsOneNativePathAndIsSavedSo)
{
    Ambiente amb;
    TGer_Path_Banco_Dados dlg;
    dlg.show();
    // The default is built from the home folder set by Ambiente, with forward slashes only.
    const QString padrao = amb.pasta.caminho("") + "/BD/Merkal_PDV.KZT";
    EXPECT_EQ(filho<QLineEdit>(&dlg, "edtPath")->text(), padrao);
    clica(&dlg, "btnSalvar");
    // Local access is saved with the prefix "localHost:" before the path.
    EXPECT_EQ(Le_Path_BD(), "localHost:" + padrao);
}

TEST(TGer_Path_Banco_Dados, SaveCancelOrCloseGiveTheResultText)
{
    struct Caso {
        const char* acao;  // button pressed, or nullptr to close the window
        QDialog::DialogCode codigo;
        const char* resultado;
        bool gravou;
    };
    const Caso casos[] = {
        {"btnSalvar", QDialog::Accepted, "OK", true},
        {"btnCancelar", QDialog::Rejected, "CANCEL", false},
        {nullptr, QDialog::Rejected, "", false},
    };
    for (const Caso& c : casos) {
        Ambiente amb;
        TGer_Path_Banco_Dados dlg;
        // Queues the actions to run on the dialog once exec has made it modal, because exec blocks
        // until the dialog closes.
        quandoModal([&c](QWidget* modal) {
            auto* path = modal->findChild<QLineEdit*>("edtPath");
            // The path box is prefilled, so its text is selected first and the typed path replaces
            // it instead of being appended.
            path->selectAll();
            digita(modal, "/pdv/x.kzt");  // the focus is on edtPath
            if (c.acao)
                modal->findChild<QAbstractButton*>(c.acao)->click();
            else
                modal->close();
        });
        // Saving gives Accepted and "OK", cancelling gives Rejected and "CANCEL", and closing the
        // window gives Rejected with an empty result.
        const int codigo = dlg.exec();
        const std::string caso = c.acao ? c.acao : "close";
        EXPECT_EQ(codigo, c.codigo) << caso;
        EXPECT_EQ(dlg.resultado(), c.resultado) << caso;
        // Only saving writes Config_PDV; cancelling and closing leave no file.
        EXPECT_EQ(Existe_Config_PDV(), c.gravou) << caso;
        if (c.gravou) {
            EXPECT_EQ(Le_Path_BD(), "localHost:/pdv/x.kzt");
        }
    }

    // Remote access saves the server as typed.
    Ambiente amb;
    TGer_Path_Banco_Dados dlg;
    dlg.show();
    clica(&dlg, "chkRemoto");
    // The server is typed only after the remote button is clicked, since that box is hidden on
    // local access.
    filho<QLineEdit>(&dlg, "edtServidor")->setText("srv01");
    filho<QLineEdit>(&dlg, "edtPath")->setText("D:\\BD\\X.KZT");
    clica(&dlg, "btnSalvar");
    EXPECT_EQ(Le_Path_BD(), "srv01:D:\\BD\\X.KZT");
    dlg.grab().save("/tmp/tger_path_banco_dados.png");
}

TEST(TGer_Path_Banco_Dados, TestConnectionReportsAndAlwaysDetaches)
{
    Ambiente amb;
    // A real empty database, so the first test connects and the second, against a missing file,
    // fails.
    Cria_Banco_Vazio(amb.pasta.caminho("pdv.kzt"));
    TGer_Path_Banco_Dados dlg;
    dlg.show();
    auto* path = filho<QLineEdit>(&dlg, "edtPath");

    path->setText(amb.pasta.caminho("pdv.kzt"));
    clica(&dlg, "btnTestaconexao");
    // The test connection is named with a lowercase "localhost:" prefix, unlike the "localHost:"
    // that is saved.
    EXPECT_EQ(dlg.ibtTeste().nome(), "localhost:" + amb.pasta.caminho("pdv.kzt"));
    // The test connection is closed again after a successful test, not only after a failed one.
    EXPECT_FALSE(dlg.ibtTeste().conectado());

    path->setText(amb.pasta.caminho("falta.kzt"));
    clica(&dlg, "btnTestaconexao");
    EXPECT_FALSE(dlg.ibtTeste().conectado());

    // Both outcomes are reported in click order, first the success and then the error.
    EXPECT_EQ(amb.dialogos.textos(), QStringList({"Conexão OK...", "Erro na conexão..."}));
    EXPECT_FALSE(Existe_Config_PDV());  // testing saves nothing
    EXPECT_EQ(filho<QAbstractButton>(&dlg, "btnTestaconexao")->text(), "Testar conexão do banco de  dados ...");
}

TEST(TGer_Path_Banco_Dados, RestartAndBrowseGoThroughTheirActions)
{
    Ambiente amb;
    TGer_Path_Banco_Dados dlg;
    dlg.show();
    // With no restart action defined, the button only reports that it is unavailable.
    clica(&dlg, "btnReiniciarFB");
    EXPECT_EQ(amb.dialogos.textos(), QStringList({"Reinício do Firebird não disponível."}));

    int chamadas = 0;
    // The comma operator increments the counter and then returns 0 as the action's result.
    dlg.Define_Reinicio_Firebird([&chamadas] { return ++chamadas, 0; });
    clica(&dlg, "btnReiniciarFB");
    EXPECT_EQ(chamadas, 1);

    dlg.Define_Escolha_Arquivo([](QWidget*) { return QStringLiteral("/dados/outro.KZT"); });
    clica(&dlg, "btn_busca_logo");
    EXPECT_EQ(filho<QLineEdit>(&dlg, "edtPath")->text(), "/dados/outro.KZT");
    // An empty string from the chooser means nothing was picked, and the path box keeps its
    // earlier text.
    dlg.Define_Escolha_Arquivo([](QWidget*) { return QString(); });  // gave up: the path stays
    clica(&dlg, "btn_busca_logo");
    EXPECT_EQ(filho<QLineEdit>(&dlg, "edtPath")->text(), "/dados/outro.KZT");
}
