// Quick-grid metadata: the column-line builders and the seeding of the
// shipped grids on a real embedded Firebird database.
#include "base/dialogos.h"
#include "data/dtm_pdv.h"
#include "data/grids_rapidos.h"
#include "data/sql_texto.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// ---- Column lines -------------------------------------------------------------------

struct CasoColuna {
    // coluna is the expression written first and titulo is the quoted alias; an empty title writes
    // no alias. separador "s" or "S" ends the line with a comma, while "n" or "N" does not.
    QString coluna, titulo, separador;
    // 0 writes the column as given. A positive width wraps it: 60 gives cast( substring( col from
    // 1 for 60) as char(60)).
    int largura;
    QString esperado;
};

class FormatColummGrid : public ::testing::TestWithParam<CasoColuna> {};

// Format_Columm must match byte for byte, CRLF included. A titled plain column puts a space before
// the comma, a cast column does not, and an untitled one puts the comma right after the name.
TEST_P(FormatColummGrid, WritesTheLineExactly)
{
    const CasoColuna& c = GetParam();
    EXPECT_EQ(Format_Columm(c.coluna, c.titulo, c.separador, c.largura), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FormatColummGrid,
    ::testing::Values(
        CasoColuna{"pes_cod", "Código", "s", 0, "pes_cod \"Código\" ,\r\n"},
        CasoColuna{"pes_obs", "Observação", "n", 0, "pes_obs \"Observação\" \r\n"},
        CasoColuna{"pes_cod", "", "S", 0, "pes_cod,\r\n"},
        CasoColuna{"pes_cod", "", "N", 0, "pes_cod\r\n"},
        CasoColuna{"his_desc", "Pagamento / Histórico", "s", 60,
                   "cast( substring( his_desc from 1 for 60) as char(60)) \"Pagamento / Histórico\",\r\n"},
        CasoColuna{"his_desc", "", "n", 8, "cast( substring( his_desc from 1 for 8) as char(8)) \r\n"}));

TEST(FormatColummNumericGrid, WritesPrecisionThenDecimals)
{
    // Format_Columm_Numeric takes the decimals before the precision, so 2 and 12 become
    // numeric(12,2).
    EXPECT_EQ(Format_Columm_Numeric("cx_vlr_abe", "Valor abertura (+)", "S", 2, 12),
              "cast( cx_vlr_abe as numeric(12,2)) \"Valor abertura (+)\",\r\n");
    // With an empty title and "n", only a space stands between the cast and the CRLF.
    EXPECT_EQ(Format_Columm_Numeric("x", "", "n", 4, 18), "cast( x as numeric(18,4)) \r\n");
}

// ---- Metadata rows ------------------------------------------------------------------

namespace {

// Each test gets a fresh database from the two fixture scripts, so option numbers start at 1 in
// every test.
class GridRapidoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        Cria_Banco_Fixture(pasta.caminho("pdv.kzt"), {"local.sql", "local_grids.sql"});
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        // The connection is opened here, before any helper queries ibtPDV.
        pdv->dtmConectBanco(true);
    }
    void TearDown() override
    {
        // The connection is dropped before the dialogs are uninstalled. The folder is a member, so
        // it goes after TearDown.
        pdv.reset();
        Instala_Dialogos(nullptr);
    }
    // The first column of every row, as text.
    QStringList coluna(const QString& sql) { return Primeira_Coluna(pdv->ibtPDV, sql); }
    // Returns a marker text instead of failing on an empty result, so a wrong comparison shows
    // that no row came back.
    QString valor(const QString& sql)
    {
        const QStringList r = coluna(sql);
        return r.isEmpty() ? QStringLiteral("<nenhuma linha>") : r.first();
    }
    // Every column of the first row, as text joined by "|".
    QString linha(const QString& sql)
    {
        fb::Consulta q(pdv->ibtPDV);
        q.SQL = {sql};
        q.abre();
        QStringList r;
        // On an empty result the eof check stops the loop before any field is read, and the joined
        // text is "".
        for (int i = 0; !q.eof() && i < q.numeroCampos(); ++i)
            r << q.campo(i).asString();
        return r.join('|');
    }
    // Maps each option name to its number. Comparing two of these maps shows whether any option
    // was renumbered.
    std::map<QString, qint64> numerosDasOpcoes()
    {
        std::map<QString, qint64> r;
        fb::Consulta q(pdv->ibtPDV);
        q.SQL = {"select nome_da_opcao, nro_mrg from menu_grid_rapido"};
        for (q.abre(); !q.eof(); q.proximo())
            r[q.campo(0).asString()] = q.campo(1).asInteger();
        return r;
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
};

}  // namespace

// On an empty table the six shipped options get numbers 1 to 6, in the order the seeding registers
// them.
TEST_F(GridRapidoTest, SeedingANewDatabaseNumbersTheSixOptionsInRunOrder)
{
    ASSERT_TRUE(Ajusta_Padrao_dos_GRIDS(*pdv));
    EXPECT_EQ(coluna("select nome_da_opcao from menu_grid_rapido order by nro_mrg"),
              (QStringList{"CAD_PESSOA_CLIENTE", "CAD_PESSOA_CLIENTE_MERKAL", "CAD_CAIXA_ABERTURA_FECHAMENTO",
                           "CAD_CAIXA_ABERTURA_FECHAMENTO_ITENS", "CAD_PRODUTO", "CAD_PRODUTO_MERKAL"}));
    EXPECT_EQ(coluna("select nro_mrg from menu_grid_rapido order by nro_mrg"),
              (QStringList{"1", "2", "3", "4", "5", "6"}));

    // The default search order of each option: the one whose flag is "T".
    std::vector<std::pair<QString, QString>> padroes;
    fb::Consulta q(pdv->ibtPDV);
    // Orders join their option by nro_mrg. A script_tmp ending in "^T" marks the default, and the
    // cash items option has none, so five pairs are expected for six options.
    q.SQL = {"select g.nome_da_opcao, o.nome_ordem, o.script_tmp, o.script_sql from menu_grid_rapido_ordem o",
             "join menu_grid_rapido g on g.nro_mrg = o.nro_mrg order by g.nro_mrg"};
    for (q.abre(); !q.eof(); q.proximo())
        if (q.campo(2).asString().endsWith("^T"))
            padroes.emplace_back(q.campo(0).asString(), q.campo(1).asString() + " | " + q.campo(3).asString());
    EXPECT_EQ(padroes, (std::vector<std::pair<QString, QString>>{
                           {"CAD_PESSOA_CLIENTE", "Nome | Order by pes_nom"},
                           {"CAD_PESSOA_CLIENTE_MERKAL", "Nome | Order by c.nome"},
                           {"CAD_CAIXA_ABERTURA_FECHAMENTO", "Data abertura | Order by cx_data_abe desc"},
                           {"CAD_PRODUTO", "Nome | Order by pro_nom"},
                           {"CAD_PRODUTO_MERKAL", "Nome | Order by nom_mer"}}));
}

TEST_F(GridRapidoTest, CashGridTextsAreStoredExactly)
{
    ASSERT_TRUE(Ajusta_Padrao_dos_GRIDS(*pdv));
    // Titled plain lines and the numeric(12,2) casts built as Format_Columm_Numeric writes them
    // alternate here. The last line has no comma.
    EXPECT_EQ(valor("select script_sql from menu_grid_rapido where nro_mrg=3"),
              "cx_id \"Código\" ,\r\n"
              "case cx_ativo when 'T' then 'Aberto' else 'Fechado' end \"Status do caixa\" ,\r\n"
              "cx_operador \"Operador do caixa\" ,\r\n"
              "cx_data_abe \"Data abertura\" ,\r\n"
              "cx_hora_abe \"Hora abertura\" ,\r\n"
              "cast( cx_vlr_abe as numeric(12,2)) \"Valor abertura (+)\",\r\n"
              "cast( cx_vlr_ent as numeric(12,2)) \"Entradas (+)\",\r\n"
              "cast( cx_vlr_sai as numeric(12,2)) \"Saidas (-)\",\r\n"
              "cast( cx_vlr_tro as numeric(12,2)) \"Troco (-)\",\r\n"
              "cast( cx_vlr_fec as numeric(12,2)) \"Valor fechamento (=)\",\r\n"
              "cast( cx_vlr_parc as numeric(12,2)) \"Valor parcelado\",\r\n"
              "cx_data_fec \"Data fechamento\" ,\r\n"
              "cx_hora_fec \"Hora fechamento\" \r\n");
    // The link table and field come back as one "table|field" line.
    EXPECT_EQ(linha("select file_ligcao, campo_ligcao from menu_grid_rapido where nro_mrg=3"),
              "CX_MOVIMENTO|cx_id");

    // The items grid: payment-form totals, then the history through the union in the order text.
    EXPECT_EQ(valor("select script_order from menu_grid_rapido where nro_mrg=4"),
              " union  select his_cx_id  pag_cx_id, "
              "cast( substring( his_desc from 1 for 60) as char(60)) \"Pagamento / Histórico\",\r\n"
              "'H' \"Parcelado\" ,\r\n"
              "cast( his_vlr_ent as numeric(12,2)) \"Valor entradas\",\r\n"
              "cast( his_vlr_sai as numeric(12,2)) \"Valor saidas\"\r\n"
              " from cx_historico  where  his_cx_id= :cx_id ");
    // The where text joins the payment rows to the forms and uses the same :cx_id parameter as the
    // union stored in the order text.
    EXPECT_EQ(valor("select script_where from menu_grid_rapido where nro_mrg=4"),
              "     cx.pag_cx_id= :cx_id  and cx.pag_for_cod = f.for_cod and f.for_cod_pdv=1");

    fb::Consulta q(pdv->ibtPDV);
    // The filter row is read by column name. nro_mrg_fil is not written by the seeding, so only
    // its sign is checked.
    q.SQL = {"select * from menu_grid_rapido_filtros where nro_mrg=3 and nome_filtro='Aberto / Fechado'"};
    q.abre();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.campo("script_tmp").asString(), "Default^(cx_ativo = 'T')^Sem_CaseSensitive^T^^");
    EXPECT_EQ(q.campo("script_sql").asString(), "Aberto=T\r\nFechado=F");
    EXPECT_EQ(q.campo("tem_sql").asString(), "O");
    EXPECT_EQ(q.campo("operador_filtro").asString(), "01 = Igual");
    EXPECT_EQ(q.campo("var_filtro").asString(), "cx_ativo");
    EXPECT_EQ(q.campo("script_doFiltro").asString(), "^GRAVADO^");
    EXPECT_GT(q.campo("nro_mrg_fil").asInteger(), 0);  // from the trigger
}

TEST_F(GridRapidoTest, CustomerGridsKeepQuotesAndTheStoreBalanceColumn)
{
    ASSERT_TRUE(Ajusta_Padrao_dos_GRIDS(*pdv));
    // Customer option 1 keeps both activity conditions in its where text.
    EXPECT_EQ(valor("select script_where from menu_grid_rapido where nro_mrg=1"), "pes_cli_atv='T' and pes_atv='T'");
    const QString colunas = valor("select script_sql from menu_grid_rapido where nro_mrg=2");
    // The store grid's balance column is a correlated subquery summing Vlr_Saldo per customer,
    // cast to numeric(18,2). Its inner quotes and parentheses are stored unchanged.
    EXPECT_TRUE(colunas.contains("c.nome \"Nome\" ,\r\n"
                                 "cast( (Select Sum(r.Vlr_Saldo) from ContasAReceber r Where r.Cod_cli=c.codigo) "
                                 "as numeric(18,2) ) \"Saldo total\" ,\r\n"))
        << colunas.toStdString();
    EXPECT_TRUE(colunas.endsWith("c.obs_cli \"Observação\" \r\n")) << colunas.toStdString();
}

TEST_F(GridRapidoTest, SecondRunKeepsNumbersAndRebuildsOrdersAndFilters)
{
    // Another option registered earlier keeps its number and its rows.
    const qint64 outra = CadastraOpcao_grid(*pdv, "outra_tela", "t", "", "", "", "x", "id");
    // An option registered before seeding takes number 1, so the seeded ones shift up:
    // CAD_PESSOA_CLIENTE becomes 2, giving seven options in all.
    CadastraOpcao_grid_Ordem(*pdv, outra, "Nome", "Nome^T", "Order by nome");
    ASSERT_TRUE(Ajusta_Padrao_dos_GRIDS(*pdv));
    const auto antes = numerosDasOpcoes();
    ASSERT_EQ(antes.size(), 7u);
    EXPECT_EQ(antes.at("OUTRA_TELA"), 1);
    EXPECT_EQ(antes.at("CAD_PESSOA_CLIENTE"), 2);

    // A remembered filter value, a stray order and an edited column.
    pdv->UPDATEFILE_Matriz("MENU_GRID_RAPIDO_FILTROS", "nome_filtro='Aberto / Fechado'",
                           {"script_doFiltro", "(cx_ativo = 'F')"});
    // A stray order and a changed where text on the product option must both be undone by the
    // second seeding.
    CadastraOpcao_grid_Ordem(*pdv, antes.at("CAD_PRODUTO"), "Extra", "Extra^F", "Order by 1");
    pdv->UPDATEFILE_Matriz("MENU_GRID_RAPIDO", "nro_mrg=" + Inteiro_Sql(antes.at("CAD_PRODUTO")),
                           {"script_where", "1=0"});
    ASSERT_TRUE(Ajusta_Padrao_dos_GRIDS(*pdv));

    // The second run renumbers nothing. It resets the filter's remembered value to "^GRAVADO^",
    // rebuilds the product orders without "Extra" and restores "pro_atv='T'". The unrelated option
    // keeps its single order.
    EXPECT_EQ(numerosDasOpcoes(), antes);
    EXPECT_EQ(valor("select script_doFiltro from menu_grid_rapido_filtros where nome_filtro='Aberto / Fechado'"),
              "^GRAVADO^");
    const QString produto = Inteiro_Sql(antes.at("CAD_PRODUTO"));
    EXPECT_EQ(coluna("select nome_ordem from menu_grid_rapido_ordem where nro_mrg=" + produto + " order by nome_ordem"),
              (QStringList{"Apelido", "Código", "Código de barra", "Nome", "Referência de produto"}));
    EXPECT_EQ(valor("select script_where from menu_grid_rapido where nro_mrg=" + produto), "pro_atv='T'");
    EXPECT_EQ(coluna("select nome_ordem from menu_grid_rapido_ordem where nro_mrg=" + Inteiro_Sql(outra)),
              QStringList{"Nome"});
}

TEST_F(GridRapidoTest, OptionFoundByUpperCaseNameAndOrdersAndFiltersInsertedOnce)
{
    // Arguments after the name are the link table, script_tmp, script_order, script_where,
    // script_sql and the link field. The fresh table numbers the first two options 1 and 2.
    const qint64 a = CadastraOpcao_grid(*pdv, "Tela_a", "t1", "tmp", "Order by 1", "a=1", "x", "id");
    const qint64 b = CadastraOpcao_grid(*pdv, "tela_b", "t2", "", "", "", "y", "id");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);

    CadastraOpcao_grid_Ordem(*pdv, a, "Nome", "Nome^T", "Order by nome");
    // A second order with the same option and name is ignored rather than updated, so "Order by
    // nome" stays.
    CadastraOpcao_grid_Ordem(*pdv, a, "Nome", "Nome^F", "Order by outro");  // same option and name: kept as is
    CadastraOpcao_grid_Ordem(*pdv, b, "Nome", "Nome^T", "Order by nome");   // another option: its own row
    CadastraOpcao_grid_Filtros(*pdv, a, "Nome", "Sem_Default^^Sem_CaseSensitive^^^", "", "F", "", "00",
                               "08 Like %<parametro>%", "nome", "A = String");
    // Filters follow the same rule: the second "Nome" filter of option a leaves the first operator
    // in place.
    CadastraOpcao_grid_Filtros(*pdv, a, "Nome", "outro", "", "F", "", "00", "01 = Igual", "nome", "A = String");
    EXPECT_EQ(coluna("select script_sql from menu_grid_rapido_ordem where nro_mrg=1"), QStringList{"Order by nome"});
    EXPECT_EQ(coluna("select operador_filtro from menu_grid_rapido_filtros where nro_mrg=1"),
              QStringList{"08 Like %<parametro>%"});

    // "TELA_A" finds "Tela_a" because names are compared in upper case. It keeps number 1, is
    // stored in upper case, and has every text replaced, with empty arguments clearing the old
    // ones.
    EXPECT_EQ(CadastraOpcao_grid(*pdv, "TELA_A", "t9", "", "", "", "z", "cod"), 1);
    EXPECT_EQ(linha("select nome_da_opcao, file_ligcao, campo_ligcao, script_tmp, script_order, script_where, "
                    "script_sql from menu_grid_rapido where nro_mrg=1"),
              "TELA_A|t9|cod||||z");
    // Re-registering also deletes the option's orders and filters. Option 2's order is untouched.
    EXPECT_TRUE(coluna("select nome_ordem from menu_grid_rapido_ordem where nro_mrg=1").isEmpty());
    EXPECT_TRUE(coluna("select nome_filtro from menu_grid_rapido_filtros where nro_mrg=1").isEmpty());
    EXPECT_EQ(coluna("select nome_ordem from menu_grid_rapido_ordem where nro_mrg=2"), QStringList{"Nome"});
}
