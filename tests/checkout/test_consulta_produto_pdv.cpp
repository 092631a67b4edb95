// The till's empty code field opens the real product search window and sells
// the product chosen there.
#include "data/config_geral.h"
#include "tela_pdv_teste.h"
#include "util/busca_pessoa_produto.h"
#include "util/grade_rapida.h"

namespace {

// Besides the till screen it inherits, this fixture adds a real product search over both
// databases.
class ConsultaProdutoPdvTest : public TelaPdvTest {
protected:
    void configura() override
    {
        // Turns on product search at the till through its reference setting.
        Grava_Valor_Referencia(*pdv, "edtPermiteCons_Produto", "B", true);
        Executa_Script(merkal->ibtMerkal, Texto_Fixture("merkal_consulta.sql"));
        // Only FEIJAO PRETO matches "feij", so confirming the first grid row sells it at 7,45.
        Executa_Script(merkal->ibtMerkal, R"(
            INSERT INTO MERCADORIAS (COD_RED, COD_BAR, NOM_MER, VLR_VEN) VALUES (10, '7891000100103', 'ARROZ TIPO 1 5KG', 20.9);
            INSERT INTO MERCADORIAS (COD_RED, COD_BAR, NOM_MER, VLR_VEN) VALUES (20, '20', 'FEIJAO PRETO', 7.45);
        )");
        BancosConsulta bancos;
        bancos.pdv = pdv.get();
        bancos.merkal = merkal.get();
        busca = std::make_unique<BuscaPessoaProduto>(bancos);
        // Installed as the default so that the search window the till opens uses these two
        // databases.
        Instala_Busca_Dados_Padrao(busca.get());
    }
    void TearDown() override
    {
        // The default is cleared before the base teardown and before busca is released, so it
        // never refers to a destroyed search.
        Instala_Busca_Dados_Padrao(nullptr);
        TelaPdvTest::TearDown();
        busca.reset();
    }

    std::unique_ptr<BuscaPessoaProduto> busca;
};

}  // namespace

TEST_F(ConsultaProdutoPdvTest, CampoVazioVendeOProdutoEscolhidoNaConsulta)
{
    // The handler is set before the empty code is entered, because that entry opens the modal
    // window. The handler types the filter, moves to the grid and confirms.
    quandoModal([](QWidget* m) {
        ::digita(m, "feij");
        ::tecla(m, Qt::Key_Return);  // to the grid
        ::tecla(m, Qt::Key_Return);  // chosen
    });
    digita("");
    EXPECT_EQ(total->text(), "7,45");

    // Leaving the search with Esc sells nothing.
    quandoModal([](QWidget* m) { ::tecla(m, Qt::Key_Escape); });
    digita("");
    EXPECT_EQ(total->text(), "7,45");
    // No dialog was left waiting for an answer.
    EXPECT_EQ(dialogos.semResposta(), 0);
}
