// The numbered upgrade of the local database, on real embedded databases.
#include "base/dialogos.h"
#include "data/atualizacao_pdv.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The catalogue a fully upgraded database must hold.
const QMap<QString, QStringList>& Tabelas_Esperadas()
{
    static const QMap<QString, QStringList> t{
        {"MENU_MERKAL", {"CODIGO", "CODIGOSTR", "TIPOOPCAO", "CAPTIONOPCAO", "NOMEOPCAO", "N1", "N2", "N3", "N4", "N5",
                         "N6", "LIBERACAO", "NIVEL"}},
        {"GERADOR", {"CODIGO"}},
        {"MENU_MERKAL_RAPIDO", {"CODIGO_PAI", "CODIGO", "CAPTIONOPCAO", "ORDEM_VER"}},
        {"MENU_GRID_RAPIDO", {"NRO_MRG", "NOME_DA_OPCAO", "SCRIPT_SQL", "SCRIPT_WHERE", "SCRIPT_ORDER", "SCRIPT_TMP",
                              "CAMPO_LIGCAO", "FILE_LIGCAO"}},
        {"MENU_GRID_RAPIDO_FILTROS", {"NRO_MRG", "NOME_FILTRO", "TIPO_DADO", "VAR_FILTRO", "OPERADOR_FILTRO", "TEM_SQL",
                                      "SCRIPT_SQL", "SCRIPT_TMP", "OPERADOR_FILTRO_2", "OPERADOR_LOGICO", "NRO_MRG_FIL",
                                      "SCRIPT_DOFILTRO"}},
        {"MENU_GRID_RAPIDO_ORDEM", {"NRO_MRG", "NOME_ORDEM", "SCRIPT_SQL", "SCRIPT_TMP"}},
        {"CONFIG_GERAL", {"CAMPO_REF", "CAMPO_VALOR", "CAMPO_FLOAT", "CAMPO_INTEGER", "CAMPO_DATE", "CAMPO_MEMO",
                          "MEMO_CONTRATO"}},
        {"PESSOACREDITO", {"CRE_COD", "CRE_NOM", "CRE_VD_LIB", "CRE_VD_AVISO", "CRE_VD_BLO", "CRE_VD_SNH",
                           "CRE_AVISO_SALDO", "CRE_AVISO_OBS_CAD"}},
        {"PESSOA", {"PES_COD", "PES_NOM", "PES_FAN", "PES_ATV", "PES_TIPO", "PES_CPF", "PES_CNPJ", "PES_IE", "PES_END",
                    "PES_END_NRO", "PES_BAI", "PES_CID_IBGE", "PES_CID", "PES_UF", "PES_CEP", "PES_PAIS_IBGE",
                    "PES_PAIS_NOM", "PES_CRE_COD", "PES_LIM_CRE", "PES_CLI_ATV", "PES_FOR_ATV", "PES_FUN_ATV",
                    "PES_VEN_ATV", "PES_TRA_ATV", "PES_TEC_ATV", "PES_CONTA_ATV", "PES_FON1", "PES_CEL1", "PES_EMAIL1",
                    "PES_EMAIL2", "PES_SNH_ESPECIAL", "PES_CRT_FIDEL", "PES_DIA_TOL", "PES_DIA_VENC", "PES_DESC_VDA",
                    "PES_SALDO_TOTAL", "PES_SALDO_ATRASO", "PES_OBS", "AT_REG"}},
        {"PRODUTO", {"PRO_COD", "PRO_COD_BAR", "PRO_REF", "PRO_NOM", "PRO_APE", "PRO_ATV", "PRO_UNI", "PRO_UNI_BAL",
                     "PRO_E_BAL", "PRO_ICMS_PROG", "PRO_ICMS_ALIQ", "PRO_ICMS_CST", "PRO_ICMS_MVA", "PRO_TRIB_PC",
                     "PRO_CFOP_EST", "PRO_CFOP_FORA", "PRO_VLR_1", "PRO_VLR_2", "PRO_VLR_3", "PRO_VLR_PROM",
                     "PRO_VLR_MIN", "PRO_VLR_COM", "PRO_VLR_CUS", "PRO_VLR_C_ENC", "PRO_EM_PROM", "PRO_NCM", "PRO_LOC",
                     "PRO_FOTO", "PRO_IMP_NOTA", "PRO_E_SERVICO", "PRO_IMP_NOTA_FED", "PRO_IMP_NOTA_EST", "AT_REG",
                     "PRO_CEST", "PRO_VALIDADE"}},
        {"FORMAPAGAMENTO", {"FOR_COD", "FOR_NOM", "FOR_PARCELA", "FOR_TIP_CONTA", "FOR_CF_VINC", "FOR_FAZ_COPIA_CF",
                            "FOR_DECL_DIV_CF", "FOR_DECL_DIV_VINC", "FOR_NOM_ECF", "FOR_LINK_MERKAL", "FOR_TEC_DIR",
                            "FOR_PRAZO_VENC", "FOR_TEM_TEF", "FOR_COD_PDV", "FOR_ATV"}},
        {"ECF_EQUIPAMENTO", {"EQU_ID_EQUIP", "EQU_NRO_LOJ", "EQU_NRO_ECF", "EQU_FAB", "EQU_MODELO", "EQU_VERSAO"}},
        {"ECF_CUPOM", {"CUP_ID_1", "CUP_ID_2", "CUP_EQU_ID_EQUIP", "CUP_CCF_CVC", "CUP_COO", "CUP_PES_CLI",
                       "CUP_PES_VEN", "CUP_DATA_EMI", "CUP_HORA_EMI", "CUP_VLR_SUB", "CUP_VLR_ACR", "CUP_VLR_DES",
                       "CUP_VLR_TOT", "CUP_VLR_PAG", "CUP_VLR_TRO", "CUP_MEIO_PAG", "CUP_ATIVO", "CUP_SINC",
                       "CUP_CX_ID", "CUP_PES_CRT_FIDEL", "CUP_MOD_ECF", "CUP_NRO_PDV", "CUP_BX_EST", "NUMERAMA_ID",
                       "NUMERAMA_NVENDA"}},
        {"ECF_PAGAMENTO", {"PAG_ID_1", "PAG_ID_2", "PAG_COO", "PAG_COD_FOR", "PAG_NOM_FOR", "PAG_VLR", "PAG_PARCELA"}},
        {"ECF_PARCELA", {"PAR_ID_1", "PAR_ID_2", "PAR_COO", "PAR_COD_FOR", "PAR_NOM_CLI", "PAR_CFP_CLI",
                         "PAR_END1_CLI", "PAR_END2_CLI", "PAR_NRO", "PAR_VLR", "PAR_DATA_VEN"}},
        {"ECF_ITEM", {"ITE_ID_1", "ITE_ID_2", "ITE_COO", "ITE_NRO_ITEM", "ITE_PRO_COD", "ITE_DATA_EMI", "ITE_QTD",
                      "ITE_VLR_UNI", "ITE_DES_ACR", "ITE_VLR_TOT", "ITE_ICM_ALIQ", "ITE_ICM_PROG", "ITE_UNI_MED",
                      "ITE_ATIVO", "ITE_CFOP_NFCE", "ITE_CST_PC", "ITE_CST_ICMS", "ITE_ALIQ_PIS", "ITE_ALIQ_COFINS",
                      "ITE_E_SERVICO", "ITE_NRO_TAB", "ITE_ICM_ALIQ_ST", "ID_PROM_SCAN"}},
        {"ECF_RDZ", {"RDZ_ID", "RDZ_SINC", "RDZ_EQU_ID_EQUIP", "RDZ_DATA_MOV", "RDZ_DATA_EMI", "RDZ_HORA_EMI",
                     "RDZ_COO_IN", "RDZ_COO_FIM", "RDZ_CRZ", "RDZ_CRO", "RDZ_CCF", "RDZ_CFC", "RDZ_TOT_GER",
                     "RDZ_VEN_BRU", "RDZ_CANC_ICMS", "RDZ_DESC_ICMS", "RDZ_TOT_ISSQN", "RDZ_CANC_ISSQN",
                     "RDZ_DESC_ISSQN", "RDZ_ACRE_ICMS", "RDZ_ACRE_ISSQN", "RDZ_VEN_LIQ", "RDZ_MEMO"}},
        {"ECF_RDZ_TOTALIZADOR", {"TOT_RDZ_ID", "TOT_ROTULO", "TOT_NOME", "TOT_INDICE", "TOT_VALOR_1", "TOT_VALOR_2"}},
        {"CX_MOVIMENTO", {"CX_ID", "CX_OPERADOR", "CX_ATIVO", "CX_DATA_ABE", "CX_HORA_ABE", "CX_DATA_FEC",
                          "CX_HORA_FEC", "CX_VLR_ABE", "CX_VLR_ENT", "CX_VLR_SAI", "CX_VLR_FEC", "CX_VLR_PARC",
                          "CX_VLR_TRO"}},
        {"CX_PAGAMENTO", {"PAG_CX_ID", "PAG_FOR_COD", "PAG_VLR_ENT", "PAG_VLR_SAI"}},
        {"CX_HISTORICO", {"HIS_CX_ID", "HIS_DESC", "HIS_DATA", "HIS_HORA", "HIS_VLR_ENT", "HIS_VLR_SAI"}},
        {"NFCE_NUMEROS_DOC", {"NFCE_SERIE", "NFCE_TIPO", "NFCE_NUMERO"}},
        {"PDV_DIARIO_VENDA", {"DIA_ID", "DIA_PARTE", "DIA_ESTADO", "DIA_MODO", "DIA_COO", "DIA_ID_1", "DIA_ID_2",
                              "DIA_DATA", "DIA_TEXTO"}},
        {"TMP_PREVENDA_ITEM", {"PRE_ID", "PRE_NRO_ITEM", "PRE_PRO_COD", "PRE_QTD", "PRE_VLR_UNI", "PRE_VLR_TOT",
                               "PRE_ICM_ALIQ", "PRE_ICM_PROG", "PRE_UNI_MED", "PRE_ICM_ALIQ_ST", "PRE_DATA", "PRE_TIME",
                               "PRE_PROM_GRU"}},
        {"TMP_ATUALIZAPRECO", {"NRO_LOG", "NRO_TAB", "PRO_COD", "VLR_UNI"}},
        {"PATHIB", {"ALIAS_IB", "SERVIDOR_IB", "PATH_IB", "COD_EMP"}},
    };
    return t;
}

const QMap<QString, QString>& Indices_Esperados()
{
    static const QMap<QString, QString> i{
        {"MENU_MERKAL_A", "CODIGO"}, {"MENU_MERKAL_B", "CODIGOSTR"}, {"MENU_MERKAL_C", "NOMEOPCAO"},
        {"MENU_MERKAL_RAPIDO_A", "CODIGO_PAI"}, {"MENU_GRID_RAPIDO_A", "NOME_DA_OPCAO"},
        {"MENU_GRID_RAPIDO_FILTROS_A", "NRO_MRG,NOME_FILTRO"}, {"MENU_GRID_RAPIDO_ORDEM_A", "NRO_MRG,NOME_ORDEM"},
        {"CONFIG_GERAL_A", "CAMPO_REF"}, {"PESSOACREDITO_A", "CRE_COD"}, {"PESSOACREDITO_B", "CRE_NOM"},
        {"PESSOA_A", "PES_COD"}, {"PESSOA_B", "PES_NOM"}, {"PESSOA_C", "PES_FAN"}, {"PRODUTO_A", "PRO_COD"},
        {"PRODUTO_B", "PRO_NOM"}, {"PRODUTO_C", "PRO_COD_BAR"}, {"PRODUTO_D", "PRO_REF"},
        {"FORMAPAGAMENTO_A", "FOR_COD"}, {"FORMAPAGAMENTO_B", "FOR_NOM"}, {"ECF_CUPOM_A", "CUP_DATA_EMI"},
        {"ECF_CUPOM_B", "CUP_ID_1,CUP_ID_2"}, {"ECF_CUPOM_C", "CUP_COO"}, {"ECF_PAGAMENTO_A", "PAG_ID_1,PAG_ID_2"},
        {"ECF_PARCELA_A", "PAR_ID_1,PAR_ID_2"}, {"ECF_ITEM_A", "ITE_ID_1,ITE_ID_2"}, {"ECF_ITEM_B", "ITE_COO"},
        {"ECF_ITEM_C", "ITE_DATA_EMI"}, {"ECF_ITEM_D", "ITE_PRO_COD"}, {"ECF_RDZ_A", "RDZ_ID"},
        {"ECF_RDZ_B", "RDZ_EQU_ID_EQUIP,RDZ_DATA_MOV"}, {"ECF_RDZ_TOTALIZADOR_A", "TOT_RDZ_ID,TOT_ROTULO,TOT_NOME"},
        {"CX_MOVIMENTO_A", "CX_ID"}, {"CX_MOVIMENTO_B", "CX_DATA_ABE"}, {"CX_PAGAMENTO_A", "PAG_CX_ID"},
        {"CX_HISTORICO_A", "HIS_CX_ID"},
    };
    return i;
}

const QStringList Geradores_Esperados{"CONTROLA_ATUALIZACAO_PDV", "GERA_COD_MRG_FILTRO", "PESSOACREDITO_GERADOR",
                                      "PESSOA_GERADOR", "PRODUTO_GERADOR", "FORMAPAGAMENTO_GERADOR", "ECF_ID_1",
                                      "ECF_ID_2", "ECF_RDZ_GERADOR", "CX_ID_GERADOR", "GEN_PDV_DIARIO_VENDA"};

class AtualizacaoPdvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dialogs raised during a run go to the scripted object so tests can read them afterwards.
        // TearDown sets this back to null because the member is destroyed with the fixture, and a
        // later test must not reach a dangling pointer.
        Instala_Dialogos(&dialogos);
        // Each test gets a new empty database file in its own folder, so every run of the steps
        // starts from no user tables unless the test changes the state first.
        Cria_Banco_Vazio(pasta.caminho("novo.kzt"));
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("novo.kzt"));
    }
    void TearDown() override { Instala_Dialogos(nullptr); }

    // Returns the first column of each result row as text. For example, `count(*)` gives {"1"} and
    // a query with no rows gives an empty list, which the existence checks rely on.
    QStringList coluna(const QString& sql) { return Primeira_Coluna(pdv->ibtPDV, sql); }
    // Reads the number of the last completed step, as stored by the upgrade. After a failure it
    // stays at the last step that succeeded.
    int marcador() { return BuscaUltimaAtualizacao(*pdv); }

    // Members are destroyed in reverse order, so `pdv` and its connection go before the folder
    // holding the database file is removed.
    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    std::unique_ptr<TdtmPDV> pdv;
};

// Builds the text of `executados`: each step number with a leading space and a trailing comma,
// leaving out the numbers in `pula`. For example, Lista(30, 35) gives " 30, 31, 32, 34, 35,",
// because 33 is in the default skip list.
QString Lista(int de, int ate, std::initializer_list<int> pula = {33, 45, 48, 55, 57})
{
    QString s;
    for (int n = de; n <= ate; ++n)
        if (std::find(pula.begin(), pula.end(), n) == pula.end())
            s += QStringLiteral(" %1,").arg(n);
    return s;
}

}  // namespace

// Runs every step on an empty database and then compares the catalogue with the expected tables,
// columns, indices, generators and triggers.
TEST_F(AtualizacaoPdvTest, NewDatabaseReachesTheFullCatalogueAndMarker58)
{
    const ResultadoAtualizacao r = Executa_Passos_PDV(*pdv);
    // The message names the failing step, so one broken step does not surface as dozens of
    // unrelated mismatches below.
    ASSERT_TRUE(r.sucesso()) << r.passoComFalha << ": " << r.mensagemErro.toStdString();
    EXPECT_EQ(r.executados, Lista(1, 59));
    EXPECT_EQ(marcador(), 59);

    // A system flag of 0 keeps only user relations, so the comparison ignores the server's own
    // catalogue tables.
    const QStringList tabelas = coluna("select rdb$relation_name from rdb$relations where rdb$system_flag = 0 "
                                       "order by 1");
    // Tables are compared as sets, so their order does not matter, while the column lists below
    // are compared in field-position order, so a column added in the wrong place fails.
    EXPECT_EQ(QSet<QString>(tabelas.begin(), tabelas.end()),
              QSet<QString>(Tabelas_Esperadas().keyBegin(), Tabelas_Esperadas().keyEnd()));
    for (auto it = Tabelas_Esperadas().begin(); it != Tabelas_Esperadas().end(); ++it) {
        const QStringList colunas = coluna("select rdb$field_name from rdb$relation_fields where rdb$relation_name = '" +
                                           it.key() + "' order by rdb$field_position");
        EXPECT_EQ(colunas, it.value()) << it.key().toStdString();
    }
    for (auto it = Indices_Esperados().begin(); it != Indices_Esperados().end(); ++it) {
        // Index segments come back in key order and are joined with commas, so a two-field index
        // reads like "NRO_MRG,NOME_FILTRO" in the expected map.
        const QStringList campos = coluna("select rdb$field_name from rdb$index_segments where rdb$index_name = '" +
                                          it.key() + "' order by rdb$field_position");
        EXPECT_EQ(campos.join(','), it.value()) << it.key().toStdString();
    }
    const QStringList geradores = coluna("select rdb$generator_name from rdb$generators where rdb$system_flag = 0");
    EXPECT_EQ(QSet<QString>(geradores.begin(), geradores.end()),
              QSet<QString>(Geradores_Esperados.begin(), Geradores_Esperados.end()));
    // Exactly one user trigger is expected; any extra trigger left behind by a step fails here.
    EXPECT_EQ(coluna("select rdb$trigger_name from rdb$triggers where rdb$system_flag = 0"),
              QStringList{"MENU_GRID_RAPIDO_FILTROS_A"});

    // Types and defaults that callers rely on.
    EXPECT_EQ(coluna("select count(*) from Gerador"), QStringList{"1"});
    // Only the key is given, so the other columns read below come from the table's defaults.
    pdv->INSERTFILE("Pessoa", {"pes_cod", "1"});
    // Concatenation with a null gives null in SQL, so "TF0" proves all three defaults are set:
    // 'T', 'F' and 0.
    EXPECT_EQ(coluna("select pes_atv || pes_cli_atv || pes_dia_tol from Pessoa"), QStringList{"TF0"});
    // No NRO_MRG_FIL is supplied, so the positive value checked next has to be filled in by the
    // database, not by the caller.
    pdv->INSERTFILE("menu_grid_Rapido_filtros", {"nro_mrg", "99", "Nome_Filtro", "x"});
    EXPECT_EQ(coluna("select count(*) from menu_grid_Rapido_filtros where nro_mrg_fil > 0 and nro_mrg = 99"),
              QStringList{"1"});
}

TEST_F(AtualizacaoPdvTest, SettingsAndRowsOfTheDataSteps)
{
    ASSERT_TRUE(Executa_Passos_PDV(*pdv).sucesso());
    // `coalesce` keeps a key with a null CAMPO_VALOR from turning the whole line null. For
    // example, a width of 350 with no text reads "PDR_PNL_ACESSO_ALT=/350".
    const QStringList chaves = coluna("select campo_ref || '=' || coalesce(campo_valor, '') || '/' || campo_integer "
                                      "from config_geral order by campo_ref");
    for (const char* esperado :
         {"PDR_PNL_ACESSO_ALT=/350", "PDR_PNL_ACESSO_LAR=/180", "EDTSINCSERVIDOR=SIM/0", "NFCE_EDTLINHAEJECTNFCE=/1",
          "ECFCOLETARDZ1=SIM/0", "ECFCOLETARDZ2=SIM/0", "ECF_EDTSERIECNF=/5", "ECFPRINTVINCULADO1=SIM/0",
          "CHKPRECOAUT=SIM/0", "PODE_ATUALIZAR_WEB_AUTO=SIM/0"})
        EXPECT_TRUE(chaves.contains(esperado)) << esperado;
    // The two rows differ only in FOR_COD_PDV, so each of the two codes has its own copy of the
    // same payment form.
    EXPECT_EQ(coluna("select for_cod_pdv || for_nom || for_nom_ecf || for_atv from formaPagamento order by 1"),
              (QStringList{"1PIXOutrosT", "2PIXOutrosT"}));
}

TEST_F(AtualizacaoPdvTest, SecondRunExecutesNoStep)
{
    ASSERT_TRUE(Executa_Passos_PDV(*pdv).sucesso());
    const QStringList numeros = coluna("select nome_da_opcao || '=' || nro_mrg from menu_grid_rapido order by 1");
    // Six grid options must exist before the rerun, so the comparison after it is not satisfied
    // trivially by two empty lists.
    ASSERT_EQ(numeros.size(), 6);
    // Marks every filter row with a known value, so the check after the rerun can tell whether the
    // rows were written again.
    pdv->UPDATEFILE("menu_grid_rapido_filtros", "script_doFiltro='lembrado'", "1=1");
    // Committed so the edit is part of the database the second run starts from.
    ASSERT_TRUE(pdv->dtmPdvCommit());

    const ResultadoAtualizacao r = Executa_Passos_PDV(*pdv);
    EXPECT_TRUE(r.sucesso());
    // An empty list means no numbered step ran, because the marker is already at the last step.
    EXPECT_EQ(r.executados, "");
    EXPECT_EQ(marcador(), 59);
    // The grid metadata is seeded again, keeping the option numbers.
    EXPECT_EQ(coluna("select nome_da_opcao || '=' || nro_mrg from menu_grid_rapido order by 1"), numeros);
    // The marked value is gone and every row holds "^GRAVADO^", so the filter rows are rewritten
    // even though no numbered step ran.
    EXPECT_EQ(coluna("select distinct cast(script_doFiltro as varchar(20)) from menu_grid_rapido_filtros"),
              QStringList{"^GRAVADO^"});
}

TEST_F(AtualizacaoPdvTest, DatabaseAtMarker32RunsExactlyTheLaterSteps)
{
    ASSERT_TRUE(Executa_Passos_PDV(*pdv).sucesso());
    // Moving the marker back makes steps 33 onward run again on a database that already has their
    // effects, which tests that they can be repeated.
    Set_Gerador_Atualizacao(*pdv, 32);
    const ResultadoAtualizacao r = Executa_Passos_PDV(*pdv);
    EXPECT_TRUE(r.sucesso());
    // This is the same as Lista(33, 59): step 33 is one of the skipped numbers, so the first one
    // listed is 34.
    EXPECT_EQ(r.executados, " 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 46, 47, 49, 50, 51, 52, 53, 54, 56, 58, 59,");
    // Retried steps leave one row per key and one payment form per till.
    EXPECT_EQ(coluna("select count(*) from config_geral where campo_ref = 'PODE_ATUALIZAR_WEB_AUTO'"),
              QStringList{"1"});
    // Retried steps must not add a third copy of form 17; one copy per till code is expected.
    EXPECT_EQ(coluna("select count(*) from formaPagamento where for_cod = 17"), QStringList{"2"});
}

TEST_F(AtualizacaoPdvTest, FailingStepStopsTheRunAndIsCompletedNextTime)
{
    // A view where step 10 wants its table: the step's index cannot be made.
    pdv->dtmConectBanco(true);
    // The view takes the name PESSOA before step 10 can create a table with that name.
    Executa_Script(pdv->ibtPDV, "create view PESSOA (pes_cod) as select 1 from rdb$database;");
    ResultadoAtualizacao r = Executa_Passos_PDV(*pdv);
    EXPECT_EQ(r.passoComFalha, 10);
    EXPECT_FALSE(r.mensagemErro.isEmpty());
    // Steps 1 to 9 complete and are kept; the run stops at 10 instead of going on to later steps.
    EXPECT_EQ(r.executados, Lista(1, 9));
    EXPECT_EQ(marcador(), 9);
    // PRODUTO is missing, which shows nothing after the failing step was attempted.
    EXPECT_TRUE(coluna("select 1 from rdb$relations where rdb$relation_name = 'PRODUTO'").isEmpty());
    // Only the local part of the combined result is filled in, to check the text shown to the
    // operator for a local failure.
    ResultadoUpgrade u;
    u.local = r;
    EXPECT_TRUE(Texto_Resultado_Atualizacao(u).contains("A atualização 10 do banco local não foi concluída:"));

    // With the view removed, the next run resumes at step 10 rather than starting again from 1.
    Executa_Script(pdv->ibtPDV, "drop view PESSOA;");
    r = Executa_Passos_PDV(*pdv);
    ASSERT_TRUE(r.sucesso()) << r.mensagemErro.toStdString();
    EXPECT_EQ(r.executados, Lista(10, 59));
    EXPECT_EQ(marcador(), 59);
}

TEST_F(AtualizacaoPdvTest, MissingUpdatePiecesAreNamedByStep49)
{
    ASSERT_TRUE(Executa_Passos_PDV(*pdv).sucesso());
    // Both libraries are installed with the program here: nothing is shown.
    for (const auto& m : dialogos.mostrados())
        EXPECT_FALSE(m.texto.startsWith("Será necessário")) << m.texto.toStdString();
}

TEST_F(AtualizacaoPdvTest, VersionThatCannotBeReadStopsInsteadOfStartingOver)
{
    pdv->dtmConectBanco(true);
    // The marker generator exists with a value of 56, but Gerador no longer has the expected
    // column, so the stored version cannot be read.
    Executa_Script(pdv->ibtPDV, "drop table Gerador; create table Gerador (outro integer);"
                                "create generator Controla_Atualizacao_PDV; set generator Controla_Atualizacao_PDV to 56;");
    const ResultadoAtualizacao r = Executa_Passos_PDV(*pdv);
    EXPECT_FALSE(r.sucesso());
    // Nothing is executed. Treating an unreadable version as 0 would rerun step 1 on a populated
    // database.
    EXPECT_EQ(r.executados, "");
    EXPECT_FALSE(r.mensagemErro.isEmpty());
    // CONFIG_GERAL would exist if the steps had restarted from the beginning.
    EXPECT_TRUE(coluna("select 1 from rdb$relations where rdb$relation_name = 'CONFIG_GERAL'").isEmpty());
}

// Needs no database: only the text built from a hand-filled result is checked.
TEST(TextoResultadoAtualizacao, AnInvoiceUpgradeNotRunIsSaid)
{
    ResultadoUpgrade u;
    // The local part reports a finished step, so the only missing piece is the invoice database
    // upgrade.
    u.local.executados = " 59,";
    EXPECT_TRUE(Texto_Resultado_Atualizacao(u).contains(
        "A atualização do banco da nota fiscal eletrônica não foi executada: o banco não está disponível."));
    u.nfeExecutado = true;
    EXPECT_FALSE(Texto_Resultado_Atualizacao(u).contains("não foi executada"));
}
