// Registering items on the simulated fiscal printer: the coupon, the device's
// item number, the recovery rows and the running total.
#include "checkout/cancela_item.h"
#include "checkout/registro_item.h"
#include "data/script_sql.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_gravador.h"
#include "fiscal/tlib_fiscal.h"
#include "pdv_teste.h"

namespace {

// Activation is left to each test, so a test can run with no device active or install a recording
// double first.
class RegistroItemTest : public PdvTeste {
protected:
    void SetUp() override
    {
        PdvTeste::SetUp();
        busca = std::make_unique<BuscaProduto>(*merkal, nullptr, ConfiguracaoBusca{});
        // registro holds venda and busca by reference; both are fixture fields that outlive it.
        registro = std::make_unique<RegistroItem>(venda, *busca, *pdv);
    }

    ResultadoRegistro registra(qint64 codigo, double quantidade = 1)
    {
        // The pending line gets its quantity before printing, as at the till.
        venda.addItem();
        venda.pendente()->qtd_ven = quantidade;
        const auto produto = busca->Produto_Por_Codigo(codigo);
        // Products 10, 20 and 30 must exist in the fixture store; product 30 exists but has no
        // nickname.
        EXPECT_TRUE(produto.has_value());
        return registro->Imprimir_o_Produto(*produto, true);
    }

    VendaPdv venda;
    std::unique_ptr<BuscaProduto> busca;
    std::unique_ptr<RegistroItem> registro;
};

TEST_F(RegistroItemTest, PrimeiroItemAbreOCupomEItensSeguemNaRecuperacao)
{
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));
    ASSERT_EQ(Status_Impressora(), "Livre");

    // The first registered item opens the coupon, taking the device from Livre to Em venda.
    EXPECT_EQ(registra(10), ResultadoRegistro::Registrado);
    EXPECT_EQ(Status_Impressora(), "Em venda");
    EXPECT_TRUE(venda.vendaEmAndamento());
    EXPECT_EQ(registra(20, 2), ResultadoRegistro::Registrado);

    ASSERT_EQ(venda.tblItens().size(), 2u);
    // Item numbers come from the device: 1, then 2.
    EXPECT_EQ(venda.tblItens()[0].cod_item, 1);
    EXPECT_EQ(venda.tblItens()[1].cod_item, 2);
    EXPECT_EQ(venda.pendente(), nullptr);
    // 20,90 + 2 × 7,45 = 35,80, and no pending line is left.
    EXPECT_DOUBLE_EQ(venda.total(), 35.8);
    EXPECT_EQ(registro->textoStatus(), "Impressora: Em venda");
    // The unit is cut to the table's width instead of failing after the sale.
    EXPECT_EQ(recuperacao(), QStringList({"1:10:PACOTE", "2:20:UN"}));
}

TEST_F(RegistroItemTest, RecusaDoDispositivoDeixaOItemPendenteSemRecuperacao)
{
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));
    ASSERT_EQ(registra(10), ResultadoRegistro::Registrado);

    // Printed by nickname: a product without one is refused by the device.
    EXPECT_EQ(registra(30), ResultadoRegistro::Recusado);
    // A refused item stays pending with item number 0. The total keeps only the first item's
    // 20,90, and no recovery row is written for the refused item.
    ASSERT_NE(venda.pendente(), nullptr);
    EXPECT_EQ(venda.pendente()->cod_item, 0);
    EXPECT_DOUBLE_EQ(venda.total(), 20.9);
    EXPECT_EQ(recuperacao(), QStringList({"1:10:PACOTE"}));
}

TEST_F(RegistroItemTest, PreVendaCarregadaNaoGravaRecuperacao)
{
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));
    // With a pre-sale loaded, its rows already exist, so registering writes none.
    registro->opcoes().preVenda = 7;
    EXPECT_EQ(registra(20), ResultadoRegistro::Registrado);
    EXPECT_TRUE(recuperacao().isEmpty());
}

TEST_F(RegistroItemTest, DispositivoForaDeVendaOuLivreBloqueiaOItem)
{
    // Never activated: the status is neither free nor selling.
    EXPECT_EQ(registra(10), ResultadoRegistro::Bloqueado);
    // The block is reported in an ECF error dialog that names the status; no sale starts and the
    // line stays pending.
    ASSERT_FALSE(dialogos.mostrados().empty());
    EXPECT_EQ(dialogos.mostrados().back().titulo, "Erro da ECF");
    EXPECT_TRUE(dialogos.mostrados().back().texto.startsWith("Impressora fiscal com status: "));
    EXPECT_FALSE(venda.vendaEmAndamento());
    EXPECT_NE(venda.pendente(), nullptr);
}

TEST_F(RegistroItemTest, CupomQueNaoAbreBloqueiaOItem)
{
    // The recorder refuses to open a coupon. It is installed before activation so that
    // Ativar_Impressora uses it.
    auto gravador = std::make_unique<EcfGravador>();
    gravador->recusa.insert("AbreCupom");
    libAcbrEcf().defineComponente(std::move(gravador));
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));

    EXPECT_EQ(registra(10), ResultadoRegistro::Bloqueado);
    EXPECT_FALSE(venda.vendaEmAndamento());
    EXPECT_TRUE(registro->textoStatus().startsWith("Impressora: "));
    EXPECT_NE(venda.pendente(), nullptr);
    EXPECT_TRUE(recuperacao().isEmpty());
}

TEST_F(RegistroItemTest, ItemCanceladoSaiDoTotalEDaRecuperacaoUmaVezSo)
{
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));
    ASSERT_EQ(registra(10), ResultadoRegistro::Registrado);
    ASSERT_EQ(registra(20, 2), ResultadoRegistro::Registrado);
    // A fresh pending line is open when item 1 is cancelled.
    venda.addItem();

    EXPECT_TRUE(Cancela_Item_Vendido(venda, *pdv, 1, 0));
    // 35,80 − 20,90 = 14,90; item 2 keeps its number and the coupon stays open.
    EXPECT_DOUBLE_EQ(venda.total(), 14.9);
    EXPECT_EQ(recuperacao(), QStringList({"2:20:UN"}));
    ASSERT_EQ(venda.tblItens().size(), 1u);
    EXPECT_EQ(venda.tblItens()[0].cod_item, 2);
    EXPECT_EQ(Status_Impressora(), "Em venda");

    // Cancelling item 1 a second time fails with a message and changes neither the total nor the
    // recovery rows.
    EXPECT_FALSE(Cancela_Item_Vendido(venda, *pdv, 1, 0));
    EXPECT_TRUE(dialogos.textos().contains("Não foi possível cancelar o ítem.\r\nÍtem não existe ou já cancelado."));
    EXPECT_DOUBLE_EQ(venda.total(), 14.9);
    EXPECT_EQ(recuperacao(), QStringList({"2:20:UN"}));
}

TEST_F(RegistroItemTest, RecuperacaoQueOBancoRecusaApagarEPedidaDeNovoAoOperador)
{
    ASSERT_TRUE(Ativar_Impressora(porta, "ecfBematech", false, 2));
    ASSERT_EQ(registra(10), ResultadoRegistro::Registrado);
    venda.addItem();
    // DELETE on the recovery table is blocked and the answers are queued as yes, then no. The
    // retry question is asked twice, while the cancel itself still succeeds on the device.
    Trava_Tabela_Teste(pdv->ibtPDV, "TMP_PREVENDA_ITEM", "DELETE");
    dialogos.responde(true);   // try again: still refused
    dialogos.responde(false);  // give up
    EXPECT_TRUE(Cancela_Item_Vendido(venda, *pdv, 1, 0));
    const QString pergunta = "O item foi cancelado na impressora, mas não foi apagado do banco de dados do PDV."
                             "\r\nTentar gravar novamente?";
    EXPECT_EQ(dialogos.textos().count(pergunta), 2);
    EXPECT_EQ(recuperacao().size(), 1);  // left, and the operator was told

    // Once the database takes it, the row goes.
    Executa_Script(pdv->ibtPDV, "DELETE FROM TRAVA_TESTE;");
    EXPECT_TRUE(Apaga_Recuperacao_Do_Item(*pdv, 1));
    EXPECT_TRUE(recuperacao().isEmpty());
}

TEST_F(RegistroItemTest, ItemRecusadoNaNfceNaoAvancaOContador)
{
    ASSERT_TRUE(Ativar_Impressora(porta, "NFC-e-Epson", false, 2));
    ASSERT_TRUE(libFiscal().nfce);
    bool aceita = false;
    // The validation reads aceita by reference, so flipping it later changes the answer without
    // installing a new callback.
    registro->defineValidacaoNfce([&](ItemVenda&) { return aceita; });

    EXPECT_EQ(registra(10), ResultadoRegistro::Recusado);
    // A refused NFC-e item leaves the item counter at 0, so the accepted retry gets number 1.
    EXPECT_EQ(libFiscal().contadorItens, 0);
    EXPECT_NE(venda.pendente(), nullptr);
    EXPECT_TRUE(recuperacao().isEmpty());

    aceita = true;
    // The refused pending line is dropped before registering again.
    venda.cancelaPendente();
    EXPECT_EQ(registra(10), ResultadoRegistro::Registrado);
    EXPECT_EQ(venda.tblItens().back().cod_item, 1);
    // Deactivated here because this fixture has no TearDown of its own.
    Desativar_Impressora();
}

}  // namespace
