// The payments of an NFC-e: codes by the form's name, the change row, and
// the card data a card payment must carry.
#include "nfce/pagamentos_nfce.h"

#include <gtest/gtest.h>

TEST(PagamentosNfce, CodigoPeloNomeDaForma)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Cartão de Crédito", "pgt-nfce-CREDITO"}, {"CREDITO TEF", "pgt-nfce-CREDITO"},
        {"Cartão Débito", "pgt-nfce-DEBITO"},      {"debito", "pgt-nfce-DEBITO"},
        {"Cheque a vista", "pgt-nfce-CHEQUE"},      {"DINHEIRO", "pgt-nfce-DINHEIRO"},
        {"Venda a Prazo", "pgt-nfce-CREDLOJA"},     {"PIX", "pgt-nfce-PIX"},
        {"Crediário", "pgt-nfce-OUTROS"},           {"Vale refeição", "pgt-nfce-OUTROS"},
    };
    for (const auto& [nome, codigo] : casos)
        EXPECT_EQ(Codigo_Pagamento_Nfce(QString::fromUtf8(nome)), codigo) << nome;
}

TEST(PagamentosNfce, TrocoDepoisDoPagamentoQuePassouDoTotal)
{
    const FaturasNfce f = Monta_Faturas_Nfce(7, 32.40, {{"Dinheiro", 50.00}, {"Pix", 10.00}}, {}, false);
    ASSERT_EQ(f.faturas.size(), 2u);  // the Pix after the total is paid adds nothing
    EXPECT_EQ(f.faturas[0].nro_fat, "pgt-nfce-DINHEIRO");
    EXPECT_DOUBLE_EQ(f.faturas[0].valor_fat, 50.00);
    EXPECT_EQ(f.faturas[1].nro_fat, "TROCO");
    EXPECT_DOUBLE_EQ(f.faturas[1].valor_fat, 17.60);
    EXPECT_EQ(f.faturas[1].nota, 7);
    EXPECT_EQ(f.painel, QStringList{"          Dinheiro  =  50,00"});
}

TEST(PagamentosNfce, CartoesTomamOsDadosDaVendaEmOrdemEFaltasImpedemOEnvio)
{
    const std::vector<CartaoVendaNfce> cartoes = {{3, "01027058000191", "123456"}, {0, "", ""}};
    FaturasNfce f = Monta_Faturas_Nfce(1, 30.00, {{"Crédito", 10.00}, {"Débito", 20.00}}, cartoes, true);
    ASSERT_EQ(f.faturas.size(), 2u);
    EXPECT_EQ(f.faturas[0].crt_vinc, "T");
    EXPECT_EQ(f.faturas[0].crt_tBand, "03");
    EXPECT_EQ(f.faturas[0].crt_cAut, "123456");
    EXPECT_EQ(f.camposFaltando, (QStringList{"Bandeira não selecionada", "Autorização não informada"}));

    // Without card data at the sale, a card payment carries none and nothing is missing.
    f = Monta_Faturas_Nfce(1, 30.00, {{"Crédito", 30.00}}, {}, false);
    EXPECT_EQ(f.faturas[0].crt_vinc, "F");
    EXPECT_TRUE(f.camposFaltando.isEmpty());
}
