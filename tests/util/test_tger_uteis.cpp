// The utility module: the error report, the required-fields collector, the
// colours of the settings and the tool bar buttons.
#include "aplicacao_qt.h"
#include "teclado_modal.h"
#include "base/dialogos.h"
#include "base/erros.h"
#include "base/rotina_atual.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/firebird.h"
#include "support/banco_teste.h"
#include "util/busca_dados_padrao.h"
#include "util/erros_de_sistema.h"
#include "util/estilo_uteis.h"
#include "util/tger_uteis.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

#include <new>

namespace {

// An object whose event handler fails with the exception it was given.
class ObjetoQueFalha : public QObject {
    Q_OBJECT
public:
    // Run on each user event; while it is empty the event is handled without failing, as the last
    // step of the first test needs.
    std::function<void()> falha;
    // Counts every user event that reached the handler, failing or not, because the count goes up
    // before falha runs.
    int entregues = 0;
    // Only QEvent::User is intercepted; every other type goes to QObject::event, so events Qt
    // sends itself, such as the parent change from setParent in the window test, are handled as
    // usual.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++entregues;
        if (falha)
            falha();
        return true;
    }
};

// A screen of the program, named by its class in the error report.
class TelaQueReporta : public QDialog {
    Q_OBJECT
};

// Installs DialogosRoteirizados per test so the error report is recorded in mostrados() rather
// than shown, and removes it in TearDown so later tests do not write into a destroyed object.
class UteisComDialogos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before any event is delivered through qApp->notify.
        garanteAplicacao();
        Instala_Dialogos(&dialogos);
    }
    void TearDown() override { Instala_Dialogos(nullptr); }
    // Delivers a user event to `objeto` the way AplicacaoMerkal::notify does.
    bool entrega(ObjetoQueFalha& objeto)
    {
        QEvent evento(QEvent::User);
        // As the tests show, Entrega_Sem_Excecao gives false when the handler threw, after
        // reporting, and notify's own result otherwise; the object is passed so the report can
        // name its form.
        return Entrega_Sem_Excecao([&] { return qApp->notify(&objeto, &evento); }, &objeto);
    }
    DialogosRoteirizados dialogos;
};

}  // namespace

// Each case pairs an exception with the class name and description the report must show: the
// Firebird error appears as EIBInterBaseError, std::bad_alloc as EOutOfMemory, and a standard
// exception with no mapping of its own falls back to Exception.
TEST_F(UteisComDialogos, ExceptionInAnEventHandlerIsReportedAndTheProgramGoesOn)
{
    struct Caso {
        std::function<void()> falha;
        QString mensagem, classe, descricao;
    };
    const Caso casos[] = {
        {[] { throw EConvertError("'12,x' não é um valor válido"); }, "'12,x' não é um valor válido", "EConvertError",
         "Erro de conversão de tipos"},
        {[] { throw Exception("falhou"); }, "falhou", "Exception",
         "Exceção genérica, usada apenas como ancestral de todas as outras exceções"},
        {[] { throw fb::ErroFirebird("lock conflict", {}); }, "lock conflict", "EIBInterBaseError",
         "Classe de erro nao catalogada"},
        {[] { throw std::bad_alloc(); }, "std::bad_alloc", "EOutOfMemory", "Memória insuficiente"},
        {[] { throw std::runtime_error("de fora"); }, "de fora", "Exception",
         "Exceção genérica, usada apenas como ancestral de todas as outras exceções"},
    };
    ObjetoQueFalha objeto;
    // Sets the text the report prints after "Ultima funcao:".
    Define_Rotina_Atual("Tmov_PDV.addItem");
    for (const Caso& c : casos) {
        // Cleared per case so the size check counts only this case's report.
        dialogos.limpa();
        objeto.falha = c.falha;
        EXPECT_FALSE(entrega(objeto));
        ASSERT_EQ(dialogos.mostrados().size(), 1u) << c.classe.toStdString();
        const auto& m = dialogos.mostrados().front();
        EXPECT_EQ(m.tipo, "Confirma");
        EXPECT_EQ(m.titulo, "Erro de sistema");
        EXPECT_EQ(m.botoes, 3);
        // For the first case the text is the message, a blank line, "Classe de erro: EConvertError
        // = Erro de conversão de tipos", then the last function and the form, joined by CRLF; with
        // no window involved the form is the failing object's class.
        EXPECT_EQ(m.texto, c.mensagem + "\r\n\r\nClasse de erro: " + c.classe + " = " + c.descricao +
                               "\r\nUltima funcao: Tmov_PDV.addItem\r\nFormulario: ObjetoQueFalha");
    }
    EXPECT_EQ(Rotina_Atual(), "Tmov_PDV.addItem");  // the report keeps the marker

    // The next event is delivered as usual.
    dialogos.limpa();
    objeto.falha = nullptr;
    EXPECT_TRUE(entrega(objeto));
    // Five failing deliveries plus this clean one make six.
    EXPECT_EQ(objeto.entregues, int(std::size(casos)) + 1);
    EXPECT_TRUE(dialogos.mostrados().empty());
}

// The form named in the report is chosen in this order: a modal dialog, else the active window,
// else the window holding the failing object, else the object's own class.
TEST_F(UteisComDialogos, ReportNamesTheWindowTheOperatorWasIn)
{
    ObjetoQueFalha objeto;
    objeto.falha = [] { throw Exception("falhou"); };
    auto formulario = [&] {
        dialogos.limpa();
        entrega(objeto);
        // Takes everything after the label, which ends the text; an empty string means no report
        // was shown.
        return dialogos.mostrados().empty() ? QString() : dialogos.mostrados().front().texto.section("Formulario: ", 1);
    };

    // No window at all: the object that failed.
    EXPECT_EQ(formulario(), "ObjetoQueFalha");

    // No active window: the window the object belongs to.
    TelaQueReporta tela;
    auto* rotulo = new QLabel(&tela);
    // Formulario_Do_Erro names the label's window, not the label itself.
    EXPECT_EQ(Formulario_Do_Erro(rotulo), "TelaQueReporta");
    // The object is not a widget, so it is hung under the label to belong to the window.
    objeto.setParent(rotulo);
    EXPECT_EQ(formulario(), "TelaQueReporta");
    // Detached so later steps rely on the active window alone, and so that tela, declared later
    // and therefore destroyed first, does not delete this stack object.
    objeto.setParent(nullptr);

    // The active window, whatever object failed.
    tela.show();
    ativaJanela(&tela);
    EXPECT_EQ(formulario(), "TelaQueReporta");

    // A modal window on top of it wins.
    QString doModal;
    QDialog dialogo(&tela);
    // The callback runs while the dialog is modal, so the report is taken then; reject is needed,
    // or exec would never return.
    quandoModal([&](QWidget* modal) {
        doModal = formulario();
        static_cast<QDialog*>(modal)->reject();
    });
    dialogo.exec();
    // dialogo is a plain QDialog, so its class wins over TelaQueReporta, still active beneath it.
    EXPECT_EQ(doModal, "QDialog");
}

// EAbort is a silent abort: the delivery still fails, but no report is shown.
TEST_F(UteisComDialogos, SilentAbortShowsNothing)
{
    ObjetoQueFalha objeto;
    objeto.falha = [] { throw EAbort("abortado"); };
    EXPECT_FALSE(entrega(objeto));
    EXPECT_TRUE(dialogos.mostrados().empty());
}

// Commands match without regard to case: MONTAR adds a field, LIMPAR empties the list, TESTAR
// passes on an empty list without a dialog, and an unknown command answers false.
TEST_F(UteisComDialogos, RequiredFieldsCollector)
{
    Tger_uteis uteis(nullptr, nullptr);
    EXPECT_TRUE(uteis.MensagemObrigatorio("testar", "Campos obrigatórios:"));  // nothing collected
    EXPECT_TRUE(uteis.MensagemObrigatorio("LIMPAR"));
    EXPECT_TRUE(uteis.MensagemObrigatorio("montar", "Nome"));
    EXPECT_TRUE(uteis.MensagemObrigatorio("MONTAR", "CPF"));
    EXPECT_FALSE(uteis.MensagemObrigatorio("OUTRO", "x"));
    EXPECT_TRUE(dialogos.mostrados().empty());

    // With Nome and CPF collected, the test fails and asks a question showing the heading, a blank
    // line and each field followed by CRLF.
    EXPECT_FALSE(uteis.MensagemObrigatorio("TESTAR_SPEED", "Campos obrigatórios:"));
    ASSERT_EQ(dialogos.mostrados().size(), 1u);
    EXPECT_EQ(dialogos.mostrados()[0].texto, "Campos obrigatórios:\r\n\r\nNome\r\nCPF\r\n");
    EXPECT_EQ(dialogos.mostrados()[0].titulo, "Pergunta");
    EXPECT_EQ(dialogos.mostrados()[0].botoes, 4);
    // Showing the list empties it, so the same test now passes with no second dialog.
    EXPECT_TRUE(uteis.MensagemObrigatorio("TESTAR", "Campos obrigatórios:"));  // cleared by the test

    // A field collected and then cleared leaves nothing to report; the count stays at the one
    // earlier dialog.
    uteis.MensagemObrigatorio("MONTAR", "Nome");
    uteis.MensagemObrigatorio("LIMPAR");
    EXPECT_TRUE(uteis.MensagemObrigatorio("TESTAR", "Campos obrigatórios:"));
    EXPECT_EQ(dialogos.mostrados().size(), 1u);
}

// With no database given, the lookup answers an empty string and shows the unavailable message
// once.
TEST_F(UteisComDialogos, LookUpNotAvailableAnswersEmpty)
{
    Tger_uteis uteis(nullptr, nullptr);
    EXPECT_EQ(uteis.Busca_dados_padrao("CLIENTE"), "");
    ASSERT_EQ(dialogos.mostrados().size(), 1u);
    EXPECT_EQ(dialogos.mostrados()[0].texto, QString::fromUtf8(MENSAGEM_PESQUISA_INDISPONIVEL));
}

// Numbers, decimal or hex after "$", hold red in the lowest byte: 13426175 is hex CCDDFF, so red
// FF is 255, green DD is 221 and blue CC is 204. Names match without regard to case, system
// colours follow the application palette by name or number, and empty, clNone or unknown text
// gives the default.
TEST(Tger_uteis, ColoursOfTheSettings)
{
    garanteAplicacao();
    const QColor padrao(1, 2, 3);
    const std::pair<const char*, QColor> casos[] = {
        {"clBtnFace", QApplication::palette().color(QPalette::Button)},
        {"-16777201", QApplication::palette().color(QPalette::Button)},  // clBtnFace as a number
        {"$00FF0000", QColor(0, 0, 255)},                                // blue-green-red bytes
        {"255", QColor(255, 0, 0)},
        {"13426175", QColor(255, 221, 204)},
        {"clred", QColor(255, 0, 0)},
        {"clNavy", QColor(0, 0, 128)},
        {"", padrao},
        {"clNone", padrao},
        {"azul", padrao},
    };
    for (const auto& [texto, cor] : casos)
        EXPECT_EQ(Cor_Delphi(texto, padrao), cor) << texto;
}

TEST(Tger_uteis, StyleCompanyCodeAndOptionsFromTheSettings)
{
    garanteAplicacao();
    PastaTeste pasta;
    // A new database built from local.sql in the test folder, so the settings recorded below start
    // from a known state.
    TdtmPDV pdv(Cria_Banco_Fixture(pasta.caminho("uteis.kzt"), {"local.sql"}));
    pdv.dtmConectBanco(true);
    // The second argument names the value's type, integer, string or boolean by the values given;
    // company 12 is read back zero-padded as "012".
    Grava_Valor_Referencia(pdv, "codigo_da_empresa", "I", 12);
    Grava_Valor_Referencia(pdv, "ger_nomedafonte", "S", "DejaVu Sans");
    Grava_Valor_Referencia(pdv, "ger_tam_dafonte", "I", 0);  // 0 keeps the default size
    Grava_Valor_Referencia(pdv, "ger_cor_daGrade", "S", "clWhite");
    Grava_Valor_Referencia(pdv, "chkPendente", "B", true);

    Tger_uteis uteis(&pdv, nullptr);
    EXPECT_EQ(uteis.Load_Cod_Empresa(), "012");
    EXPECT_EQ(uteis.estilo().fonte, "DejaVu Sans");
    EXPECT_EQ(uteis.estilo().tamanhoFonte, 9);
    EXPECT_EQ(uteis.estilo().corFundo, QColor(255, 255, 255));
    // No zebra colour is recorded, so the style leaves it invalid.
    EXPECT_FALSE(uteis.estilo().corZebra.isValid());
    // Options are read only by this call: chkPendente true sets pendente, and ctrlEstoque, never
    // recorded, stays false.
    uteis.Selecionar_opcoes_Liberadas_do_Sistema();
    EXPECT_TRUE(uteis.opcoes().pendente);
    EXPECT_FALSE(uteis.opcoes().ctrlEstoque);

    QLabel rotulo;
    // The null entry is skipped; the label gets the font family and the grid colour as its window
    // background.
    uteis.ConfiguraFonte_TLabel({&rotulo, nullptr});
    EXPECT_EQ(rotulo.font().family(), "DejaVu Sans");
    EXPECT_EQ(rotulo.palette().color(QPalette::Window), QColor(255, 255, 255));
    pdv.dtmRollback();
}

TEST(Tger_uteis, EmitterWarningsOncePerRun)
{
    garanteAplicacao();
    DialogosRoteirizados dialogos;
    Instala_Dialogos(&dialogos);
    PastaTeste pasta;
    TdtmPDV pdv(Cria_Banco_Fixture(pasta.caminho("emissor.kzt"), {"local.sql"}));
    pdv.dtmConectBanco(true);
    Tger_uteis uteis(&pdv, nullptr);

    uteis.Tratar_forms_NFCE_interno_Desativado("criar");  // emitter not in the checkout: nothing
    EXPECT_EQ(uteis.estado_emissor(), 0);
    // With the emitter turned on in the checkout and only the TXT path set, each call warns about
    // a different setting.
    Grava_Valor_Referencia(pdv, "nfce_chkEmissorNoPDV", "B", true);
    Grava_Valor_Referencia(pdv, "NFCE_edtPathNFCE_TXT", "S", pasta.caminho("nfce"));
    uteis.Tratar_forms_NFCE_interno_Desativado("criar");
    uteis.Tratar_forms_NFCE_interno_Desativado("criar");
    ASSERT_EQ(dialogos.mostrados().size(), 2u);
    EXPECT_TRUE(dialogos.mostrados()[0].texto.contains("\"Path de comunicação NFC-e (TXT/Schemas)\""));
    EXPECT_TRUE(dialogos.mostrados()[1].texto.contains("\"Endereço de comunicação NFC-e BD\""));
    // After two warnings the emitter state is 2; with the emitter off it stayed 0.
    EXPECT_EQ(uteis.estado_emissor(), 2);
    pdv.dtmRollback();
    Instala_Dialogos(nullptr);
}

// Each call places one item on the panel by index: index 1 at x 10, index 2 at x 50, each button
// 30 by 27 at y 2, and the panel gets height 30; the word matches without regard to case.
TEST(Tger_uteis, ToolBarButtonPlaceHintAndMissingPicture)
{
    garanteAplicacao();
    Tger_uteis uteis(nullptr, nullptr);
    QFrame painel;
    auto* sair = new QToolButton(&painel);
    auto* lista = new QToolButton(&painel);
    uteis.configuraBotoesSpeed("sair", "do cadastro", &painel, 1, sair);
    uteis.configuraBotoesSpeed("LISTA", "Relação", &painel, 2, lista);
    // PIPE takes no button; it adds a QFrame named "pipe" plus the index, placed after the second
    // button at x 85.
    uteis.configuraBotoesSpeed("PIPE", "", &painel, 2, nullptr);
    EXPECT_EQ(painel.height(), 30);
    EXPECT_EQ(sair->geometry(), QRect(10, 2, 30, 27));
    EXPECT_EQ(lista->geometry(), QRect(50, 2, 30, 27));
    // For "sair" the hint is prefixed with "Sair "; for LISTA it is used as given.
    EXPECT_EQ(sair->toolTip(), "Sair do cadastro");
    EXPECT_EQ(lista->toolTip(), "Relação");
    // No "Imagens" folder here: the style's icon of the same meaning stands in.
    EXPECT_FALSE(sair->icon().isNull());
    auto* pipe = painel.findChild<QFrame*>("pipe2");
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->x(), 85);

    uteis.configuraEnableBotoesSpeed({sair, lista}, "desabilitado");
    EXPECT_FALSE(sair->isEnabled());
    // An unrecognised state does not re-enable the button.
    uteis.configuraEnableBotoesSpeed({sair}, "outro");
    EXPECT_FALSE(sair->isEnabled());
}

#include "test_tger_uteis.moc"
