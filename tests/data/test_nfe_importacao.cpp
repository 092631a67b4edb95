// The data imports of the invoice upgrade: bad lines are skipped and counted,
// only inserts into CEP are run from cidades.sql, missing state files are named.
#include "data/atualizacao_nfe.h"
#include "data/importacao_nfe.h"
#include "data/script_sql.h"
#include "test_nfe_apoio.h"

#include <gtest/gtest.h>

// A line is accepted only as a single INSERT INTO CEP, in any case, whose VALUES are literals:
// quoted strings with doubled quotes, or numbers, including negative decimals. A trailing
// semicolon is removed from the returned command. Other tables, a second statement, RETURNING,
// subqueries, function calls, a trailing comment or a SELECT source all reject the line. A
// semicolon or "--" inside a quoted string does not count.
TEST(ComandoInsertCep, OnlyALoneInsertIntoCepWithLiteralValues)
{
    const std::pair<const char*, const char*> casos[] = {
        {"INSERT INTO CEP (CEP_10, NOM_CID) VALUES ('01001-000', 'SAO PAULO');",
         "INSERT INTO CEP (CEP_10, NOM_CID) VALUES ('01001-000', 'SAO PAULO')"},
        {"insert into cep values ('1', 'D''AVILA', 12, -3.5)", "insert into cep values ('1', 'D''AVILA', 12, -3.5)"},
        {"INSERT INTO CEPS (CEP_10) VALUES ('1');", nullptr},
        {"INSERT INTO USUARIOS (NOME) VALUES ('x');", nullptr},
        {"INSERT INTO CEP (CEP_10) VALUES ('1'); DELETE FROM CONFIGNFE;", nullptr},
        {"INSERT INTO CEP (CEP_10) VALUES ('1') RETURNING CEP_10;", nullptr},
        {"INSERT INTO CEP (CEP_10) VALUES ((SELECT FIRST 1 CNPJ_EMI FROM CONFIGNFE));", nullptr},
        {"INSERT INTO CEP (CEP_10) VALUES ('1', current_date);", nullptr},
        {"INSERT INTO CEP (CEP_10) VALUES ('it''s); drop table x; --');",
         "INSERT INTO CEP (CEP_10) VALUES ('it''s); drop table x; --')"},
        {"INSERT INTO CEP (CEP_10) VALUES ('a'); -- tail", nullptr},
        {"INSERT INTO CEP (CEP_10) SELECT CNPJ_EMI FROM CONFIGNFE;", nullptr},
    };
    for (const auto& [linha, esperado] : casos) {
        const std::optional<QString> comando = Comando_Insert_Cep(linha);
        if (esperado)
            EXPECT_EQ(comando.value_or("<nenhum>"), esperado) << linha;
        else
            EXPECT_FALSE(comando.has_value()) << linha;
    }
}

namespace {

// The program folder has no IBGE tables. SetUp creates the CEP and NCMIMPOSTO tables that the
// imports write into.
class ImportacaoNfeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nfe = std::make_unique<TdtmNFE>(Cria_Banco_NFE_Teste(programa.pasta()));
        nfe->dtmConectBanco(true);
        Executa_Script(nfe->ibtNFE,
                       "CREATE TABLE CEP (CEP_10 VARCHAR(10), CEP_6 VARCHAR(6), NOM_CID VARCHAR(30), UF_CID VARCHAR(2));"
                       "CREATE TABLE NCMIMPOSTO (nro_ncm INTEGER, nro_ncm_str VARCHAR(8), Aliq_Nac DECIMAL(15,2), "
                       "Aliq_Imp DECIMAL(15,2), X_UF VARCHAR(2), C_UF INTEGER, Aliq_Est NUMERIC(15,2));");
    }
    // Counts the rows of a table through the module's ibtNFE, the same handle the tables were
    // created on.
    int linhas(const QString& tabela)
    {
        fb::Consulta q(nfe->ibtNFE);
        q.SQL = QStringList{"select count(*) from " + tabela};
        q.abre();
        return int(q.campo(0).asInteger());
    }

    DialogosDoTeste dialogos;
    PastaProgramaNfe programa{false};
    std::unique_ptr<TdtmNFE> nfe;
};

}  // namespace

TEST_F(ImportacaoNfeTest, CepFileRunsOnlyInsertsIntoCepAndCountsTheRest)
{
    // Two well-formed CEP inserts are mixed with a dialect setting, an insert into another table,
    // an insert followed by a DELETE, and a postal code longer than CEP_10's ten characters.
    programa.escreve("cidades.sql",
                     "SET SQL DIALECT 3;\r\n"
                     "INSERT INTO CEP (CEP_10, NOM_CID, UF_CID) VALUES ('01001-000', 'SAO PAULO', 'SP');\r\n"
                     "INSERT INTO CONFIGNFE (NOM_EMI) VALUES ('intruso');\r\n"
                     "INSERT INTO CEP (CEP_10, NOM_CID) VALUES ('1', 'x'); DELETE FROM DANFENFE;\r\n"
                     "INSERT INTO CEP (CEP_10, NOM_CID) VALUES ('123456789012345', 'longo demais');\r\n"
                     "INSERT INTO CEP (CEP_10, NOM_CID, UF_CID) VALUES ('90010-000', 'PORTO ALEGRE', 'RS');\r\n");
    const ResultadoImportacao r = Importa_Ceps(*nfe, programa.arquivo("cidades.sql"), nullptr);
    EXPECT_EQ(r.registrosGravados, 2);
    EXPECT_EQ(r.linhasInvalidas, 3);
    EXPECT_EQ(linhas("CEP"), 2);
    // The insert into CONFIGNFE never reached the database.
    EXPECT_EQ(linhas("CONFIGNFE"), 0);
    // The completion message comes first, then one message with the count of invalid lines in the
    // named file.
    EXPECT_EQ(dialogos.textos(), (QStringList{"Importacao de Ceps concluído.",
                                              "Arquivo cidades.sql: 3 linha(s) inválida(s) ignorada(s)."}));
}

TEST_F(ImportacaoNfeTest, BadLinesOfTheRateFilesAreSkippedAndCounted)
{
    // The header is not counted. Three lines are rejected: one without a numeric NCM, one with too
    // few fields, and one with a comma as decimal separator.
    programa.escreve("MediaImpostos.txt", "NCM;EX;DESCRICAO;NACIONAL;IMPORTADO\n"
                                          "01012100;;Cavalos;13.45;15.45\n"
                                          "sem ncm;;x;1;1\n"
                                          "02011000;;curta\n"
                                          "03011000;;virgula;1,5;2\n"
                                          "04011000;;ok;1;2\n");
    const ResultadoImportacao media = Importa_Media_Impostos(*nfe, programa.arquivo("MediaImpostos.txt"), nullptr);
    EXPECT_EQ(media.registrosGravados, 2);
    EXPECT_EQ(media.linhasInvalidas, 3);
    EXPECT_EQ(linhas("NCMIMPOSTO"), 2);

    // State files live in the Tabela_impostos subfolder, named TabelaIBPTax followed by the
    // letters and 14.2.a.csv. Here the row with all seven fields is kept, the row lacking the
    // state rate is rejected, and the row with a non-numeric rate is rejected.
    programa.escreve("Tabela_impostos/TabelaIBPTaxSP14.2.a.csv",
                     "codigo;ex;tipo;descricao;nac;imp;est\n01012100;;0;a;1;2;3\n01012200;;0;b;1;2\n"
                     "01012300;;0;c;1;2;x\n");
    const ResultadoImportacao estados = Importa_Impostos_Estados(*nfe, programa.raiz(), nullptr);
    EXPECT_EQ(estados.registrosGravados, 1);
    EXPECT_EQ(estados.linhasInvalidas, 2);
    // Only the SP file exists, so 26 of the 27 units are reported missing.
    EXPECT_EQ(estados.arquivosFaltando.size(), 26);
    EXPECT_TRUE(estados.arquivosFaltando.contains("TabelaIBPTaxAC14.2.a.csv"));
    EXPECT_FALSE(estados.arquivosFaltando.contains("TabelaIBPTaxSP14.2.a.csv"));
    // The last dialog lists the missing files by name.
    EXPECT_TRUE(dialogos.textos().last().contains("TabelaIBPTaxTO14.2.a.csv"));
}
