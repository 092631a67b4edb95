// The quick grids' filters on a real embedded database: remembered conditions
// per workstation, the start condition and the WHERE line of the statement.
#include "base/dialogos.h"
#include "data/dtm_pdv.h"
#include "data/filtros_grid.h"
#include "data/grids_rapidos.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

// ---- The WHERE line -----------------------------------------------------------------

TEST(LinhaWhereFiltros, JoinsTheOptionConditionAndTheFilters)
{
    // Each case gives the option's own condition, the filter conditions and the line expected from
    // them.
    const struct {
        QString where;
        QStringList condicoes;
        QString linha;
    } casos[] = {
        {"", {}, ""},
        {"  ", {"", " "}, ""},
        {"pes_atv='T'", {}, "where  pes_atv='T'"},
        {"", {"(a = 1)", "(b = 2)"}, "where  (a = 1)  and  (b = 2)"},
        {"pes_atv='T'", {"(a = 1)", "", "(b = 2)"}, "where  pes_atv='T' and (a = 1)  and  (b = 2)"},
    };
    // Blank input gives no line. Otherwise the trimmed base follows "where  " and joins the first
    // filter with " and ", while filters join one another with "  and  ". So the last case reads
    // pes_atv='T' + " and " + (a = 1) + "  and  " + (b = 2).
    for (const auto& c : casos)
        EXPECT_EQ(Linha_Where_Filtros(c.where, c.condicoes), c.linha) << c.where.toStdString();
}

// ---- On the database ----------------------------------------------------------------

namespace {

// Each test gets a local database with the grid tables of local_grids.sql, and the default grid
// set-up must succeed before the test runs.
class FiltrosGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        Cria_Banco_Fixture(pasta.caminho("pdv.kzt"), {"local.sql", "local_grids.sql"});
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        pdv->dtmConectBanco(true);
        ASSERT_TRUE(Ajusta_Padrao_dos_GRIDS(*pdv));
    }
    void TearDown() override
    {
        pdv.reset();
        Instala_Dialogos(nullptr);
    }
    QStringList coluna(const QString& sql) { return Primeira_Coluna(pdv->ibtPDV, sql); }
    // Finds a filter's number by grid and filter name; with no such row, value(0) is an empty
    // string and the result is 0.
    qint64 filtro(qint64 nroMrg, const QString& nome)
    {
        return coluna(QString("select nro_mrg_fil from menu_grid_rapido_filtros where nro_mrg=%1 and nome_filtro='%2'")
                          .arg(nroMrg)
                          .arg(nome))
            .value(0)
            .toLongLong();
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
};

constexpr qint64 CLIENTE = 1;  // CAD_PESSOA_CLIENTE on a new database
constexpr qint64 CAIXA = 3;    // CAD_CAIXA_ABERTURA_FECHAMENTO

}  // namespace

TEST_F(FiltrosGridTest, ReadsTheDefinitionByItsNumber)
{
    const std::optional<DefinicaoFiltro> f = Le_Definicao_Filtro(*pdv, filtro(CLIENTE, "Código"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->nro_mrg, CLIENTE);
    EXPECT_EQ(f->var_filtro, "pes_cod");
    EXPECT_EQ(f->tipo_dado, "I = Integer");
    EXPECT_EQ(f->tem_sql, "F");
    EXPECT_EQ(f->operador_filtro, "02 >= Igual");
    EXPECT_EQ(f->operador_filtro_2, "03 <=");
    EXPECT_EQ(f->operador_logico, "01 = and");
    // With both values filled, each value goes with its own operator and the two are joined by the
    // logical operator, giving pes_cod >= 10 and pes_cod <= 20.
    EXPECT_EQ(Monta_Condicao_Filtro(*f, "10", "20").condicao, "((pes_cod >= 10) and (pes_cod <= 20))");
    // An unknown filter number gives no definition.
    EXPECT_FALSE(Le_Definicao_Filtro(*pdv, 9999).has_value());
}

TEST_F(FiltrosGridTest, EachWorkstationKeepsItsOwnCondition)
{
    const qint64 nome = filtro(CLIENTE, "Nome do cliente");
    // Gravar stores the condition for this workstation and returns it.
    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "Gravar", nome, "(a = 1)", "10.0.0.1"), "(a = 1)");
    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "Gravar", nome, "(b = 2)", "10.0.0.2"), "(b = 2)");
    // The action matches whatever its case, and a new condition for the same workstation replaces
    // the old one, with its doubled apostrophe kept as given.
    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "gravar", nome, "(a = 'O''B')", "10.0.0.1"), "(a = 'O''B')");

    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "Buscar", nome, "", "10.0.0.1"), "(a = 'O''B')");
    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "Buscar", nome, "", "10.0.0.2"), "(b = 2)");
    // A workstation with nothing stored reads back an empty string.
    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "Buscar", nome, "", "10.0.0.3"), "");
    // Apagar returns an empty string, and the condition passed in is not stored.
    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "Apagar", nome, "(c = 3)", "10.0.0.1"), "");

    // One row per workstation and filter, kept apart from the definitions.
    EXPECT_EQ(coluna(QString("select nro_mrg from menu_grid_rapido_filtros where nome_filtro='10.0.0.1_%1'").arg(nome)),
              QStringList{"0"});
    EXPECT_EQ(Chave_Filtro_Estacao(nome, "10.0.0.2"), QString("10.0.0.2_%1").arg(nome));
}

TEST_F(FiltrosGridTest, StartConditionTakesTheDefaultFiltersAndRemembersThem)
{
    const qint64 aberto = filtro(CAIXA, "Aberto / Fechado");
    // With no base condition, the result is the grid's default filter condition alone.
    EXPECT_EQ(AtivaComandoFiltroSql(*pdv, CAIXA, "", "10.0.0.1"), "(cx_ativo = 'T')");
    // The start condition is remembered for the workstation, as the Buscar call shows.
    EXPECT_EQ(GravaVariavelSelecaodoFiltro(*pdv, "Buscar", aberto, "", "10.0.0.1"), "(cx_ativo = 'T')");
    // The base is trimmed, goes first, and joins the default condition with " and ".
    EXPECT_EQ(AtivaComandoFiltroSql(*pdv, CAIXA, "  cx_id > 0 ", "10.0.0.1"), "cx_id > 0 and (cx_ativo = 'T')");
    // No default filter: the base condition alone, or nothing.
    EXPECT_EQ(AtivaComandoFiltroSql(*pdv, CLIENTE, "pes_atv='T'", "10.0.0.1"), "pes_atv='T'");
    EXPECT_EQ(AtivaComandoFiltroSql(*pdv, CLIENTE, "", "10.0.0.1"), "");
}

TEST_F(FiltrosGridTest, WhereLineOfTheTickedFiltersSelectsTheRightRows)
{
    Executa_Script(pdv->ibtPDV,
                   "create table PESSOA (PES_COD integer, PES_NOM varchar(60), PES_CLI_ATV char(1), PES_ATV char(1));"
                   "insert into PESSOA values (10, 'Ana Silva', 'T', 'T');"
                   "insert into PESSOA values (15, 'Joao O''Brien', 'T', 'T');"
                   "insert into PESSOA values (20, 'Silvana Souza', 'T', 'F');"
                   "insert into PESSOA values (30, 'Pedro Silva', 'T', 'T');");
    const QString estacao = "10.0.0.1";
    const qint64 nome = filtro(CLIENTE, "Nome do cliente");
    const qint64 codigo = filtro(CLIENTE, "Código");
    // Runs the WHERE line against PESSOA and returns the matching codes in order.
    const auto codigos = [&](const QString& linha) {
        return coluna("select pes_cod from pessoa " + linha + " order by pes_cod");
    };

    // The grid is found by name in any case; with no ticked filters, the line holds only the
    // grid's own conditions.
    EXPECT_EQ(AtivaComandoFiltroSql(*pdv, "cad_pessoa_cliente", {}, estacao), "where  pes_cli_atv='T' and pes_atv='T'");

    // Builds a condition from the filter's definition and stores it for this workstation, as a
    // grid would.
    const auto grava = [&](qint64 n, const QString& v1, const QString& v2 = {}) {
        const CondicaoFiltro c = Monta_Condicao_Filtro(*Le_Definicao_Filtro(*pdv, n), v1, v2);
        ASSERT_TRUE(c.ok());
        GravaVariavelSelecaodoFiltro(*pdv, "Gravar", n, c.condicao, estacao);
    };
    grava(nome, "silva");
    const QString linha = AtivaComandoFiltroSql(*pdv, "Cad_Pessoa_Cliente", {nome}, estacao);
    // The name filter upper-cases its value and matches it anywhere in the upper-cased name.
    EXPECT_EQ(linha, "where  pes_cli_atv='T' and pes_atv='T' and (upper(pes_nom) like '%SILVA%')");
    // Row 20, 'Silvana Souza', contains SILVA but is left out by pes_atv='F'.
    EXPECT_EQ(codigos(linha), (QStringList{"10", "30"}));

    grava(codigo, "10", "20");
    // Codes 10 to 20 together with SILVA: 15 is not a Silva and 20 is inactive, which leaves 10.
    EXPECT_EQ(codigos(AtivaComandoFiltroSql(*pdv, "cad_pessoa_cliente", {nome, codigo}, estacao)), QStringList{"10"});

    // The remembered name condition is replaced, and its apostrophe is quoted so the statement
    // still parses.
    grava(nome, "o'brien");
    // The order of the ticked filters does not change the rows.
    EXPECT_EQ(codigos(AtivaComandoFiltroSql(*pdv, "cad_pessoa_cliente", {codigo, nome}, estacao)), QStringList{"15"});

    // A filter with nothing remembered here adds nothing.
    EXPECT_EQ(AtivaComandoFiltroSql(*pdv, "cad_pessoa_cliente", {nome}, "10.0.0.9"),
              "where  pes_cli_atv='T' and pes_atv='T'");
}
