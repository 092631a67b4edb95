// The receivables module: titles, customer look-up and its value conversions.
#include "base/dialogos.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

// Each test uses a fresh receivables database; no dialog hook is installed here.
class DtmReceberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cria_Banco_Fixture(pasta.caminho("receber.kzt"), {"receber.sql"});
        ASSERT_TRUE(receber.dtmConectBanco(true, pasta.caminho("receber.kzt")));
    }
    // The 24-character title number, the apostrophe and comma in the name, and the 0.5 daily rate
    // each exercise a conversion made on insert.
    TituloReceber titulo() const
    {
        TituloReceber t;
        t.cliente = 25;
        t.vendedor = 3;
        t.titulo = "123456789012345678901234";
        t.parcela = 1;
        t.totalParcelas = 2;
        t.emissao = QDate(2024, 1, 31);
        t.vencimento = QDate(2024, 2, 29);
        t.valorParcela = 50.25;
        t.valorTitulo = 100.5;
        t.taxaJurosDia = 0.5;
        t.observacao = "obs";
        t.nomeCliente = "D'Ávila, José";
        t.tipoOperacao = "VENDA";
        t.numeroOperacao = 77;
        t.numeroCaixa = 1;
        t.planoContas = "1.1.0.0.0.0";
        return t;
    }
    PastaTeste pasta;
    TdtmReceber receber;
};

}  // namespace

TEST_F(DtmReceberTest, TitleIsInsertedWithTheReceivablesConversionsAndDuplicatesSkipped)
{
    EXPECT_TRUE(receber.INSERTCONTA(titulo()));
    // Before inserting, the title is looked up by customer, title number cut to 20 characters,
    // operation number, till, operation type and instalment.
    EXPECT_EQ(receber.qrySelect1.SQL,
              QStringList{"Select * From contasAReceber Where (      COD_CLI=25 and NRO_TIT='12345678901234567890' "
                          "and NUMERO_OP=77 and NUMERO_CX=1 and TIPO_OP='VENDA' and NRO_PAR=1 )"});
    // The same key again is not inserted, and the call returns false.
    EXPECT_FALSE(receber.INSERTCONTA(titulo()));
    ASSERT_TRUE(receber.dtmReceberCommit());

    ASSERT_TRUE(receber.SelectFile("2", "CONTASARECEBER", "1=1"));
    fb::Consulta& c = receber.qrySelect2;
    EXPECT_EQ(c.campo("NRO_TIT").asString(), "12345678901234567890");
    // The apostrophe becomes a space and the comma a full stop.
    EXPECT_EQ(c.campo("NOM_CLI").asString(), "D Ávila. José");
    EXPECT_EQ(c.campo("DATA_VEN").asDate(), QDate(2024, 2, 29));
    // The balance starts at the instalment value, and the daily interest is 0.5% of it: 50.25 *
    // 0.005 = 0.25125.
    EXPECT_EQ(c.campo("VLR_SALDO").asFloat(), 50.25);
    EXPECT_EQ(c.campo("VLR_JDIA").asFloat(), 0.25);  // 0.25125 rounded
    EXPECT_EQ(c.campo("PLANO_CONTA").asString(), "1.1.0.0.0.0");
    // A new title is stored with BOL_REC set to 'F'.
    EXPECT_EQ(c.campo("BOL_REC").asString(), "F");
    c.proximo();
    EXPECT_TRUE(c.eof());
}

TEST_F(DtmReceberTest, EachInstalmentOfATitleIsItsOwnRow)
{
    // Only the instalment number differs, which is enough for a second row.
    TituloReceber segunda = titulo();
    segunda.parcela = 2;
    EXPECT_TRUE(receber.INSERTCONTA(titulo()));
    EXPECT_TRUE(receber.INSERTCONTA(segunda));
    EXPECT_FALSE(receber.INSERTCONTA(segunda));
    EXPECT_EQ(Primeira_Coluna(receber.ibtReceber, "select NRO_PAR || '/' || TOT_PAR from CONTASARECEBER order by NRO_PAR"),
              QStringList({"1/2", "2/2"}));
}

TEST_F(DtmReceberTest, TitleWithAnApostropheIsStillFoundAsADuplicate)
{
    TituloReceber t = titulo();
    // The apostrophe is quoted in the duplicate look-up as well, so the second insert finds the
    // first.
    t.titulo = "NF'10";
    EXPECT_TRUE(receber.INSERTCONTA(t));
    EXPECT_FALSE(receber.INSERTCONTA(t));
}

TEST_F(DtmReceberTest, CustomerLookupFromTheLocalModule)
{
    Executa_Script(receber.ibtReceber, "insert into PESSOA (PES_COD, PES_NOM, PES_CPF) values (25, 'Maria', '1');");
    // The local module's own file is never connected; the look-up runs through the linked
    // receivables module.
    TdtmPDV pdv(pasta.caminho("nenhum.kzt"));
    // Without a linked receivables module, the look-up throws.
    EXPECT_THROW(pdv.SelecionaPessoa(25, "pes_nom"), EDatabaseError);
    pdv.ligaReceber(&receber);
    ASSERT_TRUE(pdv.SelecionaPessoa(25, "pes_nom"));
    // The code is written with a leading zero, as in the store module's lock query.
    EXPECT_EQ(pdv.qryPessoa().SQL, (QStringList{"Select pes_nom", "from pessoa", "where pes_cod=025"}));
    EXPECT_EQ(pdv.qryPessoa().campo("PES_NOM").asString(), "Maria");
    // A negative code matches nobody and returns false, and it is written without the zero.
    EXPECT_FALSE(pdv.SelecionaPessoa(-5, "pes_nom"));
    EXPECT_EQ(pdv.qryPessoa().SQL.last(), "where pes_cod=-5");
}

TEST_F(DtmReceberTest, GeneratorAndLast)
{
    Executa_Script(receber.ibtReceber, "create generator GEN_X;");
    EXPECT_EQ(receber.BuscaGerador("GEN_X"), 1);
    // An empty PESSOA table gives 1.
    EXPECT_EQ(receber.BuscaUltimo("PESSOA", "PES_COD"), 1);
    // A pair with an empty field name is skipped.
    receber.UPDATEFILE_Matriz("PESSOA", "1=1", {"", "ignorado", "PES_NOM", "x"});
    EXPECT_EQ(receber.qryprocesso.SQL, (QStringList{"UPDATE PESSOA SET", "PES_NOM='x'", "WHERE", "( 1=1 )"}));
}
