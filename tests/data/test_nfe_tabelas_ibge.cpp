// States, cities and countries of the invoice screens.
#include "data/script_sql.h"
#include "data/tabelas_ibge.h"
#include "test_nfe_apoio.h"

#include <gtest/gtest.h>

// A known positive code gives its letters and ignores the letters argument; an unknown code gives
// "". A code of zero or less looks the letters up, ignoring case, and returns the code as text, or
// "0" when they are not found.
TEST(BuscaEstadoNfe, CodeToLettersAndLettersToCode)
{
    const struct {
        int codigo;
        const char* uf;
        const char* esperado;
    } casos[] = {
        {35, "", "SP"}, {53, "", "DF"}, {11, "XX", "RO"}, {99, "", ""},
        {0, "XX", "0"}, {0, "sp", "35"}, {0, "RS", "43"}, {-1, "ba", "29"}, {0, "", "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(BuscaEstado(c.codigo, c.uf), c.esperado) << c.codigo << " " << c.uf;
    EXPECT_EQ(Unidades_Federativas().size(), 27u);
}

TEST(TabelasIbgeNfe, LoadedFromTheProgramFolder)
{
    DialogosDoTeste dialogos;
    // The true argument provides a folder with the state, city and country tables.
    PastaProgramaNfe programa(true);
    TabelasIBGE tabelas;
    tabelas.CreateFileEstadoCidade();
    tabelas.CreateFilePais();
    // The fixture tables hold two states, three cities and three countries.
    ASSERT_EQ(tabelas.estados().size(), 2u);
    EXPECT_EQ(tabelas.estados()[0].UF, "SP");
    EXPECT_EQ(tabelas.estados()[1].Nome, "Rio Grande do Sul");
    ASSERT_EQ(tabelas.cidades().size(), 3u);
    EXPECT_EQ(tabelas.cidades()[0].Cidade, "CAMPINAS");
    EXPECT_EQ(tabelas.cidades()[2].Cidade, "SAO PAULO");  // upper-cased and filtered
    EXPECT_EQ(tabelas.cidades()[2].uf, "SP");
    ASSERT_EQ(tabelas.paises().size(), 3u);
    EXPECT_EQ(tabelas.paises()[0].nome_pais, "BRASIL");
    // No dialog is shown when every file is present.
    EXPECT_TRUE(dialogos.textos().isEmpty());
}

TEST(TabelasIbgeNfe, MissingFilesShowTheirMessages)
{
    DialogosDoTeste dialogos;
    PastaProgramaNfe programa(false);
    TabelasIBGE tabelas;
    tabelas.CreateFileEstadoCidade();
    tabelas.CreateFilePais();
    // With the files missing, each load shows its own message and the states count as not loaded.
    EXPECT_FALSE(tabelas.estadosCarregados());
    EXPECT_EQ(dialogos.textos(),
              (QStringList{"Tabela de cidades não localizada", "Tabela de paises não localizada"}));
}

TEST(TabelasIbgeNfe, CityCodeByNameOrThroughThePostalCode)
{
    DialogosDoTeste dialogos;
    PastaProgramaNfe programa(true);
    TdtmNFE nfe(Cria_Banco_NFE_Teste(programa.pasta()));
    nfe.dtmConectBanco(true);
    // Two CEP rows share 13083-000, and the first names a district without an IBGE code. The
    // lookup must reach Campinas, the second row.
    Executa_Script(nfe.ibtNFE,
                   "CREATE TABLE CEP (CEP_10 VARCHAR(10), CEP_6 VARCHAR(6), NOM_CID VARCHAR(30), UF_CID VARCHAR(2));"
                   "INSERT INTO CEP VALUES ('13083-000', '13083', 'Distrito Sem Codigo', 'SP');"
                   "INSERT INTO CEP VALUES ('13083-000', '13083', 'Campinas', 'SP');"
                   "INSERT INTO CEP VALUES ('90010-000', '90010', 'PORTO ALEGRE', 'RS');");
    TabelasIBGE tabelas;
    const struct {
        const char *cidade, *uf, *cep, *esperado;
    } casos[] = {
        {"Campinas", "sp", "", "3509502"},
        {"Barao Geraldo", "SP", "13083-000", "3509502"},  // not in the table: its postal code names Campinas
        {"Barao Geraldo", "SP", "99999-999", "0"},
        {"Porto Alegre", "SP", "", "0"},                 // a city of another state
        {"Bairro", "SP", "90010-000", "0"},              // the postal code is of another state
    };
    for (const auto& c : casos)
        EXPECT_EQ(tabelas.BuscaCidade_IBGE(nfe, c.cidade, c.uf, c.cep), c.esperado) << c.cidade << " " << c.cep;
    // Slot 2 is left closed after the lookups.
    EXPECT_FALSE(nfe.qrySelect2.ativa());
}
