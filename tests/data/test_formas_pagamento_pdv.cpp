// The payment forms of one till as the general configuration saves them.
#include "base/dialogos.h"
#include "data/dtm_pdv.h"
#include "data/formas_pagamento_pdv.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

TEST(FormasPagamentoPdv, CardKindOfEachFormByTheTillsCardService)
{
    // Per service 0..8: forms 5 and 6, form 17 (PIX), and any other form.
    const struct { int servico; const char* forma5e6; const char* forma17; bool tef; } casos[] = {
        {0, "N", "N", false}, {1, "S", "N", true}, {2, "S", "S", true}, {3, "C", "N", true}, {4, "L", "N", false},
        {5, "P", "N", true},  {6, "P", "P", true}, {7, "M", "N", true}, {8, "M", "M", true},
    };
    // Form 3 stands for any form other than 5, 6 and 17.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.servico);
        EXPECT_EQ(Tem_Tef_Da_Forma(5, c.servico), c.forma5e6);
        EXPECT_EQ(Tem_Tef_Da_Forma(6, c.servico), c.forma5e6);
        EXPECT_EQ(Tem_Tef_Da_Forma(17, c.servico), c.forma17);
        EXPECT_EQ(Tem_Tef_Da_Forma(3, c.servico), "N");
        EXPECT_EQ(Tef_Habilitado_No_Pdv(c.servico), c.tef);
    }
}

TEST(FormasPagamentoPdv, FixedDirectKeysByName)
{
    // Dinheiro, Cheque and Venda a Prazo get keys 1, 2 and 3 whatever key is passed; any other
    // name keeps the key it was given.
    EXPECT_EQ(Tecla_Direta_Da_Forma("Dinheiro", 14), 1);
    EXPECT_EQ(Tecla_Direta_Da_Forma("CHEQUE", 0), 2);
    EXPECT_EQ(Tecla_Direta_Da_Forma("Venda a Prazo", 11), 3);
    EXPECT_EQ(Tecla_Direta_Da_Forma("Cartão", 12), 12);
}

// Each test starts from a copy of the up-to-date local database whose payment forms are replaced
// by four for till 2 and one for till 1, then committed.
class FormasPagamentoPdvBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        const QString insere = "insert into formaPagamento (for_cod, for_nom, for_nom_ecf, for_tec_dir, "
                               "for_cf_vinc, for_tem_tef, for_cod_pdv, for_atv) values ";
        // Cartão exists for both tills and is inactive on till 2, so loading must keep to the
        // requested till.
        Executa_Script(pdv->ibtPDV, "delete from formaPagamento;" +
                                        insere + "(1, 'Dinheiro', 'DINHEIRO', 15, 'N', 'N', 2, 'T');" +
                                        insere + "(5, 'Cartão', 'CARTAO', 0, 'S', 'N', 2, 'F');" +
                                        insere + "(17, 'Pix', 'PIX', 0, 'N', 'N', 2, 'T');" +
                                        insere + "(9, 'Vale', 'VALE', 13, 'N', 'S', 2, 'T');" +
                                        insere + "(5, 'Cartão', 'CARTAO1', 0, 'S', 'N', 1, 'T');");
        ASSERT_TRUE(pdv->dtmPdvCommit());
    }
    QStringList linhas(const QString& sql) { return Primeira_Coluna(pdv->ibtPDV, sql); }

    PastaTeste pasta;
    std::unique_ptr<TdtmPDV> pdv;
};

TEST_F(FormasPagamentoPdvBanco, LoadsTheTillsFormsAndSavesThemBack)
{
    // Till 2's four forms come back sorted by name: Cartão, Dinheiro, Pix, Vale.
    std::vector<FormaPagamentoPdv> formas = Carrega_Formas_Pagamento_Pdv(*pdv, 2);
    ASSERT_EQ(formas.size(), 4u);
    EXPECT_EQ(formas[0].nome_merkal, "Cartão");
    // A stored for_atv of 'F' reads as "N".
    EXPECT_EQ(formas[0].for_ativa, "N");
    EXPECT_EQ(formas[0].cup_vinc, "S");
    EXPECT_EQ(formas[1].nome_merkal, "Dinheiro");
    EXPECT_EQ(formas[3].nome_merkal, "Vale");
    EXPECT_EQ(formas[3].tem_tef, "S");

    formas[0].for_ativa = "s";
    formas[0].nome_ecf = "CARTAO TEF";
    formas[1].tecla_direta = 12;  // Dinheiro keeps key 1 whatever the grid shows
    formas[3].for_ativa = "N";
    // This saves for till 2 with card service 6. By the table above, that gives forms 5 and 17 the
    // kind "P" and every other form "N".
    Grava_Formas_Pagamento_Pdv(*pdv, 2, 6, formas);
    ASSERT_TRUE(pdv->dtmPdvCommit());
    // Vale's stored 'S' becomes N, lower-case "s" is saved as T and "N" as F, and Dinheiro's key
    // is forced to 1 over both the stored 15 and the edited 12.
    EXPECT_EQ(linhas("select for_cod || ' ' || for_nom_ecf || ' ' || for_tem_tef || ' ' || for_atv || ' ' || "
                     "for_tec_dir from formaPagamento where for_cod_pdv = 2 order by for_cod"),
              (QStringList{"1 DINHEIRO N T 1", "5 CARTAO TEF P T 0", "9 VALE N F 13", "17 PIX P T 0"}));
    // The other till's form is untouched.
    EXPECT_EQ(linhas("select for_nom_ecf || ' ' || for_tem_tef from formaPagamento where for_cod_pdv = 1"),
              QStringList{"CARTAO1 N"});
}
