// Item entry at the till screen: every form of code typed into the code
// field and the price each sold item carries, up to the recorded sale.
#include "checkout/gravacao_venda.h"
#include "data/config_geral.h"
#include "data/execucao.h"
#include "data/script_sql.h"
#include "tela_pdv_teste.h"

#include <QLineEdit>

namespace {

class ItensTelaPdvTest : public TelaPdvTest {
protected:
    void SetUp() override
    {
        TelaPdvTest::SetUp();
        unitario = tela->findChild<QLineEdit*>("edtUnitario");
        ASSERT_TRUE(unitario);
        // Products are read live from the store: these are there for the first scan.
        Executa_Script(merkal->ibtMerkal, R"(
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1, PRO_VLR_2, PRO_VLR_PROM,
              PRO_EM_PROM) VALUES (55, '0055', 'CAFE 500G', 'CAFE', 'UN', 10, 12, 8.99, 'T');
            INSERT INTO PRODUTO (PRO_COD, PRO_COD_BAR, PRO_NOM, PRO_APE, PRO_UNI, PRO_VLR_1)
              VALUES (1234, '1234', 'QUEIJO MUSSARELA KG', 'QUEIJO', 'KG', 24.90);
        )");
    }

    // The last item sold (the pending blank record follows it).
    const ItemVenda* ultimoVendido()
    {
        const ItemVenda* ultimo = nullptr;
        for (const ItemVenda* i : tela->venda().itensVisiveis())
            if (i != tela->venda().pendente())
                ultimo = i;
        return ultimo;
    }

    QLineEdit* unitario = nullptr;
};

TEST_F(ItensTelaPdvTest, CadaFormaDeCodigoVendeComOPrecoDaTabela)
{
    const struct {
        const char* codigo;
        const char* precoDigitado;  // nullptr: no price is asked for
        qint64 produto;
        double quantidade, preco, precoCadastro;
        int nroTab;
        double subTotal;
    } casos[] = {
        {"7891000100103", nullptr, 10, 1, 20.90, 20.90, 1, 20.90},
        {"07891000100103", nullptr, 10, 1, 20.90, 20.90, 1, 20.90},  // a reader's leading zero is dropped
        {"0000020", nullptr, 20, 1, 7.45, 7.45, 1, 7.45},             // so are several
        {"55", nullptr, 55, 1, 8.99, 8.99, 4, 8.99},                  // barcode "0055", on promotion
        {"2002000017888", nullptr, 20, 2.4, 7.45, 7.45, 1, 17.88},    // label of product 0020, 17,88
        {"1234/550", nullptr, 1234, 0.221, 24.90, 24.90, 1, 5.50},    // 5,50 worth of product 1234
        {"40", "3,5", 40, 1, 3.5, 0, 1, 3.5},                         // no price: the typed one is sold
    };
    int itens = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        digita(c.codigo);
        ASSERT_EQ(unitario->isReadOnly(), c.precoDigitado == nullptr);
        if (c.precoDigitado) {
            unitario->setText(c.precoDigitado);
            tecla(unitario, Qt::Key_Return);
            ASSERT_TRUE(unitario->isReadOnly());
        }
        const ItemVenda* item = ultimoVendido();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->cod_item, ++itens);
        EXPECT_EQ(item->cod_pro, c.produto);
        EXPECT_DOUBLE_EQ(item->qtd_ven, c.quantidade);
        EXPECT_DOUBLE_EQ(item->vlr_uni, c.preco);
        EXPECT_DOUBLE_EQ(item->vlr_uni_cad, c.precoCadastro);
        EXPECT_EQ(item->nro_tab, c.nroTab);
        EXPECT_DOUBLE_EQ(item->sub_tot, c.subTotal);
    }
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(" | ").toStdString();
    EXPECT_EQ(total->text(), "85,12");

    // Recorded with the price correction on, only the typed price goes to the
    // correction and the store's copy keeps the registered price.
    Grava_Valor_Referencia(*pdv, "CHK_AJUSTA_PRECO_INV", "B", true);
    Executa_Script(pdv->ibtPDV, "INSERT INTO ECF_EQUIPAMENTO (EQU_ID_EQUIP, EQU_NRO_ECF) VALUES (1, 7);");
    GravacaoVenda gravacao(*pdv, merkal.get(), nullptr, nullptr, 1);
    gravacao.defineEquipamento(1);
    DadosGravacao dados;
    dados.coo = 500;
    dados.pagamentos = {{1, "Dinheiro", 85.12, false, 0}};
    dados.subtotal = dados.total = dados.pago = 85.12;
    ASSERT_TRUE(gravacao.Gravar_a_venda(tela->venda(), dados).sincronizada);
    EXPECT_EQ(Primeira_Coluna(pdv->ibtPDV, "select pro_cod || ':' || nro_tab || ':' || vlr_uni from tmp_AtualizaPreco"),
              QStringList({"40:1:3.5000"}));
    EXPECT_EQ(Primeira_Coluna(merkal->ibtMerkal, "select cod_mer || ':' || nro_tab || ':' || vlr_uni_o || ':' || vlr_uni "
                                                 "from itenscupom where cod_mer in (40, 55) order by nro_item"),
              QStringList({"55:4:8.9900:8.9900", "40:1:0.0000:3.5000"}));
}

TEST_F(ItensTelaPdvTest, ItemRecusadoNaoDeixaSeuPrecoParaOProximo)
{
    // The device refuses an item without a description: product 30 has no
    // nickname, and the record stays pending with its price.
    digita("30");
    ASSERT_EQ(ultimoVendido(), nullptr);
    ASSERT_NE(tela->venda().pendente(), nullptr);
    ASSERT_EQ(tela->venda().pendente()->cod_pro, 30);

    digita("07891000100103");
    const ItemVenda* item = ultimoVendido();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->cod_pro, 10);
    EXPECT_DOUBLE_EQ(item->vlr_uni, 20.90);
    EXPECT_EQ(item->nro_tab, 1);
    EXPECT_EQ(total->text(), "20,90");
}

}  // namespace
