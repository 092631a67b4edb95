// A quick grid's statement built from the seeded metadata runs on an upgraded database.
#include "base/dialogos.h"
#include "data/atualizacao_pdv.h"
#include "data/dtm_pdv.h"
#include "data/grid_sql.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace {

// The suite shares one upgraded database, so rows one test inserts are still there for any later
// test in the suite.
class GridSqlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The scripted dialogs go in before the database is created and upgraded, and
        // TearDownTestSuite removes them only after both objects are deleted.
        Instala_Dialogos(&dialogos);
        pasta = new PastaTeste;
        Cria_Banco_Vazio(pasta->caminho("pdv.kzt"));
        pdv = new TdtmPDV(pasta->caminho("pdv.kzt"));
        ASSERT_TRUE(Executa_Passos_PDV(*pdv).sucesso());
    }
    static void TearDownTestSuite()
    {
        delete pdv;
        delete pasta;
        Instala_Dialogos(nullptr);
    }
    static inline DialogosRoteirizados dialogos;
    static inline PastaTeste* pasta = nullptr;
    static inline TdtmPDV* pdv = nullptr;
};

}  // namespace

TEST_F(GridSqlTest, LocalGridsRunWithTheirDefaultOrder)
{
    pdv->INSERTFILE("Pessoa", {"pes_cod", "7", "pes_nom", "Maria", "pes_cli_atv", "T"});
    // Each option must exist, give exactly LINHAS_GRID statement lines and open on the upgraded
    // database. The lowercase names here and the uppercase lookup below show that options are
    // found regardless of case.
    for (const char* opcao : {"cad_pessoa_cliente", "cad_caixa_abertura_fechamento", "cad_produto"}) {
        const OpcaoGrid o = Le_Opcao_Grid(*pdv, opcao);
        ASSERT_TRUE(o.existe()) << opcao;
        fb::Consulta q(pdv->ibtPDV);
        q.SQL = Texto_Grid_SQL(o, false, o.scriptWhere);
        ASSERT_EQ(q.SQL.size(), LINHAS_GRID);
        EXPECT_NO_THROW(q.abre()) << opcao << "\n" << q.texto().toStdString();
    }
    const OpcaoGrid clientes = Le_Opcao_Grid(*pdv, "CAD_PESSOA_CLIENTE");
    EXPECT_EQ(Ordem_Padrao(clientes), "Order by pes_nom");
    // With true, the first line selects the key twice, once aliased as CODTMP. The third line
    // names the table, and the where text gets a "Where " prefix.
    const QStringList l = Texto_Grid_SQL(clientes, true, "pes_atv='T'");
    EXPECT_EQ(l[0], "Select pes_cod, pes_cod CODTMP, ");
    EXPECT_EQ(l[2], "from Pessoa");
    EXPECT_EQ(l[LINHA_WHERE_GRID], "Where pes_atv='T'");
    // A where text of only spaces leaves the where line empty instead of writing a bare "Where".
    EXPECT_EQ(Texto_Grid_SQL(clientes, false, "  ")[LINHA_WHERE_GRID], "");
    EXPECT_FALSE(Le_Opcao_Grid(*pdv, "nao_existe").existe());
}
