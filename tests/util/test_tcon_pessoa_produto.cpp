// The customer and product search windows through the look-up service, driven
// with real keys on the offscreen platform.
#include "consulta_teste.h"
#include "teclado_modal.h"
#include "util/busca_pessoa_produto.h"
#include "util/grade_rapida.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

// Each test gets a fresh BuscaPessoaProduto over the base fixture's databases. It is built after
// the base SetUp and reset before the base TearDown, so it never exists without them.
class ConsultaPessoaProdutoTest : public ConsultaTeste {
protected:
    void SetUp() override
    {
        ConsultaTeste::SetUp();
        busca = std::make_unique<BuscaPessoaProduto>(bancos());
    }
    void TearDown() override
    {
        busca.reset();
        ConsultaTeste::TearDown();
    }

    // A modal that is not a Tcon_pessoa_produto records a failure here.
    static Tcon_pessoa_produto* janela(QWidget* modal)
    {
        auto* j = qobject_cast<Tcon_pessoa_produto*>(modal);
        EXPECT_TRUE(j);
        return j;
    }

    std::unique_ptr<BuscaPessoaProduto> busca;
};

}  // namespace

// In the search box the first Return moves focus to the grid. The second chooses the row whose key
// is "2", and the call returns "02".
TEST_F(ConsultaPessoaProdutoTest, EnterEscolheALinhaEscDevolveZeroMesmoComLinhaSelecionada)
{
    quandoModal([](QWidget* m) {
        EXPECT_EQ(m->focusWidget(), janela(m)->edtPesquisa);
        digita(m, "jose");  // the default order is by name
        tecla(m, Qt::Key_Return);
        EXPECT_EQ(m->focusWidget(), janela(m)->grid);
        tecla(m, Qt::Key_Return);
    });
    EXPECT_EQ(busca->Busca_dados_padrao({"Cliente"}), "02");

    // The same window comes back on the row chosen; Esc chooses nothing.
    Tcon_pessoa_produto* clientes = busca->janelaClientes();
    quandoModal([clientes](QWidget* m) {
        EXPECT_EQ(m, clientes);
        EXPECT_EQ(janela(m)->grid->chaveAtual(), "2");
        tecla(m, Qt::Key_Escape);
    });
    // The type word is read without regard to case ("Cliente", "CLIENTE"). Esc gives "0" although
    // the grid still has a current row and the window still holds "02".
    EXPECT_EQ(busca->Busca_dados_padrao({"CLIENTE"}), "0");
    EXPECT_EQ(clientes->resultado(), "02");  // kept by the window, not used without OK

    // The till and the payment screen get nothing at all, and keep what they had.
    quandoModal([](QWidget* m) { tecla(m, Qt::Key_F10); });
    EXPECT_EQ(busca->Busca("CLIENTE"), "");
    quandoModal([](QWidget* m) { janela(m)->btnOk->click(); });
    EXPECT_EQ(busca->Busca("CLIENTE"), "02");
    // With no handler queued, "FORNECEDOR" gives "0".
    EXPECT_EQ(busca->Busca_dados_padrao({"FORNECEDOR"}), "0");
}

// The inner handler is queued before the click, so it is waiting when the new-client form goes
// modal. The saved client's key, 11, comes back as the choice, and its name is stored in upper
// case.
TEST_F(ConsultaPessoaProdutoTest, ClienteIncluidoVoltaComoEscolhido)
{
    quandoModal([](QWidget* m) {
        quandoModal([](QWidget* form) {
            form->findChild<QLineEdit*>("edtCNPJCPF")->setText("123.456.789-09");
            form->findChild<QLineEdit*>("edtNome")->setText("Ana Lima");
            form->findChild<QAbstractButton*>("btnSave")->click();
        });
        janela(m)->btnIncluirCliente->click();
    });
    EXPECT_EQ(busca->Busca_dados_padrao({"CLIENTE"}), "11");
    EXPECT_EQ(cliente(11, "nome || '|' || cpf"), "ANA LIMA|123.456.789-09");
    // A client search does not build the product window.
    EXPECT_FALSE(busca->janelaProdutos());

    // A form left without saving leaves the window open.
    quandoModal([](QWidget* m) {
        quandoModal([](QWidget* form) { tecla(form, Qt::Key_Escape); });
        janela(m)->btnIncluirCliente->click();
        EXPECT_TRUE(m->isVisible());
        tecla(m, Qt::Key_Escape);
    });
    EXPECT_EQ(busca->Busca_dados_padrao({"CLIENTE"}), "0");
}

// "SO_MONTA_PRODUTO" builds and fills the product window without showing it and returns "0". The
// grid already has its two active rows and cod_red as key, and the later product search reuses
// that same window.
TEST_F(ConsultaPessoaProdutoTest, ProdutosDaLojaComPaginaEPreparoAntecipado)
{
    EXPECT_EQ(busca->Busca_dados_padrao({"SO_MONTA_PRODUTO"}), "0");
    Tcon_pessoa_produto* produtos = busca->janelaProdutos();
    ASSERT_TRUE(produtos);
    EXPECT_FALSE(produtos->isVisible());
    EXPECT_FALSE(produtos->primeiraAtivacao());
    EXPECT_EQ(produtos->grid->rowCount(), 2);  // only the active products
    EXPECT_EQ(produtos->colunaChave(), "cod_red");

    quandoModal([](QWidget* m) {
        Tcon_pessoa_produto* j = janela(m);
        EXPECT_EQ(m->focusWidget(), j->edtPesquisa);
        EXPECT_FALSE(j->btnIncluirCliente->isVisible());
        digita(m, "FEI");
        // Each click on btnPage toggles between the PAGINA and GRADE views. The button text and
        // tooltip name the other view, and pnlPage is shown in page view.
        j->btnPage->click();
        EXPECT_EQ(j->visao(), "PAGINA");
        EXPECT_EQ(j->btnPage->text(), "Lista");
        EXPECT_EQ(j->btnPage->toolTip(), "Alternar visualização para grade");
        EXPECT_TRUE(m->findChild<QWidget*>("pnlPage")->isVisible());
        j->btnPage->click();
        EXPECT_EQ(j->visao(), "GRADE");
        EXPECT_EQ(j->btnPage->toolTip(), "Alternar visualização para página");
        j->btnOk->click();
    });
    EXPECT_EQ(busca->Busca_dados_padrao({"produto"}), "020");
    EXPECT_EQ(busca->janelaProdutos(), produtos);
}
