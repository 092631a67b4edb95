// Entering the checkout: the store-side databases connected in order, stopping
// at the first failure with its message.
#include "app/entrada_checkout.h"
#include "base/dialogos.h"
#include "data/banco_nfe_inicial.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

TEST(EntradaCheckout, NumberOfTheOption)
{
    // The number is whatever follows "="; with no "=" or nothing after it, the result is 0.
    const std::pair<const char*, int> casos[] = {{"mov_pdv=1", 1}, {"mov_pdv=2", 2}, {"mov_pdv=", 0}, {"mov_pdv", 0}};
    for (const auto& [opcao, numero] : casos)
        EXPECT_EQ(Numero_Do_Checkout(opcao), numero) << opcao;
}

TEST(EntradaCheckout, StopsAtTheFirstDatabaseThatFailsAndClosesTheOthers)
{
    DialogosRoteirizados dialogos;
    Instala_Dialogos(&dialogos);
    PastaTeste pasta;
    Cria_Banco_Fixture(pasta.caminho("pdv.kzt"), {"local.sql"});
    Cria_Banco_Fixture(pasta.caminho("merkal.kzt"), {"merkal.sql"});
    Cria_Banco_Fixture(pasta.caminho("receber.kzt"), {"receber.sql"});
    Cria_Banco_NFE(pasta.caminho("Danfe_PDV.kzt"));
    TdtmPDV pdv(pasta.caminho("pdv.kzt"));
    pdv.dtmConectBanco(true);
    Grava_Valor_Referencia(pdv, "edt_path_BD_Merkal", "S", pasta.caminho("merkal.kzt"));
    // The Danfe path names a file that does not exist, so the second of the three connections is
    // the one that fails.
    Grava_Valor_Referencia(pdv, "edt_path_BD_Danfe", "S", pasta.caminho("nao_existe.kzt"));
    Grava_Valor_Referencia(pdv, "edt_path_BD_Receber", "S", pasta.caminho("receber.kzt"));
    ASSERT_TRUE(pdv.dtmPdvCommit());
    TdtmMerkal merkal;
    TdtmReceber receber;
    TdtmNFE nfe(pasta.caminho("Danfe_PDV.kzt"));

    // The order is Merkal, Danfe, Receber. Merkal connects, Danfe fails with one message, and
    // Receber is never tried.
    EXPECT_FALSE(Conecta_Bancos_Do_Checkout(pdv, merkal, &nfe, receber));
    EXPECT_EQ(dialogos.textos(), QStringList{"Não foi possivel conexao com Banco de dados Danfe."});
    EXPECT_FALSE(receber.dtbReceber.conectado());  // never tried
    // Disconnecting after a failure must also close the Merkal connection that had already opened.
    Desconecta_Bancos_Do_Checkout(merkal, &nfe, receber);
    EXPECT_FALSE(merkal.dtbMerkal.conectado());

    // With every path right the three connect.
    Cria_Banco_Fixture(pasta.caminho("danfe_loja.kzt"), {"nfe_merkal.sql"});
    Grava_Valor_Referencia(pdv, "edt_path_BD_Danfe", "S", pasta.caminho("danfe_loja.kzt"));
    // The corrected Danfe path is committed before the connect reads the settings again.
    ASSERT_TRUE(pdv.dtmPdvCommit());
    EXPECT_TRUE(Conecta_Bancos_Do_Checkout(pdv, merkal, &nfe, receber));
    EXPECT_TRUE(merkal.dtbMerkal.conectado() && nfe.dtbNFE_merkal.conectado() && receber.dtbReceber.conectado());
    Desconecta_Bancos_Do_Checkout(merkal, &nfe, receber);
    EXPECT_FALSE(merkal.dtbMerkal.conectado() || nfe.dtbNFE_merkal.conectado() || receber.dtbReceber.conectado());
    Instala_Dialogos(nullptr);
}
