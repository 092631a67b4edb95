// The invoice database upgrade: from the first form to the full catalogue,
// idempotent, stopping at a failing step and completing it on the next run.
#include "base/ponto_controle.h"
#include "data/atualizacao_nfe.h"
#include "data/catalogo.h"
#include "data/script_sql.h"
#include "test_nfe_apoio.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Keeps each stage text so a test can check that an import was announced. Progress counts are
// ignored.
class ProgressoGravado : public ProgressoAtualizacao {
public:
    void etapa(const QString& texto) override { etapas << texto; }
    void avanco(int, int) override {}
    QStringList etapas;
};

// The lines of a query's rows, each as "v1|v2|...".
QStringList Linhas(fb::Transacao& t, const QString& sql)
{
    fb::Consulta q(t);
    q.SQL = QStringList{sql};
    q.abre();
    QStringList r;
    for (; !q.eof(); q.proximo()) {
        QStringList v;
        for (int i = 0; i < q.numeroCampos(); ++i)
            v << q.campo(i).asString().trimmed();
        r << v.join('|');
    }
    return r;
}

// Readable in a failure message.
std::string Texto(const QStringList& linhas) { return linhas.join('\n').toStdString(); }

QStringList Tabelas(fb::Transacao& t)
{
    // System flag 0 with no view BLR leaves only user tables; views are excluded.
    return Linhas(t, "select rdb$relation_name from rdb$relations where rdb$system_flag=0 and rdb$view_blr is null "
                     "order by 1");
}

// Everything the upgrade may create or change: columns with their types, indexes, generators and rows.
QStringList Retrato(fb::Transacao& t)
{
    // Columns with type and length come first, then indexes and generators, then the rows the data
    // steps fill. Two snapshots compare equal only if the schema and that data match.
    QStringList r = Linhas(t, "select r.rdb$relation_name, r.rdb$field_name, f.rdb$field_type, "
                              "f.rdb$character_length from rdb$relation_fields r join rdb$fields f "
                              "on f.rdb$field_name = r.rdb$field_source where r.rdb$system_flag=0 order by 1, 2");
    r << Linhas(t, "select rdb$index_name, rdb$relation_name from rdb$indices where rdb$system_flag=0 order by 1");
    r << Linhas(t, "select rdb$generator_name from rdb$generators where rdb$system_flag=0 order by 1");
    for (const char* tabela : {"CONFIGNFE", "DANFENFE", "CEP", "NCMIMPOSTO"})
        r << Linhas(t, QString("select * from %1 order by 1, 2").arg(tabela));
    return r;
}

// dialogos is declared first, so it is built before and destroyed after the folder and database.
class AtualizacaoNfeTest : public ::testing::Test {
protected:
    void abre(bool comDados)
    {
        // The program folder is made before the database, because its constructor points
        // MERKAL_PDV_HOME at the folder where the data files are or are not.
        programa = std::make_unique<PastaProgramaNfe>(comDados);
        nfe = std::make_unique<TdtmNFE>(Cria_Banco_NFE_Teste(programa->pasta()));
        nfe->dtmConectBanco(true);
    }
    void executa(const QString& script) { Executa_Script(nfe->ibtNFE, script); }

    DialogosDoTeste dialogos;
    std::unique_ptr<PastaProgramaNfe> programa;
    std::unique_ptr<TdtmNFE> nfe;
};

}  // namespace

TEST_F(AtualizacaoNfeTest, FirstFormReachesTheFullCatalogueAndASecondRunChangesNothing)
{
    abre(true);
    // The old config row gives the data steps something to fill. Its CNPJ is read back formatted
    // and its tax regime set to 3.
    executa("insert into CONFIGNFE (NOM_EMI, CNPJ_EMI, COD_UF_EMI, PATH_COMUNICACAO) "
            "values ('Loja', '12345678000190', 35, 'c:\\nfe');");
    ProgressoGravado progresso;
    const ResultadoAtualizacao r = Executa_Atualizacao_NFE(*nfe, &progresso);
    ASSERT_TRUE(r.sucesso()) << r.passoComFalha << ": " << r.mensagemErro.toStdString();
    // Every executed step's name is listed in run order, each followed by ", ". Some labels repeat
    // because separate steps share them.
    EXPECT_EQ(r.executados,
              "01, 02, 03, 04, 05, 06, 07, 08, 09, 10, 11, Cep, Sped 1, Sped 2, Sped 3, Sped 4, Sped 5, "
              "Alter EFDPCC190, Alter EFDPCC190, Alter EFDPCC190, xml 1, Carta 1, Carta 2, List Print, NCM Imp., "
              "Evento 1, D100, D500, C500, Part, F120, D100, DanfeCte, Cte, Cte Cab, Cte Compl, Cte Valores, "
              "Cte Itens, Alter Cte_Compl, Alter Danfe CTE, NCM Imp por estado., Email CTB, Texto carta, "
              "Path Emissor BD NFE, Path PDF BD NFE, NCM 2017., ");

    fb::Transacao& t = nfe->ibtNFE;
    EXPECT_EQ(Tabelas(t),
              (QStringList{"CARTA_CORRECAO", "CARTA_ITENS", "CEP", "CONFIGNFE", "CTE", "CTE_CAB", "CTE_COMPLEMENTO",
                           "CTE_ITENS", "CTE_VALORES", "DANFECTE", "DANFENFE", "EFDCTBLOCO", "EFDP0200",
                           "EFDPC170", "EFDPC491495", "EFDPCC190", "EFDPC_C500", "EFDPC_D100", "EFDPC_D500",
                           "EFDPC_F120", "EFDPC_PART_EXTRA", "EVENTOS_NFE", "NCMIMPOSTO", "XML_ESTEMPORANEO"}));
    const std::pair<const char*, QStringList> colunas[] = {
        {"CONFIGNFE", {"COD_REG_TRIB", "NRO_COPIAS1", "NRO_COPIAS2", "TIPO_EMISSOR", "NRO_RNTRC",
                       "PATH_COMUNICACAO_CTE", "FUSO_HORARIO", "PATH_COMUNICACAO_NFC_E", "PATH_COMUNICACAO_NFS_E",
                       "LIST_PRINT", "EMAIL_CTB", "PATH_BD_EMISSOR_NFE", "PATH_BD_PDF_NFE"}},
        {"DANFENFE", {"EMAIL_TRANSP", "COD_FILIAL", "MEMO_RESP", "VAR_TESTE", "MODELO_NF", "NPROTOCOLONFSE"}},
        {"EFDPCC190", {"VL_ICMS_ST_INFO", "VL_DESC", "VL_FCP", "VL_IPI"}},
        {"NCMIMPOSTO", {"NRO_NCM", "NRO_NCM_STR", "ALIQ_NAC", "ALIQ_IMP", "X_UF", "C_UF", "ALIQ_EST"}},
        {"CEP", {"CEP_10", "CEP_6", "NOM_CID", "UF_CID"}},
        {"CARTA_ITENS", {"TEXTO_CARTA", "VALOR_CAMPO"}},
        {"EFDPC_D500", {"SUB", "TP_ASSINANTE"}},
        {"EFDPC_D100", {"COD_MUN_O", "COD_MUN_D", "CHV_CTE_REF"}},
        {"CTE_COMPLEMENTO", {"PRODPRED", "XOUTCAT", "DPREV", "XOBSFISCO", "XOBS"}},
        {"DANFECTE", {"LIST_EMAIL", "COD_FILIAL"}},
        {"CTE", {"MOD", "XDETRETIRA", "TOMA"}},
        {"CTE_ITENS", {"MOD", "RENAVAM", "TPVEIC"}},
        {"EFDPC_F120", {"IND_UTIL_BEM_IMO", "VLR_BC_PC"}},
    };
    // Every column the steps add must exist after one run from the first form.
    for (const auto& [tabela, nomes] : colunas)
        for (const QString& c : nomes)
            EXPECT_TRUE(Existe_Coluna(t, tabela, c)) << tabela << "." << c.toStdString();
    EXPECT_EQ(Linhas(t, "select f.rdb$field_type from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = "
                        "r.rdb$field_source where r.rdb$relation_name='XML_ESTEMPORANEO' and "
                        "r.rdb$field_name='DATA_NOTA'"),
              QStringList{"12"});  // DATE
    // The first form's SERIE_NOTA is 3 wide and stays 3.
    EXPECT_EQ(Tamanho_Coluna(t, "DANFENFE", "SERIE_NOTA"), 3);
    for (const char* indice :
         {"DANFENFE_1", "CEP_10_", "NOM_CID_", "EFDPC4914955_A", "EFDPC491495_B", "EFDPC170_A", "EFDPC170_B",
          "EFDP0200_A", "EFDCTBLOCO_A", "EFDPCC190_A", "CARTA_CORRECAO_A", "CARTA_CORRECAO_B", "CARTA_CORRECAO_C",
          "CARTA_ITENS_A", "NCMIMPOSTO_A", "NCMIMPOSTO_B", "EVENTOS_NFE_A", "EVENTOS_NFE_B", "EVENTOS_NFE_C",
          "EFDPC_D100_A", "EFDPC_D500_A", "EFDPC_PART_EXTRA_A", "DANFECTE_A", "DANFECTE_B", "CTE_A", "CTE_B",
          "CTE_CAB_A", "CTE_COMPLEMENTO_A", "CTE_VALORES_A", "CTE_ITENS_A"})
        EXPECT_TRUE(Existe_Indice(t, indice)) << indice;
    EXPECT_TRUE(Existe_Gerador(t, "GERA_ID_CTE"));

    // The data steps.
    EXPECT_EQ(Linhas(t, "select cod_reg_trib, nro_copias1, nro_copias2, cnpj_emi, path_comunicacao_nfc_e "
                        "from confignfe"),
              QStringList{"3|2|1|12.345.678/0001-90|c:\\nfe"});
    EXPECT_EQ(nfe->RegimeTributacao(), 3);
    EXPECT_EQ(Linhas(t, "select cep_10, nom_cid, uf_cid from cep order by 1"),
              (QStringList{"01001-000|SAO PAULO|SP", "13083-000|CAMPINAS|SP", "90010-000|PORTO ALEGRE|RS"}));
    // Rows sort with nulls first, so the marker and national rows, which have no state, come
    // before the per-state rows.
    EXPECT_EQ(Texto(Linhas(t, "select nro_ncm, nro_ncm_str, aliq_nac, aliq_imp, c_uf, x_uf, aliq_est "
                              "from ncmimposto order by x_uf nulls first, c_uf nulls first, nro_ncm")),
              Texto({"2017|NCM 2017|||||",                 // the marker
                     "1012100|01012100|13.45|15.45|||",    // national averages
                     "2011000|02011000|0.5|0|||",          // ".50" and "" stored as "0.50" and "0"
                     "1012100|||||AT|", "2011000|||||AT|",  // valid codes (not the one ended 31/03/2017)
                     "1012100|01012100|7.85|11.83|43|RS|17",
                     "1012100|01012100|7.85|11.83|35|SP|18",
                     "2011000|02011000|4.2|6.3|35|SP|12"}));
    EXPECT_TRUE(progresso.etapas.contains("Importando NCM imposto de: TabelaIBPTaxSP14.2.a.csv"));
    EXPECT_TRUE(dialogos.textos().contains("Importacao de Ceps concluído."));
    EXPECT_EQ(dialogos.semResposta(), 0);

    const QStringList antes = Retrato(t);
    dialogos.limpa();
    // A second run over the upgraded database executes no step and leaves the snapshot unchanged.
    // It still ends with the summary dialog, whose step list is empty.
    const ResultadoAtualizacao segunda = AlteraoesaseremExecutadas(*nfe);
    EXPECT_TRUE(segunda.sucesso());
    EXPECT_EQ(segunda.executados, "");
    EXPECT_EQ(Retrato(t), antes);
    EXPECT_EQ(dialogos.textos().value(dialogos.textos().size() - 1), "Atualizações NFE = \r\n");
}

TEST_F(AtualizacaoNfeTest, MissingDataFilesAreShownAtEveryRunAndTheirWorkWaits)
{
    abre(false);
    // Without data files, each of two runs shows the same four missing-file messages and skips the
    // CEP and NCM work. The second run executes nothing, so the schema steps are not repeated.
    for (int vez = 0; vez < 2; ++vez) {
        dialogos.limpa();
        const ResultadoAtualizacao r = Executa_Atualizacao_NFE(*nfe);
        ASSERT_TRUE(r.sucesso()) << r.mensagemErro.toStdString();
        EXPECT_FALSE(r.executados.contains("Cep,"));
        EXPECT_FALSE(r.executados.contains("NCM"));
        EXPECT_EQ(dialogos.textos(),
                  (QStringList{
                      "Esta faltando o arquivo de cidades.SQL, o mesmo deve estar junto com o arquivo executavel.",
                      "Esta faltando o arquivo MediaImpostos.txt para execução do processo de atualização.",
                      "Esta faltando o arquivo ...\\Tabela_impostos\\TabelaIBPTaxRS14.2.a.csv e mais dos outros "
                      "estados, para execução do processo de atualização.",
                      "Esta faltando o arquivo Tabela_ncm_2017.TXT para execução do processo de atualização."}));
        if (vez == 1) {
            EXPECT_EQ(r.executados, "");
        }
    }
    // CEP is never created, while tables from later steps are.
    EXPECT_FALSE(Existe_Tabela_NFE(*nfe, "CEP"));
    EXPECT_TRUE(Existe_Tabela_NFE(*nfe, "CTE_ITENS"));
}

TEST_F(AtualizacaoNfeTest, AFailingStepIsReportedStopsTheRunAndIsCompletedNextTime)
{
    abre(false);
    // An object of another kind holds the name the step's table needs.
    executa("create view EVENTOS_NFE as select NRO_NOTA from DANFENFE;");
    const ResultadoAtualizacao r = AlteraoesaseremExecutadas(*nfe);
    // The run stops at step 23. executados ends with "List Print", the step before it, and the
    // final dialog lists the finished steps followed by the failure.
    EXPECT_EQ(r.passoComFalha, 23);
    EXPECT_TRUE(r.mensagemErro.contains("EVENTOS_NFE")) << r.mensagemErro.toStdString();
    EXPECT_TRUE(r.executados.endsWith("List Print, ")) << r.executados.toStdString();
    EXPECT_FALSE(Existe_Tabela_NFE(*nfe, "EFDPC_D100"));  // the run stopped
    EXPECT_TRUE(dialogos.textos().last().startsWith("Atualizações NFE = \r\n01, "));
    EXPECT_TRUE(dialogos.textos().last().contains("Falha no passo 23: "));

    executa("drop view EVENTOS_NFE;");
    // Once the view is gone, the next run starts at "Evento 1", completes the remaining steps and
    // builds the missing index.
    const ResultadoAtualizacao segunda = Executa_Atualizacao_NFE(*nfe);
    ASSERT_TRUE(segunda.sucesso()) << segunda.mensagemErro.toStdString();
    EXPECT_TRUE(segunda.executados.startsWith("Evento 1, D100, ")) << segunda.executados.toStdString();
    EXPECT_TRUE(Existe_Tabela_NFE(*nfe, "EVENTOS_NFE"));
    EXPECT_TRUE(Existe_Indice(nfe->ibtNFE, "EVENTOS_NFE_C"));
    EXPECT_TRUE(Existe_Coluna_NFE(*nfe, "CONFIGNFE", "PATH_BD_PDF_NFE"));
}

TEST_F(AtualizacaoNfeTest, ModelBackfillGoesByAccessKey)
{
    abre(false);
    // The two keys differ only where one reads 65 and the other 55, and the backfill gives their
    // rows those models. The row with no key and the row with an empty key get 0, and every row
    // gets cod_filial 0.
    const QString chave65 = "35240112345678000190650010000001231000001234";
    const QString chave55 = "35240112345678000190550010000001231000001234";
    executa(QString("insert into DANFENFE (NRO_NOTA, SERIE_NOTA, CHAVE_NFE) values (123, '1', '%1');"
                    "insert into DANFENFE (NRO_NOTA, SERIE_NOTA, CHAVE_NFE) values (123, '1', '%2');"
                    "insert into DANFENFE (NRO_NOTA, SERIE_NOTA) values (124, '1');"
                    "insert into DANFENFE (NRO_NOTA, SERIE_NOTA, CHAVE_NFE) values (125, '1', '');")
                .arg(chave65, chave55));
    ASSERT_TRUE(Executa_Atualizacao_NFE(*nfe).sucesso());
    EXPECT_EQ(Linhas(nfe->ibtNFE, "select nro_nota, modelo_nf, cod_filial from DANFENFE order by modelo_nf, nro_nota"),
              (QStringList{"124|0|0", "125|0|0", "123|55|0", "123|65|0"}));
}

TEST_F(AtualizacaoNfeTest, SeriesColumnIsWidenedButNeverShrunk)
{
    // A first-form database is built with another SERIE_NOTA width. A width of 1 is widened to 3,
    // while 10 stays 10.
    for (const auto& [largura, esperada] : {std::pair{1, 3}, std::pair{10, 10}}) {
        PastaProgramaNfe programaVazio(false);
        const QString caminho = programaVazio.pasta().caminho("antigo.kzt");
        {
            fb::Banco banco;
            banco.setNome(caminho);
            banco.cria();
            fb::Transacao tr(banco);
            // The old database is built with fb::Banco rather than TdtmNFE. If the search text
            // does not match the schema text exactly, replace changes nothing and the width stays
            // 3.
            Executa_Script(tr, Texto_Esquema_NFE_Inicial().replace(
                                   "SERIE_NOTA       VARCHAR(3)", QString("SERIE_NOTA VARCHAR(%1)").arg(largura)));
            tr.commit();
            banco.desconecta();
        }
        TdtmNFE antigo(caminho);
        const ResultadoAtualizacao r = Executa_Atualizacao_NFE(antigo);
        ASSERT_TRUE(r.sucesso()) << largura << ": " << r.mensagemErro.toStdString();
        EXPECT_EQ(Tamanho_Coluna(antigo.ibtNFE, "DANFENFE", "SERIE_NOTA"), esperada);
        EXPECT_TRUE(Existe_Coluna_NFE(antigo, "DANFENFE", "VAR_TESTE"));
        // The later steps must also have run after the width step.
        EXPECT_TRUE(Existe_Coluna_NFE(antigo, "CONFIGNFE", "PATH_BD_PDF_NFE"));  // the steps after it ran
    }
}

TEST_F(AtualizacaoNfeTest, DataWorkCutShortIsCompletedByTheNextRun)
{
    // What every step's data work fills, from an old installation's rows.
    auto prepara = [this] {
        nfe.reset();
        programa.reset();
        abre(true);
        executa("insert into CONFIGNFE (NOM_EMI, CNPJ_EMI, COD_UF_EMI, PATH_COMUNICACAO) "
                "values ('Loja', '12345678000190', 35, 'c:\\nfe');"
                "insert into DANFENFE (NRO_NOTA, SERIE_NOTA, CHAVE_NFE) "
                "values (123, '1', '35240112345678000190650010000001231000001234');");
    };
    prepara();
    ASSERT_TRUE(Executa_Atualizacao_NFE(*nfe).sucesso());
    // This reference snapshot comes from a run that had no failure.
    const QStringList esperado = Retrato(nfe->ibtNFE);

    // Each name is a checkpoint in a schema step or a data import where the run can be cut short.
    for (const char* ponto : {"passo 01", "passo 04", "passo 10", "passo 18", "importacao CEP", "importacao NCM",
                              "importacao NCM por estado"}) {
        SCOPED_TRACE(ponto);
        prepara();
        const QString nome = QString("atualizacao nfe: ") + ponto;
        // The observer throws at the named checkpoint, and that message becomes mensagemErro.
        // Clearing it right after lets the next run go through uninterrupted.
        Define_Observador_Pontos([nome](const QString& p) {
            if (p == nome)
                throw std::runtime_error("falha injetada");
        });
        const ResultadoAtualizacao falhou = Executa_Atualizacao_NFE(*nfe);
        Define_Observador_Pontos(nullptr);
        EXPECT_FALSE(falhou.sucesso());
        EXPECT_EQ(falhou.mensagemErro, "falha injetada");

        const ResultadoAtualizacao r = Executa_Atualizacao_NFE(*nfe);
        ASSERT_TRUE(r.sucesso()) << r.mensagemErro.toStdString();
        // The same database a run without the failure leaves (no import twice).
        EXPECT_EQ(Texto(Retrato(nfe->ibtNFE)), Texto(esperado));
    }
}

TEST_F(AtualizacaoNfeTest, ADataFileThatCannotBeReadIsAFailure)
{
    abre(false);
    // There, but not readable as a file (a socket: open() refuses it, even for root).
    const QByteArray caminho = QFile::encodeName(programa->arquivo("cidades.sql"));
    // A Unix socket bound at the data file's path leaves an entry named cidades.sql that open()
    // refuses. Closing the socket keeps the entry.
    const int soquete = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // The length check keeps memcpy inside sun_path and leaves room for the terminating zero,
    // which zero-initialising endereco supplies.
    ASSERT_LT(std::size_t(caminho.size()), sizeof endereco.sun_path);
    std::memcpy(endereco.sun_path, caminho.constData(), std::size_t(caminho.size()));
    ASSERT_EQ(::bind(soquete, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    ::close(soquete);
    const ResultadoAtualizacao r = Executa_Atualizacao_NFE(*nfe);
    // The CEP import, step 12, fails with the read error, and its completion message is not shown.
    EXPECT_EQ(r.passoComFalha, 12);
    EXPECT_TRUE(r.mensagemErro.startsWith("Não foi possível ler o arquivo")) << r.mensagemErro.toStdString();
    EXPECT_FALSE(dialogos.textos().contains("Importacao de Ceps concluído."));
}

TEST_F(AtualizacaoNfeTest, ADatabaseThatDoesNotConnectIsReported)
{
    abre(false);
    // After disconnecting, the file is deleted, so the upgrade's own connection attempt fails and
    // shows the connect failure in its last dialog.
    nfe->dtmConectBanco(false);
    ASSERT_TRUE(QFile::remove(programa->pasta().caminho("Danfe_PDV.kzt")));
    const ResultadoAtualizacao r = AlteraoesaseremExecutadas(*nfe);
    EXPECT_FALSE(r.sucesso());
    EXPECT_TRUE(dialogos.textos().last().contains("Falha ao conectar o banco de dados: ")) << Texto(dialogos.textos());
}

TEST_F(AtualizacaoNfeTest, AMissingInvoiceDatabaseIsCreatedAndUpgraded)
{
    PastaProgramaNfe programaComDados(true);
    const QString caminho = programaComDados.pasta().caminho("Danfe_PDV.kzt");
    ASSERT_FALSE(QFile::exists(caminho));
    // Constructing TdtmNFE on a missing path creates the file. After connecting, it already has a
    // column and a table that only the upgrade steps add.
    TdtmNFE criado(caminho);
    EXPECT_TRUE(QFile::exists(caminho));
    criado.dtmConectBanco(true);
    EXPECT_TRUE(Existe_Coluna_NFE(criado, "DANFENFE", "MODELO_NF"));
    EXPECT_TRUE(Existe_Tabela_NFE(criado, "CTE_ITENS"));
}
