// The menu table MENU_MERKAL: reading a menu line and rebuilding the table.
#include "base/dialogos.h"
#include "data/dtm_pdv.h"
#include "data/menu_merkal.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

struct CasoLinhaMenu {
    QString linha;
    qint64 codigo;
    // n holds the six dot-separated numbers of the position. codigo joins them as digits, so
    // "1.05.01.00.0.0" gives 1,05,01,00,0,0 and 105010000.
    std::array<int, 6> n;
    // The level is the 1-based place of the last nonzero number: {1,5,1,0,0,0} gives 3 and
    // {2,0,0,0,0,3} gives 6.
    int nivel;
    QString tipo, caption, opcao, liberacao;
};

class LinhaMenuMerkalTest : public ::testing::TestWithParam<CasoLinhaMenu> {};

TEST_P(LinhaMenuMerkalTest, SplitsThePositionAndTheFields)
{
    const CasoLinhaMenu& c = GetParam();
    const LinhaMenuMerkal l = Le_Linha_Menu(c.linha);
    // codigoStr is the text before the first "^", trimmed. The spaced case shows that the other
    // fields are trimmed as well.
    EXPECT_EQ(l.codigoStr, c.linha.section('^', 0, 0).trimmed());
    EXPECT_EQ(l.codigo, c.codigo);
    EXPECT_EQ(l.n, c.n);
    EXPECT_EQ(l.nivel, c.nivel);
    EXPECT_EQ(l.tipoOpcao, c.tipo);
    EXPECT_EQ(l.captionOpcao, c.caption);
    EXPECT_EQ(l.nomeOpcao, c.opcao);
    EXPECT_EQ(l.liberacao, c.liberacao);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LinhaMenuMerkalTest,
    ::testing::Values(
        CasoLinhaMenu{"1.05.01.00.0.0^S^Cadastros^mnuCadastros^libTodos^", 105010000, {1, 5, 1, 0, 0, 0}, 3, "S",
                      "Cadastros", "mnuCadastros", "libTodos"},
        CasoLinhaMenu{" 5.06.00.00.0.0 ^ M ^ Upgrade ^ ger_upgrade_de_arquivo ^ libTodos ^", 506000000,
                      {5, 6, 0, 0, 0, 0}, 2, "M", "Upgrade", "ger_upgrade_de_arquivo", "libTodos"},
        // The level is the last number above 0, even past zeros.
        CasoLinhaMenu{"2.00.00.00.0.3^L^^^libTodos^", 200000003, {2, 0, 0, 0, 0, 3}, 6, "L", "", "", "libTodos"},
        // Fields missing at the end are empty.
        CasoLinhaMenu{"3.00.00.00.0.0^P^Relatorios", 300000000, {3, 0, 0, 0, 0, 0}, 1, "P", "Relatorios", "", ""}));

namespace {

class MenuMerkalTest : public ::testing::Test {
protected:
    // Each test starts from a fresh database built from the fixture scripts.
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        Cria_Banco_Fixture(pasta.caminho("pdv.kzt"), {"local.sql", "local_grids.sql"});
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
    }
    void TearDown() override
    {
        pdv.reset();
        Instala_Dialogos(nullptr);
    }
    // Each row becomes its fields joined by "|", with rows kept in query order.
    QStringList linhas(const QString& sql)
    {
        fb::Consulta q(pdv->ibtPDV);
        q.SQL = {sql};
        QStringList r;
        for (q.abre(); !q.eof(); q.proximo()) {
            QStringList campos;
            for (int i = 0; i < q.numeroCampos(); ++i)
                campos << q.campo(i).asString();
            r << campos.join('|');
        }
        return r;
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
};

}  // namespace

TEST_F(MenuMerkalTest, RebuildReplacesEveryRowWithTheMenuLines)
{
    // A stale row is inserted and the table is rebuilt twice. The row must be gone, and rebuilding
    // twice must not duplicate the menu lines.
    pdv->INSERTFILE("MENU_MERKAL", {"codigo", "9", "nomeOpcao", "antiga"});
    ASSERT_TRUE(AjustaMenu_no_BD(*pdv));
    ASSERT_TRUE(AjustaMenu_no_BD(*pdv));

    EXPECT_TRUE(linhas("select codigo from menu_merkal where nomeOpcao='antiga'").isEmpty());
    // The five top-level "P" entries come back in code order.
    EXPECT_EQ(linhas("select captionOpcao from menu_merkal where tipoOpcao='P' order by codigo"),
              (QStringList{"Manutencao", "Movimento", "Relatorios", "Consulta", "Gerencia"}));
    EXPECT_EQ(linhas("select nomeOpcao, captionOpcao from menu_merkal where n1=5 and tipoOpcao='M' order by codigo"),
              (QStringList{"ger_configura_geral|Configurações gerais",
                           "CadConfigNFE|Configurações nota fiscal eletrônica",
                           "ger_configura_menu_rapido|Configurações de grades e menu rápido",
                           "ger_criacao_de_arquivo|Alteração do banco de dados",
                           "ger_verfica_abertura_de_arquivo|Verifica abertura de arquivos",
                           "ger_upgrade_de_arquivo|Upgrade de arquivos da versão anterior"}));
    // A single row means the double rebuild kept one copy. codigo 202000000 matches
    // "2.02.00.00.0.0", and nivel 2 is the last nonzero of n1 to n6.
    EXPECT_EQ(linhas("select codigo, codigoStr, tipoOpcao, captionOpcao, n1, n2, n3, n4, n5, n6, liberacao, nivel "
                     "from menu_merkal where nomeOpcao='mov_pdv=2'"),
              QStringList{"202000000|2.02.00.00.0.0|M|Frente de caixa 2|2|2|0|0|0|0|libTodos|2"});
}
