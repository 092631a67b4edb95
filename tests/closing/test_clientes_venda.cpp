// The customer of a sale in the receivables database and the credit check of
// an amount on account, with its notices and release password.
#include "base/dialogos.h"
#include "closing/clientes_venda.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/script_sql.h"
#include "data/senhas.h"
#include "support/banco_teste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The two credit classes differ. Class 1 sells on account with a balance notice, and class 2 does
// not. Maria has limit 100 and balance 80 in class 1. Mercado X is inactive, has no state and is
// in class 2.
class ClientesVendaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scripts write into pdv.kzt, so the test works on a copy of the updated local
        // database.
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        // Dialogs go to the scripted object, which records their texts and answers queued
        // questions. TearDown removes it before the member is destroyed.
        Instala_Dialogos(&dialogos);
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        Executa_Script(pdv->ibtPDV, R"(
            INSERT INTO PESSOACREDITO (CRE_COD, CRE_NOM, CRE_VD_LIB, CRE_VD_AVISO, CRE_VD_BLO, CRE_VD_SNH, CRE_AVISO_SALDO)
              VALUES (1, 'NORMAL', 'T', 'F', 'F', 'F', 'T');
            INSERT INTO PESSOACREDITO (CRE_COD, CRE_NOM, CRE_VD_LIB, CRE_VD_AVISO, CRE_VD_BLO, CRE_VD_SNH, CRE_AVISO_SALDO)
              VALUES (2, 'BLOQUEADO', 'F', 'F', 'F', 'F', 'F');
        )");
        ASSERT_TRUE(receber.dtmConectBanco(true, Cria_Banco_Fixture(pasta.caminho("receber.kzt"), {"receber.sql"})));
        Executa_Script(receber.ibtReceber, R"(
            INSERT INTO PESSOA (PES_COD, PES_NOM, PES_TIPO, PES_CPF, PES_CNPJ, PES_END, PES_END_NRO, PES_CID, PES_UF,
                                PES_ATV, PES_CRT_FIDEL, PES_LIM_CRE, PES_SALDO_TOTAL, PES_CRE_COD)
              VALUES (7, 'MARIA DA SILVA', 'F', '529.982.247-25', '', 'RUA A', '45', 'CAMPINAS', 'SP', 'T', '1234', 100, 80, 1);
            INSERT INTO PESSOA (PES_COD, PES_NOM, PES_TIPO, PES_CPF, PES_CNPJ, PES_CID, PES_UF, PES_ATV, PES_CRE_COD)
              VALUES (8, 'MERCADO X', 'J', '', '11.222.333/0001-81', 'SANTOS', '', 'F', 2);
        )");
    }
    void TearDown() override { Instala_Dialogos(nullptr); }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
    TdtmReceber receber;
};

TEST_F(ClientesVendaTest, CamposDoClienteEBuscas)
{
    const auto maria = Le_Cliente(receber, 7);
    ASSERT_TRUE(maria);
    EXPECT_EQ(maria->cpfCnpj, "529.982.247-25");
    // Street and number join with a space. City and state join with " / ", and the city stands
    // alone when the state is empty, as for Mercado X.
    EXPECT_EQ(maria->endereco, "RUA A 45");
    EXPECT_EQ(maria->cidade, "CAMPINAS / SP");
    EXPECT_EQ(maria->cartaoFidelidade, 1234);
    const auto empresa = Le_Cliente(receber, 8);
    ASSERT_TRUE(empresa);
    EXPECT_EQ(empresa->cpfCnpj, "11.222.333/0001-81");
    EXPECT_EQ(empresa->cidade, "SANTOS");
    EXPECT_FALSE(empresa->ativo);
    EXPECT_FALSE(Le_Cliente(receber, 99));

    // Lookup by document takes bare digits and matches the formatted stored values. An unknown
    // card gives 0.
    EXPECT_EQ(Cliente_Por_Documento(receber, "52998224725"), 7);
    EXPECT_EQ(Cliente_Por_Documento(receber, "11222333000181"), 8);
    EXPECT_EQ(Cliente_Por_Cartao(receber, 1234), 7);
    EXPECT_EQ(Cliente_Por_Cartao(receber, 999), 0);
}

TEST_F(ClientesVendaTest, CreditoPorClasseLimiteESenha)
{
    // Within the limit: the balance notice, then accepted.
    EXPECT_TRUE(Verifica_credito_cliente(receber, *pdv, 7, 10));
    EXPECT_TRUE(dialogos.textos().last().startsWith("Saldo devedor total= 80,00")) << dialogos.textos().join("|").toStdString();

    // Above the limit without a release password: accepted without asking.
    EXPECT_TRUE(Verifica_credito_cliente(receber, *pdv, 7, 30));
    EXPECT_TRUE(dialogos.textos().last().contains("O limite de crédito do cliente será superado."));

    // With one: it is asked, a wrong one is refused again, a cancel refuses.
    Grava_Senha_Operador(*pdv, "SENHA_LIBERACAO", "99");
    // Replies are used in order. "98" is wrong, so the password is asked again, and the empty
    // reply cancels, which gives false.
    dialogos.respondeTexto(QString("98"));
    dialogos.respondeTexto(std::nullopt);
    EXPECT_FALSE(Verifica_credito_cliente(receber, *pdv, 7, 30));
    EXPECT_TRUE(dialogos.textos().contains("Senha de liberação de crédito"));
    dialogos.respondeTexto(QString("99"));
    EXPECT_TRUE(Verifica_credito_cliente(receber, *pdv, 7, 30));

    // A class that does not sell on account refuses whatever the amount.
    EXPECT_FALSE(Verifica_credito_cliente(receber, *pdv, 8, 1));
    // A customer code with no record is refused as well.
    EXPECT_FALSE(Verifica_credito_cliente(receber, *pdv, 99, 1));
}

}  // namespace
