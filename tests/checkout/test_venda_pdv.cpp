/*
 * Checks the item records of VendaPdv. addItem opens a pending record only when none is open, and
 * cancelaPendente drops it. postaPendente keeps a record in tblItens, but a record without an item
 * number stays out of itensVisiveis and itensVendidos. textoStatus reports the query mode and the
 * price table, and zera clears both.
 */
#include "checkout/busca_produto.h"
#include "checkout/venda_pdv.h"

#include <gtest/gtest.h>

namespace {

TEST(VendaPdv, CodigoNaoEncontradoNaoDeixaRegistroSobrando)
{
    VendaPdv venda;
    ASSERT_TRUE(venda.addItem());
    EXPECT_FALSE(venda.addItem());  // still editing the pending record
    venda.cancelaPendente();        // "Produto não localizado."
    ASSERT_TRUE(venda.addItem());
    // Cancelling leaves no stray record, so after the new addItem there is one record, starting at
    // quantity 1.
    EXPECT_EQ(venda.tblItens().size(), 1u);
    EXPECT_EQ(venda.pendente()->qtd_ven, 1);
}

TEST(VendaPdv, RegistroSemNumeroDeItemFicaInativoEFora)
{
    VendaPdv venda;
    venda.addItem();
    venda.pendente()->cod_item = 1;
    venda.pendente()->sub_tot = 10.5;
    // Only somaAoTotal moves the total, so the refused record adds nothing and 10.5 stays.
    venda.somaAoTotal(venda.pendente()->sub_tot);
    venda.postaPendente();
    venda.addItem();
    venda.postaPendente();  // device refused: no item number
    EXPECT_EQ(venda.tblItens().size(), 2u);
    ASSERT_EQ(venda.itensVisiveis().size(), 1u);
    EXPECT_EQ(venda.itensVisiveis()[0]->cod_item, 1);
    EXPECT_DOUBLE_EQ(venda.total(), 10.5);
    EXPECT_FALSE(venda.semItensAinda());
}

TEST(VendaPdv, ItensVendidosDeixamDeForaOPendenteEOsRecusados)
{
    VendaPdv venda;
    venda.addItem();
    venda.pendente()->cod_item = 1;
    venda.pendente()->cod_pro = 10;
    venda.postaPendente();
    venda.addItem();
    venda.pendente()->cod_pro = 20;
    venda.postaPendente();  // refused by the device: inactive
    venda.addItem();        // the blank record waiting for the next code
    // Leaves out both the refused record and the trailing blank one.
    const std::vector<ItemVenda> vendidos = venda.itensVendidos();
    ASSERT_EQ(vendidos.size(), 1u);
    EXPECT_EQ(vendidos[0].cod_pro, 10);
}

TEST(VendaPdv, LinhaDeStatusNaConsultaETabela)
{
    VendaPdv venda;
    // Without query mode the given text is kept and the table is appended. With query mode on,
    // that text is replaced.
    EXPECT_EQ(venda.textoStatus("Impressora: Livre"), "Impressora: Livre (Tabela 1)");
    venda.setTabelaPreco(2);
    venda.setConsultaPrecos(true);
    EXPECT_EQ(venda.textoStatus("Impressora: Livre"), "Consulta de preços ativada (Tabela 2)");
    EXPECT_EQ(Coluna_Preco(venda.tabelaPreco()), "pro_vlr_2");
    venda.zera();
    EXPECT_FALSE(venda.consultaPrecos());
    EXPECT_TRUE(venda.tblItens().empty());
}

} // namespace
