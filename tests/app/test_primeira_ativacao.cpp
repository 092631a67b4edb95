// The first activation's store connections and their messages.
#include "../util/aplicacao_qt.h"
#include "app/primeira_ativacao.h"
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/relogio.h"
#include "checkout/clube_cresce_vendas.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"
#include "util/busca_dados_padrao.h"
#include "util/tger_uteis.h"

#include <gtest/gtest.h>

namespace {

struct Cenario {
    DialogosRoteirizados dialogos;
    PastaTeste pasta;
    // The earlier value of MERKAL_PDV_DRIVES is kept so the destructor can restore it. isNull
    // tells "was unset" apart from "was empty".
    QByteArray drivesAntes = qgetenv("MERKAL_PDV_DRIVES");
    std::unique_ptr<TdtmPDV> pdv;
    TdtmMerkal merkal;

    Cenario()
    {
        garanteAplicacao();
        Instala_Dialogos(&dialogos);
        // The card services' folders go under this test's own drives.
        qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(pasta.caminho("drives")));
        Cria_Banco_Fixture(pasta.caminho("pdv.kzt"), {"local.sql"});
        Cria_Banco_Fixture(pasta.caminho("merkal.kzt"), {"merkal.sql"});
        // The local database module is made in the body, after the fixture file exists, and
        // connected at once.
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
    }
    ~Cenario()
    {
        Instala_Dialogos(nullptr);
        if (drivesAntes.isNull())
            qunsetenv("MERKAL_PDV_DRIVES");
        else
            qputenv("MERKAL_PDV_DRIVES", drivesAntes);
    }
    // Each setting is written and committed on its own so the code under test reads it from the
    // database.
    void configura(const QString& chave, const QString& tipo, const QVariant& valor)
    {
        Grava_Valor_Referencia(*pdv, chave, tipo, valor);
        EXPECT_TRUE(pdv->dtmPdvCommit());
    }
};

}  // namespace

TEST(PrimeiraAtivacao, UnreachableStoreIsToldAndTheClubNumberIsChecked)
{
    Cenario c;
    c.configura("edt_path_BD_Merkal", "S", c.pasta.caminho("nao_existe.kzt"));
    // With the store unreachable and this option on, the same Merkal message is expected twice in
    // a row.
    c.configura("edtPermiteCons_Produto", "B", true);
    Tger_uteis ger(c.pdv.get(), &c.merkal);
    Primeira_Ativacao_Bancos(&ger, &c.merkal);
    EXPECT_EQ(c.dialogos.textos(), (QStringList{"Não foi possivel conexão com o banco de dados do MERKAL.",
                                                "Não foi possivel conexão com o banco de dados do MERKAL."}));

    // A reachable store with the club on and no till number for it.
    c.dialogos.limpa();
    c.configura("edt_path_BD_Merkal", "S", c.pasta.caminho("merkal.kzt"));
    c.configura("edtPermiteCons_Produto", "B", false);
    // The store database is opened here only to put the club switch into its Config_Geral.
    ASSERT_TRUE(c.merkal.dtmConectBanco(true, c.pasta.caminho("merkal.kzt")));
    c.merkal.INSERTFILE("Config_Geral", {"Campo_Ref", "CHKCRESCEVENDAS", "Campo_Valor", "SIM"});
    ASSERT_TRUE(c.merkal.dtmCommit());
    Primeira_Ativacao_Bancos(&ger, &c.merkal);
    // With the club on but no "edtPdvCresceVendas", the message is shown and no club object is
    // installed.
    EXPECT_EQ(c.dialogos.textos(), QStringList{"Config do Numero do PDV - Clube de desconto Não informado."});
    EXPECT_EQ(Clube_Cresce_Vendas(), nullptr);

    // With its number the till's club is made, silently.
    c.dialogos.limpa();
    // Setting the till number to 7 is enough for the next run to build the club without any
    // message.
    c.configura("edtPdvCresceVendas", "I", 7);
    Primeira_Ativacao_Bancos(&ger, &c.merkal);
    EXPECT_TRUE(c.dialogos.textos().isEmpty()) << c.dialogos.textos().join('|').toStdString();
    EXPECT_NE(Clube_Cresce_Vendas(), nullptr);
    // The club is removed so later tests start without one.
    Instala_Clube_Cresce_Vendas(nullptr);
}

// A product look-up that cannot be built (the store lacks a column of its
// list) is reported by the caller, and its wait box does not stay open.
TEST(PrimeiraAtivacao, ProductLookUpThatFailsLeavesNoWaitBoxOpen)
{
    // Every look-up throws, as the store would when a column of the list is missing.
    struct Falha : ServicoBuscaDadosPadrao {
        QString Busca(const QString&) override { throw std::runtime_error("Column unknown PRO_ATIVO"); }
    } falha;
    Cenario c;
    c.configura("edt_path_BD_Merkal", "S", c.pasta.caminho("merkal.kzt"));
    c.configura("edtPermiteCons_Produto", "B", true);
    Instala_Busca_Dados_Padrao(&falha);
    Tger_uteis ger(c.pdv.get(), &c.merkal);
    // The error reaches the caller; the service is put back at once so later tests get the default
    // look-up.
    EXPECT_ANY_THROW(Primeira_Ativacao_Bancos(&ger, &c.merkal));
    Instala_Busca_Dados_Padrao(nullptr);
    EXPECT_TRUE(c.dialogos.textos().contains("Montando consulta de produtos."));
    // The wait box that showed "Montando consulta de produtos." must be closed even though the
    // look-up threw.
    EXPECT_FALSE(c.dialogos.aguardeAberto());
}

TEST(PrimeiraAtivacao, CardServiceFormsNeedNoMessage)
{
    Cenario c;
    c.configura("edt_path_BD_Merkal", "S", c.pasta.caminho("merkal.kzt"));
    // Payment forms marked 'N', 'L' and 'C' in FOR_TEM_TEF produce no message on the first
    // activation.
    Executa_Script(c.pdv->ibtPDV, R"(
        CREATE TABLE FORMAPAGAMENTO (FOR_COD INTEGER, FOR_TEM_TEF VARCHAR(1));
        INSERT INTO FORMAPAGAMENTO VALUES (1, 'N');
        INSERT INTO FORMAPAGAMENTO VALUES (2, 'L');
        INSERT INTO FORMAPAGAMENTO VALUES (4, 'C');
    )");
    Tger_uteis ger(c.pdv.get(), &c.merkal);
    Primeira_Ativacao_Bancos(&ger, &c.merkal, c.pdv.get());
    EXPECT_TRUE(c.dialogos.textos().isEmpty()) << c.dialogos.textos().join("|").toStdString();

    // Every card service is reached by the till now: no "not available" box.
    Executa_Script(c.pdv->ibtPDV, "INSERT INTO FORMAPAGAMENTO VALUES (3, 'S');");
    // Adding a form marked 'S' still produces no message.
    Primeira_Ativacao_Bancos(&ger, &c.merkal, c.pdv.get());
    EXPECT_TRUE(c.dialogos.textos().isEmpty()) << c.dialogos.textos().join("|").toStdString();
}

// An approved card a crash left unconfirmed is settled when the program
// starts: the recovery asks for the manager (here not running).
TEST(PrimeiraAtivacao, TransacaoPendenteDoCartaoNaPartida)
{
    Cenario c;
    c.configura("edt_path_BD_Merkal", "S", c.pasta.caminho("merkal.kzt"));
    Executa_Script(c.pdv->ibtPDV, R"(
        CREATE TABLE FORMAPAGAMENTO (FOR_COD INTEGER, FOR_TEM_TEF VARCHAR(1));
        INSERT INTO FORMAPAGAMENTO VALUES (4, 'C');
    )");
    // The fake clock also serves as the waiter, so the recovery's waits go through it instead of
    // real time.
    RelogioFalso relogio(QDateTime(QDate(2024, 12, 10), QTime(10, 0, 0)));
    instalaRelogio(&relogio);
    instalaEsperador(&relogio);
    // Caminho_Local places the card service's Windows path under the drives folder set by Cenario.
    const QString backup = Caminho_Local("C:\\TEF_DIAL\\BKPINTPOS\\INTPOS.001");
    QDir().mkpath(QFileInfo(backup).absolutePath());
    QFile f(backup);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The pending transaction's backup is written in the "field = value" CRLF form the recovery
    // reads.
    f.write("000-000 = CRT\r\n001-000 = 93000\r\n009-000 = 0\r\n028-000 = 1\r\n029-001 = \"VIA\"\r\n999-999 = 0\r\n");
    f.close();
    Tger_uteis ger(c.pdv.get(), &c.merkal);
    Primeira_Ativacao_Bancos(&ger, &c.merkal, c.pdv.get());
    // Clock and waiter are restored before the checks so a failing check leaves neither installed.
    instalaRelogio(nullptr);
    instalaEsperador(nullptr);
    EXPECT_TRUE(c.dialogos.textos().join("|").contains("Gerenciador TEF não responde"))
        << c.dialogos.textos().join("|").toStdString();
}
