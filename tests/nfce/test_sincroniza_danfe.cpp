// The copy of a note's progress row to the store's invoice database: inserted
// once, updated when run again, other documents left alone.
#include "data/dtm_nfe.h"
#include "data/script_sql.h"
#include "nfce/sincroniza_danfe.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

// The till and the store databases are two separate fixtures built from the same script, so both
// hold a DANFENFE table.
TEST(SincronizaDanfe, CopiaUmaVezEAtualizaQuandoRepetida)
{
    PastaTeste pasta;
    TdtmNFE dtm(Cria_Banco_Fixture(pasta.caminho("danfe.kzt"), {"nfe_merkal.sql"}));
    dtm.dtmConectBanco(true);
    // The store connection must open, or every check below would read nothing.
    ASSERT_TRUE(dtm.dtmConectBanco_Merkal(true, Cria_Banco_Fixture(pasta.caminho("loja_nfe.kzt"), {"nfe_merkal.sql"})));
    // Two rows share note 123: model 65 with series '001' and model 55 with series '1'; the
    // expected copy below shows that series 1 picks the model 65 row.
    Executa_Script(dtm.ibtNFE, R"(
        INSERT INTO DANFENFE (NRO_NOTA, SERIE_NOTA, COD_FILIAL, MODELO_NF, CHAVE_NFE, STATUS_NFE, DES_STATUS_NFE,
                              DATA_ENVIO, TIMER_ENVIO, NRO_ALEAT_ENVIO, MEMO_RESP, MENSAGEM_2)
          VALUES (123, '001', 295, 65, '3524', 2, 'CONFIRMADA', '12/10/2024', 36000, 4242, 'certificado:Loja', 'Autorizado');
        INSERT INTO DANFENFE (NRO_NOTA, SERIE_NOTA, COD_FILIAL, MODELO_NF, STATUS_NFE) VALUES (123, '1', 295, 55, 1);
    )");
    auto loja = [&](const QString& sql) { return Primeira_Coluna(dtm.ibtNFE_merkal, sql); };

    EXPECT_TRUE(Sincroniza_Danfe(dtm, "NFC-E", 123, 1));
    EXPECT_TRUE(Sincroniza_Danfe(dtm, "NFC-E", 123, 1));  // the sync after the recording
    // The copies are committed on the store connection before it is read.
    ASSERT_TRUE(dtm.dtmNFECommit_Merkal());
    // One row after two syncs, the date '12/10/2024' stored as 2024-12-10, and a null email shown
    // as '-'.
    EXPECT_EQ(loja("select nro_nota || ':' || serie_nota || ':' || cod_filial || ':' || modelo_nf || ':' || status_nfe || "
                   "':' || chave_nfe || ':' || data_envio || ':' || memo_resp || ':' || coalesce(email_envio, '-') "
                   "from DANFENFE"),
              QStringList{"123:001:295:65:2:3524:2024-12-10:certificado:Loja:-"});

    // A later status change on the till must reach the store through an update of the same row.
    Executa_Script(dtm.ibtNFE, "UPDATE DANFENFE SET STATUS_NFE = 5, DES_STATUS_NFE = 'NFCE IMPRESSA' WHERE MODELO_NF = 65;");
    // The document name is matched in lowercase too.
    EXPECT_TRUE(Sincroniza_Danfe(dtm, "nfc-e", 123, 1));
    ASSERT_TRUE(dtm.dtmNFECommit_Merkal());
    EXPECT_EQ(loja("select status_nfe || ':' || des_status_nfe from DANFENFE"), QStringList{"5:NFCE IMPRESSA"});

    // Other documents, and a note the till does not have, copy nothing.
    EXPECT_FALSE(Sincroniza_Danfe(dtm, "ECF", 123, 1));
    EXPECT_FALSE(Sincroniza_Danfe(dtm, "NFC-E", 124, 1));
    // Neither refused call added a row, so the store still holds the single copy.
    EXPECT_EQ(loja("select count(*) from DANFENFE"), QStringList{"1"});
}
