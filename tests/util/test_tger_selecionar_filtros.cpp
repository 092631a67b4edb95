// The filter dialog and the password prompt, driven by real key presses on
// the offscreen platform; the filter list of a grid on an embedded database.
#include "base/dialogos.h"
#include "data/dtm_pdv.h"
#include "data/filtros_grid.h"
#include "data/grids_rapidos.h"
#include "util/tger_selecionar_filtros.h"
#include "aplicacao_qt.h"
#include "support/banco_teste.h"
#include "teclado_modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every test shares the one dialog returned by Dialogo_Selecionar_Filtros, so each call first
// copies a new filter into it. The scripted dialog service records the messages.
class FiltrosDialogoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { garanteAplicacao(); }
    void SetUp() override { Instala_Dialogos(&dialogos); }
    void TearDown() override { Instala_Dialogos(nullptr); }

    // Shows the kept dialog for `filtro`; true for OK.
    bool mostra(const DefinicaoFiltro& filtro)
    {
        Tger_Selecionar_Filtros& d = Dialogo_Selecionar_Filtros();
        d.filtro = filtro;
        return d.exec() == QDialog::Accepted;
    }
    QString condicao() { return Dialogo_Selecionar_Filtros().condicao(); }
    // Keeps only the recorded messages of the given type, in the order shown.
    QStringList mensagens(const char* tipo)
    {
        QStringList r;
        for (const auto& m : dialogos.mostrados())
            if (m.tipo == QLatin1String(tipo))
                r << m.texto;
        return r;
    }

    DialogosRoteirizados dialogos;
};

// The mode goes into tem_sql: "F" for free text, "O" for an option group and "T" for a look-up
// list, as used below. The logical operator defaults to "00" and the field to "campo".
DefinicaoFiltro Filtro(const QString& modo, const QString& tipo, const QString& op1, const QString& op2 = {},
                       const QString& logico = "00")
{
    DefinicaoFiltro f;
    f.nome_filtro = "Teste";
    f.tem_sql = modo;
    f.tipo_dado = tipo;
    f.var_filtro = "campo";
    f.operador_filtro = op1;
    f.operador_filtro_2 = op2;
    f.operador_logico = logico;
    f.script_tmp = "Sem_Default^^Sem_CaseSensitive^^^";
    return f;
}

// Lists the visible children whose class inherits the named one, used to count radio buttons and
// text boxes.
QList<QWidget*> Visiveis(QWidget* d, const char* tipo)
{
    QList<QWidget*> r;
    for (QWidget* w : d->findChildren<QWidget*>())
        if (w->inherits(tipo) && w->isVisible())
            r << w;
    return r;
}

void Clica(QWidget* d, const char* botao) { d->findChild<QPushButton*>(botao)->click(); }

}  // namespace

// Pede_Senha_Na_Tela shows the kept prompt titled "Senha" with the given text as label. The box is
// masked and focused, and Senha_Exata accepts only the exact text.
TEST_F(FiltrosDialogoTeste, PasswordPromptAcceptsExactlyTheExpectedText)
{
    QWidget* primeiro = nullptr;
    QString titulo, rotulo;
    bool mascarado = false, focado = false;
    quandoModal([&](QWidget* d) {
        primeiro = d;
        titulo = d->windowTitle();
        auto* edt = d->findChild<QLineEdit*>("edtSenha1");
        rotulo = d->findChild<QLabel*>("lblSenha1")->text();
        mascarado = edt->echoMode() == QLineEdit::Password;
        focado = d->focusWidget() == edt && d->findChild<QWidget*>("pnlSenha")->isVisible();
        digita(d, "Dia2024");
        tecla(d, Qt::Key_Return);
    });
    EXPECT_TRUE(Pede_Senha_Na_Tela("Senha do dia: 01/02/24", Senha_Exata("Dia2024")));
    EXPECT_EQ(titulo, "Senha");
    EXPECT_EQ(rotulo, "Senha do dia: 01/02/24");
    EXPECT_TRUE(mascarado);
    EXPECT_TRUE(focado);
    EXPECT_TRUE(dialogos.mostrados().empty());

    // A wrong one (case counts) is refused, the box emptied, and the right one still accepted.
    QString depoisDoErro = "?";
    quandoModal([&](QWidget* d) {
        EXPECT_EQ(d, primeiro);  // the dialog is kept between uses
        EXPECT_EQ(d->findChild<QLineEdit*>("edtSenha1")->text(), "");
        digita(d, "dia2024");
        tecla(d, Qt::Key_Return);
        depoisDoErro = d->findChild<QLineEdit*>("edtSenha1")->text();
        EXPECT_TRUE(d->isVisible());
        digita(d, "Dia2024");
        Clica(d, "btnConfirma");
    });
    EXPECT_TRUE(Pede_Senha_Na_Tela("Senha:", Senha_Exata("Dia2024")));
    EXPECT_EQ(depoisDoErro, "");
    ASSERT_EQ(dialogos.mostrados().size(), 1u);
    EXPECT_EQ(dialogos.mostrados()[0].tipo, "Confirma");
    EXPECT_EQ(dialogos.mostrados()[0].texto, "Senha inválida");
    EXPECT_EQ(dialogos.mostrados()[0].botoes, 3);

    // Esc refuses even when the right text was typed.
    quandoModal([](QWidget* d) {
        digita(d, "Dia2024");
        tecla(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(Pede_Senha_Na_Tela("Senha:", Senha_Exata("Dia2024")));
}

// The free-text label reads "contendo o texto..." and the second box is hidden. Esc does not close
// this dialog. The value is put in upper case inside "%" for a like on upper(field).
TEST_F(FiltrosDialogoTeste, FreeTextGivesTheConditionAndEscDoesNotClose)
{
    DefinicaoFiltro f = Filtro("F", "A = String", "08 Like %<parametro>%");
    f.nome_filtro = "Nome do cliente";
    f.var_filtro = "pes_nom";
    QString titulo, rotulo;
    bool segundoVisivel = true, abertoAposEsc = false;
    quandoModal([&](QWidget* d) {
        titulo = d->windowTitle();
        rotulo = d->findChild<QLabel*>("lblTexto1")->text();
        segundoVisivel = d->findChild<QLineEdit*>("edtTexto2")->isVisible();
        tecla(d, Qt::Key_Escape);
        abertoAposEsc = d->isVisible();
        digita(d, "silva");
        Clica(d, "btnConfirma");
    });
    ASSERT_TRUE(mostra(f));
    EXPECT_EQ(condicao(), "(upper(pes_nom) like '%SILVA%')");
    EXPECT_EQ(titulo, "Filtrar por: Nome do cliente");
    EXPECT_EQ(rotulo, "contendo o texto...");
    EXPECT_FALSE(segundoVisivel);
    EXPECT_TRUE(abertoAposEsc);
}

// "02 >=" and "03 <=" become the two operators, joined by "and" from "01 = and". Each number box
// starts at "0", selected, so typing replaces it. The letter O is refused with a message and the
// dialog stays open.
TEST_F(FiltrosDialogoTeste, NumberRangeReadsBothBoxesAndRefusesText)
{
    const DefinicaoFiltro f = Filtro("F", "I = Integer", "02 >= Igual", "03 <=", "01 = and");
    QStringList rotulos;
    QString inicial;
    bool abertoAposErro = false;
    quandoModal([&](QWidget* d) {
        auto* e1 = d->findChild<QLineEdit*>("edtNumero1");
        auto* e2 = d->findChild<QLineEdit*>("edtNumero2");
        rotulos << d->findChild<QLabel*>("lblNumero1")->text() << d->findChild<QLabel*>("lblNumero2")->text();
        inicial = e1->text();
        digita(d, "10");  // the focused first box, its 0 selected
        e2->setFocus();
        e2->selectAll();
        digita(d, "2O");  // a letter O for a zero
        Clica(d, "btnConfirma");
        abertoAposErro = d->isVisible();
        e2->setFocus();
        e2->selectAll();
        digita(d, "20");
        Clica(d, "btnConfirma");
    });
    ASSERT_TRUE(mostra(f));
    EXPECT_EQ(condicao(), "((campo >= 10) and (campo <= 20))");
    EXPECT_EQ(inicial, "0");
    EXPECT_EQ(rotulos, (QStringList{"maior igual a...", "menor igual a..."}));
    EXPECT_TRUE(abertoAposErro);
    EXPECT_EQ(mensagens("Mensagem"), QStringList{"'2O' não é um valor numérico válido"});
}

// The options are "label=value" lines split by CR LF. The number of distinct x positions gives the
// columns: 16 options take 3, 8 take 2 and 7 take 1. The first option is checked at start, and the
// chosen value goes out quoted.
TEST_F(FiltrosDialogoTeste, OptionGroupColumnsFollowTheNumberOfOptions)
{
    const struct {
        int opcoes;
        int colunas;
    } casos[] = {{16, 3}, {8, 2}, {7, 1}};
    for (const auto& c : casos) {
        DefinicaoFiltro f = Filtro("O", "A = String", "01 = Igual");
        QStringList linhas;
        for (int i = 0; i < c.opcoes; ++i)
            linhas << QString("Opção %1=v%1").arg(i);
        f.script_sql = linhas.join("\r\n");
        QSet<int> xs;
        bool primeiraMarcada = false;
        quandoModal([&](QWidget* d) {
            const QList<QWidget*> radios = Visiveis(d, "QRadioButton");
            EXPECT_EQ(radios.size(), c.opcoes);
            for (QWidget* r : radios)
                xs.insert(r->x());
            primeiraMarcada = d->findChild<QRadioButton*>("rbOpcao0")->isChecked();
            d->findChild<QRadioButton*>("rbOpcao1")->setChecked(true);
            Clica(d, "btnConfirma");
        });
        ASSERT_TRUE(mostra(f)) << c.opcoes;
        EXPECT_EQ(xs.size(), c.colunas) << c.opcoes;
        EXPECT_TRUE(primeiraMarcada) << c.opcoes;
        EXPECT_EQ(condicao(), "(campo = 'v1')") << c.opcoes;
    }
}

// ">=" is not allowed for a string. No text box is shown, and "Confirma" leaves the dialog open,
// so only Cancel ends it, returning false with an empty condition.
TEST_F(FiltrosDialogoTeste, ForbiddenOperatorIsToldAndLeavesOnlyCancela)
{
    QList<QWidget*> caixas;
    QStringList ditas;
    bool abertoAposConfirma = false;
    quandoModal([&](QWidget* d) {
        caixas = Visiveis(d, "QLineEdit");
        Clica(d, "btnConfirma");
        abertoAposConfirma = d->isVisible();
        // The message comes once the dialog is up: read it on the next turn of the loop.
        QTimer::singleShot(0, d, [&, d] {
            ditas = mensagens("Mensagem");
            Clica(d, "btnCancela");
        });
    });
    EXPECT_FALSE(mostra(Filtro("F", "A = String", "02 >= Igual")));
    EXPECT_EQ(ditas, QStringList{"Operador relacional não habilitado para o tipo de dado"});
    EXPECT_TRUE(caixas.isEmpty());
    EXPECT_TRUE(abertoAposConfirma);
    EXPECT_EQ(condicao(), "");
}

// ---- With the local database -------------------------------------------------------

namespace {

// Adds a database built from the local scripts with the grid defaults applied.
class FiltrosGridDialogoTeste : public FiltrosDialogoTeste {
protected:
    void SetUp() override
    {
        FiltrosDialogoTeste::SetUp();
        Cria_Banco_Fixture(pasta.caminho("pdv.kzt"), {"local.sql", "local_grids.sql"});
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        ASSERT_TRUE(Ajusta_Padrao_dos_GRIDS(*pdv));
    }
    void TearDown() override
    {
        // The kept dialog keeps the pdv pointer it is given, so it is cleared before this database
        // goes away.
        Dialogo_Selecionar_Filtros().pdv = nullptr;  // the kept dialog outlives this database
        pdv.reset();
        FiltrosDialogoTeste::TearDown();
    }
    // Reads the id of the named filter of grid 1.
    qint64 filtro(const QString& nome)
    {
        return Primeira_Coluna(pdv->ibtPDV, "select nro_mrg_fil from menu_grid_rapido_filtros where nro_mrg=1 and "
                                            "nome_filtro='" + nome + "'")
            .value(0)
            .toLongLong();
    }

    PastaTeste pasta;
    std::unique_ptr<TdtmPDV> pdv;
};

}  // namespace

// Ticking a filter opens the dialog. Confirming returns reabrir with the base where plus " and "
// plus the condition, and remembers the condition for that filter. Cancelling asks to untick, does
// not reopen, and leaves nothing remembered. Unticking with no filter left reopens with only the
// base.
TEST_F(FiltrosGridDialogoTeste, TickingAsksRemembersAndRecomposesCancelUnticks)
{
    const QString opcao = "cad_pessoa_cliente";
    const qint64 nome = filtro("Nome do cliente");
    const qint64 codigo = filtro("Código");
    const QString base = "where  pes_cli_atv='T' and pes_atv='T'";

    quandoModal([](QWidget* d) {
        digita(d, "silva");
        Clica(d, "btnConfirma");
    });
    ResultadoFiltroGrid r = AtivaFiltroSql(*pdv, opcao, nome, true, {nome});
    EXPECT_FALSE(r.desmarcar);
    EXPECT_TRUE(r.reabrir);
    EXPECT_EQ(r.linhaWhere, base + " and (upper(pes_nom) like '%SILVA%')");
    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "Buscar", nome, ""), "(upper(pes_nom) like '%SILVA%')");

    quandoModal([](QWidget* d) { Clica(d, "btnCancela"); });
    r = AtivaFiltroSql(*pdv, opcao, codigo, true, {codigo, nome});
    EXPECT_TRUE(r.desmarcar);
    EXPECT_FALSE(r.reabrir);
    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "Buscar", codigo, ""), "");

    r = AtivaFiltroSql(*pdv, opcao, nome, false, {});
    EXPECT_TRUE(r.reabrir);
    EXPECT_EQ(r.linhaWhere, base);
}

// In look-up mode the list comes from script_sql. operador_logico names the key column and
// operador_filtro_2 the shown one. The list needs the database, so pdv is set before the dialog
// opens. With type "I" the key of index 2 goes unquoted as 3.
TEST_F(FiltrosGridDialogoTeste, LookUpListShowsTheRowsAndAnIntegerKeyGoesAsANumber)
{
    DefinicaoFiltro f = Filtro("T", "I", "");
    f.var_filtro = "nro_mrg";
    f.script_sql = "select nro_mrg, nome_da_opcao from menu_grid_rapido order by nro_mrg";
    f.operador_logico = "nro_mrg";
    f.operador_filtro_2 = "nome_da_opcao";
    QString primeiro;
    bool focado = false;
    quandoModal([&](QWidget* d) {
        auto* lista = d->findChild<QComboBox*>("cbxLookup");
        primeiro = lista->currentText();
        focado = d->focusWidget() == lista;
        lista->setCurrentIndex(2);
        Clica(d, "btnConfirma");
    });
    Dialogo_Selecionar_Filtros().pdv = pdv.get();
    ASSERT_TRUE(mostra(f));
    EXPECT_EQ(primeiro, "CAD_PESSOA_CLIENTE");
    EXPECT_TRUE(focado);
    EXPECT_EQ(condicao(), "(nro_mrg = 3)");
}
