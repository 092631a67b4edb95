// Two processes' worth of attachments through the loopback server, as two
// tills share the store database.
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

class ServidorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty server address means none is available, so the test is skipped rather than
        // failed.
        if (Servidor_Teste().isEmpty())
            GTEST_SKIP() << "no Firebird server for the tests (scripts/test starts one)";
    }
    // Builds "server:path", so the attachment goes through the server and not to a local file.
    QString conexao(const QString& nome) const { return Servidor_Teste() + ":" + pasta.caminho(nome); }
    PastaTeste pasta;
};

}  // namespace

TEST_F(ServidorTest, SettingWrittenByOneAttachmentIsReadByAnother)
{
    Cria_Banco_Fixture(conexao("pdv.kzt"), {"local.sql"});
    TdtmPDV a(conexao("pdv.kzt")), b(conexao("pdv.kzt"));
    a.dtmConectBanco(true);
    b.dtmConectBanco(true);
    Grava_Valor_Referencia(a, "ecfPorta1", "S", "COM2");
    // A write that is not yet committed is invisible to another attachment.
    EXPECT_EQ(Busca_Valor_Referencia(b, "ecfPorta1", "S").toString(), "");  // not committed yet
    ASSERT_TRUE(a.dtmPdvCommit());
    // Once committed, the same read on b sees the value.
    EXPECT_EQ(Busca_Valor_Referencia(b, "ecfPorta1", "S").toString(), "COM2");
}

TEST_F(ServidorTest, RowLockedByAnotherTillFailsWithoutWaiting)
{
    Cria_Banco_Fixture(conexao("merkal.kzt"), {"merkal.sql"});
    TdtmMerkal caixa1, caixa2;
    ASSERT_TRUE(caixa1.dtmConectBanco(true, conexao("merkal.kzt")));
    ASSERT_TRUE(caixa2.dtmConectBanco(true, conexao("merkal.kzt")));
    // The setting and the row are committed together before any lock is tried.
    caixa1.INSERTFILE("Config_Geral", {"Campo_Ref", "BLOCKRECNOMERCADORIA", "Campo_Valor", "SIM"});
    caixa1.INSERTFILE("MERCADORIAS", {"COD_RED", "9"});
    ASSERT_TRUE(caixa1.dtmCommit());
    EXPECT_TRUE(caixa1.blockRecnoMercadoria(9));  // caixa1 now holds row 9
    // The second till gets false at once, instead of waiting for the first to release row 9.
    EXPECT_FALSE(caixa2.blockRecnoMercadoria(9));
}

TEST_F(ServidorTest, WrongPasswordFailsWithoutShowingIt)
{
    Cria_Banco_Fixture(conexao("x.kzt"), {"merkal.sql"});
    // The wrong password applies to both the module and the bare fb::Banco attached below.
    qputenv("ISC_PASSWORD", "senha-errada-123");
    TdtmMerkal m;
    const bool conectou = m.dtmConectBanco(true, conexao("x.kzt"));
    fb::Banco b;
    b.setNome(conexao("x.kzt"));
    QString mensagem;
    try {
        b.conecta();
    } catch (const fb::ErroFirebird& e) {
        mensagem = e.mensagem();
    }
    // The variable is removed before the checks, so later tests attach with the normal
    // credentials.
    qunsetenv("ISC_PASSWORD");
    EXPECT_FALSE(conectou);
    EXPECT_FALSE(mensagem.isEmpty());
    // The error text must not echo the password that was given.
    EXPECT_FALSE(mensagem.contains("senha-errada-123"));
}
