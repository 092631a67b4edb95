/*
 * Brings the electronic-invoice database's schema and reference data up to date in 32 numbered
 * steps, run in order by AtualizacaoNFE::executa. Each step looks in the Firebird catalog before
 * changing anything, so a step already done does nothing and a repeated run does no harm. Every
 * statement sent through comando is committed on its own, while a step commits its own data
 * updates. A step appends a short tag to executados only when it created something. The first step
 * that throws is rolled back and stops the run, and its number goes into passoComFalha. The CEP
 * and NCM imports are wrapped in generator marks, so an import that was cut short is done again.
 */
#include "data/atualizacao_nfe.h"

#include "base/arquivos.h"
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/ponto_controle.h"
#include "base/documentos.h"
#include "base/textos.h"
#include "data/catalogo.h"
#include "data/dtm_nfe.h"
#include "data/execucao.h"
#include "data/importacao_nfe.h"
#include "data/sql_texto.h"

#include <vector>

// Views and system relations are excluded, and both names are compared in upper case, so "cep"
// finds CEP. qrySelect1 is shared with the steps, so it is closed before returning.
bool Existe_Tabela_NFE(TdtmNFE& dtm, const QString& tabela)
{
    const bool existe = dtm.SelectFileOrdemCampo(
        QStringLiteral("1"), QStringLiteral("RDB$RELATIONS"), QStringLiteral("RDB$RELATION_NAME Arquivos"),
        QStringLiteral("Arquivos"),
        QStringLiteral("(RDB$VIEW_BLR is NULL and RDB$SYSTEM_FLAG=0) and (UPPER( RDB$RELATION_NAME ) = %1)")
            .arg(Aspas(tabela.toUpper())));
    dtm.qrySelect1.fecha();
    return existe;
}

// The same check for one column of one table in RDB$RELATION_FIELDS, with both names compared in
// upper case.
bool Existe_Coluna_NFE(TdtmNFE& dtm, const QString& tabela, const QString& coluna)
{
    const bool existe = dtm.SelectFileOrdemCampo(
        QStringLiteral("1"), QStringLiteral("RDB$RELATION_FIELDS"),
        QStringLiteral("RDB$RELATION_NAME C1, RDB$FIELD_NAME C2"), QStringLiteral("C1"),
        QStringLiteral("     UPPER(RDB$FIELD_NAME)   =%1 and UPPER(RDB$RELATION_NAME)=%2")
            .arg(Aspas(coluna.toUpper()), Aspas(tabela.toUpper())));
    dtm.qrySelect1.fecha();
    return existe;
}

namespace {

// Number of entries in the passos table of executa; a failing step is reported by its position
// there, from 1 to 32.
constexpr int TOTAL_PASSOS = 32;
// Text blob type used for the memo and list columns.
const char* const BLOB_TEXTO = "BLOB SUB_TYPE 1 SEGMENT SIZE 80";

struct IndiceNFE {
    const char* nome;
    const char* colunas;
};

// A table as its DDL column list, spliced as written into CREATE TABLE, plus the indexes to make
// on it.
struct TabelaNFE {
    const char* nome;
    const char* colunas;
    std::vector<IndiceNFE> indices;
};

// Columns shared by the two SPED PIS/COFINS item tables.
#define COLUNAS_EFD_ITEM                                                                                  \
    "cod_item VARCHAR(15), cfop VARCHAR(4), cod_nat_rec INTEGER, vl_item NUMERIC(15,2), "                \
    "vl_bc_pis NUMERIC(15,2), aliq_pis NUMERIC(18,4), vl_pis NUMERIC(15,2), vl_bc_cofins NUMERIC(15,2), " \
    "aliq_cofins NUMERIC(18,4), vl_cofins NUMERIC(15,2), cst_pc INTEGER"

const TabelaNFE TAB_CEP{"CEP", "CEP_10 VARCHAR(10), CEP_6 VARCHAR(6), NOM_CID VARCHAR(30), UF_CID VARCHAR(2)",
                        {{"CEP_10_", "CEP_10"}, {"NOM_CID_", "NOM_CID"}}};
const TabelaNFE TAB_EFDPC491495{"EFDPC491495", COLUNAS_EFD_ITEM,
                                {{"EFDPC4914955_A", "COD_ITEM"}, {"EFDPC491495_B", "CST_PC, COD_NAT_REC"}}};
const TabelaNFE TAB_EFDPC170{"EFDPC170", COLUNAS_EFD_ITEM,
                             {{"EFDPC170_A", "COD_ITEM"}, {"EFDPC170_B", "CST_PC, COD_NAT_REC"}}};
const TabelaNFE TAB_EFDP0200{"EFDP0200",
                             "cod_item VARCHAR(15), desc_item VARCHAR(80), cod_bar VARCHAR(30), unid_inv VARCHAR(6), "
                             "cod_ncm VARCHAR(8), tipo_item INTEGER, cod_nat_rec INTEGER, aliq_icms NUMERIC(15,2), "
                             "verifica_ncm VARCHAR(1)",
                             {{"EFDP0200_A", "COD_ITEM"}}};
const TabelaNFE TAB_EFDCTBLOCO{"EFDCTBLOCO", "cod_bloco VARCHAR(4), nline INTEGER", {{"EFDCTBLOCO_A", "cod_bloco"}}};
const TabelaNFE TAB_EFDPCC190{"EFDPCC190",
                              "cst_icms VARCHAR(4), cfop VARCHAR(4), aliq_icms NUMERIC(15,2), vl_opr NUMERIC(15,2), "
                              "vl_bc_icms NUMERIC(15,2), vl_icms NUMERIC(15,2), vl_bc_icms_st NUMERIC(15,2), "
                              "vl_icms_st NUMERIC(15,2), vl_rd_bc NUMERIC(15,2), vl_ipi NUMERIC(15,2)",
                              {{"EFDPCC190_A", "cst_icms, cfop, aliq_icms"}}};
// This table has no indexes, so for it criaTabela answers only whether the table itself was
// created.
const TabelaNFE TAB_XML_ESTEMPORANEO{"XML_ESTEMPORANEO",
                                     "status INTEGER, nro_nota INTEGER, ser_nota INTEGER, Data_nota DATE, "
                                     "mes_nota INTEGER, ano_nota INTEGER, cnpj_nfe VARCHAR(18), chave_nfe VARCHAR(44)",
                                     {}};
const TabelaNFE TAB_CARTA_CORRECAO{"CARTA_CORRECAO",
                                   "id_carta INTEGER, Data_Carta DATE, nro_Nota INTEGER, Serie_Nota INTEGER, "
                                   "Chave_NFe VARCHAR(44), cod_resp NUMERIC(15,2)",
                                   {{"CARTA_CORRECAO_A", "id_carta"},
                                    {"CARTA_CORRECAO_B", "Chave_NFe"},
                                    {"CARTA_CORRECAO_C", "nro_Nota"}}};
const TabelaNFE TAB_CARTA_ITENS{"CARTA_ITENS",
                                "id_carta INTEGER, Ordem INTEGER, Nome_Campo VARCHAR(60), Campo_Pai VARCHAR(60), "
                                "Valor_campo VARCHAR(200)",
                                {{"CARTA_ITENS_A", "id_carta, Ordem"}}};
const TabelaNFE TAB_NCMIMPOSTO{"NCMIMPOSTO",
                               "nro_ncm INTEGER, nro_ncm_str VARCHAR(8), Aliq_Nac DECIMAL(15,2), Aliq_Imp DECIMAL(15,2)",
                               {{"NcmImposto_A", "nro_ncm"}}};
const TabelaNFE TAB_EVENTOS_NFE{"EVENTOS_NFE",
                                "id_evento INTEGER, Data_evento DATE, nome_evento VARCHAR(50), nProtocolo VARCHAR(30), "
                                "nro_Nota INTEGER, Serie_Nota INTEGER, Chave_NFe VARCHAR(44), cod_resp NUMERIC(15,2)",
                                {{"EVENTOS_NFE_A", "id_evento"},
                                 {"EVENTOS_NFE_B", "Chave_NFe"},
                                 {"EVENTOS_NFE_C", "nro_Nota"}}};

const TabelaNFE TAB_EFDPC_D100{
    "EFDPC_D100",
    "cod_doc INTEGER, tipo_doc VARCHAR(10), ind_emit VARCHAR(50), cod_part INTEGER, cnpj_part VARCHAR(14), "
    "cod_mod VARCHAR(50), cod_sit VARCHAR(50), serie VARCHAR(4), nro_doc INTEGER, chv_cte VARCHAR(44), "
    "dt_doc DATE, dt_a_p DATE, tp_cte INTEGER, chv_cte_ref VARCHAR(44), ind_frt VARCHAR(50), "
    "vl_doc NUMERIC(15,2), vl_desc NUMERIC(15,2), vl_serv NUMERIC(15,2), vl_bc_icms NUMERIC(15,2), "
    "vl_icms NUMERIC(15,2), vl_nt_icms NUMERIC(15,2), ind_nat_frt VARCHAR(50), cod_nat_rec VARCHAR(50), "
    "cst_pc VARCHAR(50), vl_bc_PC NUMERIC(15,2), aliq_pis NUMERIC(18,4), vl_pis NUMERIC(15,2), "
    "aliq_cofins NUMERIC(18,4), vl_cofins NUMERIC(15,2), cfop VARCHAR(4), aliq_icms NUMERIC(18,4), "
    "cst_icms VARCHAR(50)",
    {{"EFDPC_D100_A", "dt_doc"}}};
const TabelaNFE TAB_EFDPC_D500{
    "EFDPC_D500",
    "cod_doc INTEGER, cod_part INTEGER, cnpj_part VARCHAR(14), ind_emit VARCHAR(50), cod_mod VARCHAR(50), "
    "cod_sit VARCHAR(50), serie VARCHAR(4), nro_doc INTEGER, dt_doc DATE, dt_a_p DATE, vl_doc NUMERIC(15,2), "
    "vl_desc NUMERIC(15,2), vl_serv NUMERIC(15,2), vl_serv_NT NUMERIC(15,2), vl_terc NUMERIC(15,2), "
    "vl_DA NUMERIC(15,2), vl_bc_icms NUMERIC(15,2), vl_icms NUMERIC(15,2), cod_inf VARCHAR(6), "
    "TP_assinante VARCHAR(20), cst_pc VARCHAR(50), vl_bc_PC NUMERIC(15,2), aliq_pis NUMERIC(18,4), "
    "vl_pis NUMERIC(15,2), aliq_cofins NUMERIC(18,4), vl_cofins NUMERIC(15,2), cfop VARCHAR(4), "
    "aliq_icms NUMERIC(18,4), vl_nt_icms NUMERIC(15,2), cst_icms VARCHAR(50)",
    {{"EFDPC_D500_A", "dt_doc"}}};
const TabelaNFE TAB_EFDPC_C500{
    "EFDPC_C500",
    "cod_doc INTEGER, cod_part INTEGER, cnpj_part VARCHAR(14), ind_emit VARCHAR(50), cod_mod VARCHAR(50), "
    "cod_sit VARCHAR(50), serie VARCHAR(4), COD_Cons VARCHAR(50), nro_doc INTEGER, dt_doc DATE, dt_E_S DATE, "
    "vl_doc NUMERIC(15,2), vl_desc NUMERIC(15,2), vl_Forn NUMERIC(15,2), vl_serv_NT NUMERIC(15,2), "
    "vl_DA NUMERIC(15,2), vl_bc_icms NUMERIC(15,2), vl_icms NUMERIC(15,2), cod_inf VARCHAR(6), "
    "vl_pis NUMERIC(15,2), vl_cofins NUMERIC(15,2), TP_Ligacao VARCHAR(20), Cod_Grupo_Tensao VARCHAR(50), "
    "cst_pc VARCHAR(50), vl_bc_PC NUMERIC(15,2), aliq_pis NUMERIC(18,4), aliq_cofins NUMERIC(18,4), "
    "cfop VARCHAR(4), aliq_icms NUMERIC(18,4), vl_nt_icms NUMERIC(15,2), cst_icms VARCHAR(50)",
    {{"EFDPC_C500_A", "dt_doc"}}};
const TabelaNFE TAB_EFDPC_PART_EXTRA{"EFDPC_PART_EXTRA",
                                     "cnpj_part VARCHAR(20), nome VARCHAR(60), ie VARCHAR(20), endereco VARCHAR(60), "
                                     "bairro VARCHAR(50), cidade VARCHAR(50), cep VARCHAR(15), uf VARCHAR(2)",
                                     {{"EFDPC_PART_EXTRA_A", "cnpj_part"}}};
const TabelaNFE TAB_EFDPC_F120{
    "EFDPC_F120",
    "MES_REF INTEGER, ANO_REF INTEGER, NAT_BC_CRED VARCHAR(50), IDE_BEM_IMO VARCHAR(50), "
    "IND_ORIG_CRED VARCHAR(50), IND_UTIL_BEM_IMO VARCHAR(50), VLR_OPER_DEP NUMERIC(15,2), "
    "PARC_OPER_NAO_BC NUMERIC(15,2), CST_PC VARCHAR(50), VLR_BC_PC NUMERIC(15,2), aliq_pis NUMERIC(18,4), "
    "vl_pis NUMERIC(15,2), aliq_cofins NUMERIC(18,4), vl_cofins NUMERIC(15,2)",
    {}};

const TabelaNFE TAB_DANFECTE{
    "DANFECTE",
    "NRO_CTE INTEGER, SERIE_CTE INTEGER, CHAVE_CTE VARCHAR(60), CNPJ_CTE VARCHAR(14), MODELO_CTE INTEGER, "
    "STATUS_CTE INTEGER, DES_STATUS_CTE VARCHAR(50), EMAIL_ENVIO VARCHAR(60), MENSAGEM VARCHAR(30), "
    "RECIBO VARCHAR(30), NROLOTE VARCHAR(30), NPROTOCOLO VARCHAR(30), DATA_ENVIO DATE, HORA_ENVIO VARCHAR(8), "
    "TIMER_ENVIO INTEGER, NRO_ALEAT_ENVIO INTEGER, MENSAGEM_2 VARCHAR(400), RESULTADO INTEGER, "
    "MENSAGEM_3 VARCHAR(400), MENSAGEM_4 VARCHAR(400), EMAIL_TRANSP VARCHAR(60), COD_FILIAL INTEGER",
    {{"DANFECTE_A", "NRO_CTE, SERIE_CTE, CNPJ_CTE"}, {"DANFECTE_B", "DATA_ENVIO"}}};
const TabelaNFE TAB_CTE{
    "CTE",
    "ID_CTE INTEGER, NCT INTEGER, SERIE INTEGER, CNPJ_CTE VARCHAR(14), DATACTE DATE, STATUSCTE INTEGER, "
    "CHAVECTE VARCHAR(44), EMAIL_1 VARCHAR(100), EMAIL_2 VARCHAR(100), EMAIL_3 VARCHAR(100), CUF VARCHAR(2), "
    "CFOP VARCHAR(4), NATOP VARCHAR(60), FORPAG VARCHAR(1), MOD VARCHAR(2), DHEMI VARCHAR(19), TPIMP VARCHAR(1), "
    "TPCTE VARCHAR(1), VERPROC VARCHAR(20), REFCTE VARCHAR(44), CMUNENV INTEGER, XMUNENV VARCHAR(60), "
    "UFENV VARCHAR(2), MODAL INTEGER, TPSERV INTEGER, CMUNINI INTEGER, XMUNINI VARCHAR(60), UFINI VARCHAR(2), "
    "CMUNFIM INTEGER, XMUNFIM VARCHAR(60), UFFIM VARCHAR(2), RETIRA VARCHAR(1), XDETRETIRA VARCHAR(160), "
    "TOMA INTEGER",
    {{"CTE_A", "ID_CTE"}, {"CTE_B", "CNPJ_CTE, NCT, SERIE"}}};
const TabelaNFE TAB_CTE_CAB{
    "CTE_CAB",
    "ID_CTE INTEGER, ROTULO_CAB VARCHAR(10), CNPJ VARCHAR(14), CPF VARCHAR(11), TIPO VARCHAR(1), IE VARCHAR(14), "
    "EMAIL VARCHAR(150), XNOME VARCHAR(60), XFANT VARCHAR(60), FONE VARCHAR(20), XLGR VARCHAR(250), NRO VARCHAR(20), "
    "XCPL VARCHAR(60), XBAIRRO VARCHAR(60), CMUN VARCHAR(7), XMUN VARCHAR(60), UF VARCHAR(2), CEP VARCHAR(10), "
    "CPAIS VARCHAR(5), XPAIS VARCHAR(60), ISUF VARCHAR(9), IM VARCHAR(15), CNAE VARCHAR(7), CRT VARCHAR(1), "
    "XENDER VARCHAR(60)",
    {{"CTE_CAB_A", "ID_CTE, ROTULO_CAB"}}};
const TabelaNFE TAB_CTE_COMPLEMENTO{"CTE_COMPLEMENTO",
                                    "ID_CTE INTEGER, xCaracAd VARCHAR(15), xCaracSer VARCHAR(30), xEmi VARCHAR(20), "
                                    "origCalc VARCHAR(40), destCalc VARCHAR(40), xObs BLOB SUB_TYPE 1 SEGMENT SIZE 80",
                                    {{"CTE_COMPLEMENTO_A", "ID_CTE"}}};
const TabelaNFE TAB_CTE_VALORES{"CTE_VALORES",
                                "ID_CTE INTEGER, ROTULO_CAB VARCHAR(10), CAMPO_VLR VARCHAR(20), VLR_FLT NUMERIC(18,4), "
                                "VLR_STR VARCHAR(40), VLR_INT INTEGER",
                                {{"CTE_VALORES_A", "ID_CTE"}}};
const TabelaNFE TAB_CTE_ITENS{
    "CTE_ITENS",
    "ID_CTE INTEGER, nro_item INTEGER, ROTULO_CAB VARCHAR(10), cUnid INTEGER, tpMed VARCHAR(20), "
    "QV_CArga NUMERIC(18,4), Mod INTEGER, Serie VARCHAR(3), nDoc VARCHAR(20), dEmi DATE, nCfop VARCHAR(4), "
    "chave VARCHAR(44), nPeso NUMERIC(18,4), RespSeg INTEGER, xSeg VARCHAR(30), nApol VARCHAR(20), cInt INTEGER, "
    "Renavam VARCHAR(15), Placa VARCHAR(7), tara NUMERIC(18,4), capKg NUMERIC(18,4), capM3 NUMERIC(18,4), "
    "tpProp VARCHAR(1), tpRod INTEGER, tpCar INTEGER, TPVEIC INTEGER, uf VARCHAR(2)",
    {{"CTE_ITENS_A", "ID_CTE, ROTULO_CAB"}}};

#undef COLUNAS_EFD_ITEM

// The path is relative to Pasta_Das_Tabelas. This file decides whether the state tables are
// present, but the import is given only the folder.
const char* const ARQUIVO_IMPOSTOS_RS = "Tabela_impostos\\TabelaIBPTaxRS14.2.a.csv";

// One object serves one run: the steps share dtm_'s queries and transaction and add to resultado_.
class AtualizacaoNFE {
public:
    // progresso_ may be null; every use checks it first.
    AtualizacaoNFE(TdtmNFE& dtm, ProgressoAtualizacao* progresso) : dtm_(dtm), progresso_(progresso) {}
    ResultadoAtualizacao executa();

private:
    // Runs one statement and commits it.
    void comando(const QString& sql);
    bool existeTabela(const QString& t) { return Existe_Tabela_NFE(dtm_, t); }
    bool existeColuna(const QString& t, const QString& c) { return Existe_Coluna_NFE(dtm_, t, c); }
    // Each of these creates only what is missing and answers whether it created something.
    bool adicionaColuna(const QString& tabela, const QString& coluna, const QString& tipo);
    bool criaIndice(const QString& nome, const QString& tabela, const QString& colunas);
    bool criaTabela(const TabelaNFE& t);
    // Tags are appended in step order, e.g. "01, Cep, Sped 1, ".
    void marca(const QString& tag) { resultado_.executados += tag; }
    // The invoice tables: the program folder's copy, else the installed one.
    bool existeArquivo(const QString& nome) { return Existe_Arquivo(Pasta_Das_Tabelas(nome) + nome); }
    // An import runs between two marks: a generator set to 1 (committed)
    // before it starts and back to 0 once it ended, so a run that an error or
    // a crash cut short is done again, never skipped because its table or
    // column already exists.
    bool importacaoInterrompida(const QString& nome);
    void marcaImportacao(const QString& nome, bool emAndamento);
    // A point where the tests make a step fail (between its data work and its end).
    void pontoDeFalha(const char* passo) { Ponto_Controle(QStringLiteral("atualizacao nfe: ") + QLatin1String(passo)); }

    void passo01();
    void passo02();
    void passo03();
    void passo04();
    void passo05();
    void passo06();
    void passo07();
    void passo08();
    void passo09();
    void passo10();
    void passo11();
    void passo12();
    // A tag is written only when the table or one of its indexes was created.
    void passo13() { if (criaTabela(TAB_EFDPC491495)) marca(QStringLiteral("Sped 1, ")); }
    void passo14() { if (criaTabela(TAB_EFDPC170)) marca(QStringLiteral("Sped 2, ")); }
    void passo15() { if (criaTabela(TAB_EFDP0200)) marca(QStringLiteral("Sped 3, ")); }
    void passo16() { if (criaTabela(TAB_EFDCTBLOCO)) marca(QStringLiteral("Sped 4, ")); }
    void passo17();
    void passo18();
    void passo19() { if (criaTabela(TAB_XML_ESTEMPORANEO)) marca(QStringLiteral("xml 1, ")); }
    void passo20();
    void passo21();
    void passo22();
    void passo23() { if (criaTabela(TAB_EVENTOS_NFE)) marca(QStringLiteral("Evento 1, ")); }
    void passo24();
    void passo25();
    void passo26();
    void passo27();
    void passo28();
    void passo29();
    void passo30();
    void passo31();
    void passo32();

    // A step whose work is one new column.
    void colunaSimples(const char* tabela, const char* coluna, const QString& tipo, const char* tag);

    TdtmNFE& dtm_;
    ProgressoAtualizacao* progresso_;
    ResultadoAtualizacao resultado_;
};

void AtualizacaoNFE::comando(const QString& sql)
{
    // commitRetaining after each statement lets later catalog checks and statements see the
    // change, and a later failure in the same step cannot roll it back.
    Executa_Comando(dtm_.qryprocesso, {sql});
    dtm_.ibtNFE.commitRetaining();
}

bool AtualizacaoNFE::importacaoInterrompida(const QString& nome)
{
    // There is one generator per import, e.g. MERKAL_IMPORTANDO_CEP.
    const QString gerador = QStringLiteral("MERKAL_IMPORTANDO_") + nome;
    // With no generator, this import was never marked, so it cannot have been cut short.
    if (!Existe_Gerador(dtm_.ibtNFE, gerador))
        return false;
    // gen_id with a step of 0 reads the value without changing it; 1 means the import started and
    // did not end.
    return Numero_Do_Gerador(dtm_.qryprocesso, {QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(gerador)},
                             gerador) == 1;
}

void AtualizacaoNFE::marcaImportacao(const QString& nome, bool emAndamento)
{
    const QString gerador = QStringLiteral("MERKAL_IMPORTANDO_") + nome;
    // The generator is created on first use and committed before it is set. Each setting is
    // committed at once as well, so the mark survives a rollback of the import's data.
    if (!Existe_Gerador(dtm_.ibtNFE, gerador))
        comando(QStringLiteral("CREATE GENERATOR ") + gerador);
    comando(QStringLiteral("SET GENERATOR %1 TO %2").arg(gerador).arg(emAndamento ? 1 : 0));
}

bool AtualizacaoNFE::adicionaColuna(const QString& tabela, const QString& coluna, const QString& tipo)
{
    // The call answers false when the column is already there, which is how a step tells a new
    // column from a repeated run.
    if (existeColuna(tabela, coluna))
        return false;
    comando(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, coluna, tipo));
    return true;
}

bool AtualizacaoNFE::criaIndice(const QString& nome, const QString& tabela, const QString& colunas)
{
    // Indexes are looked up by name only, whatever their table or columns.
    if (Existe_Indice(dtm_.ibtNFE, nome))
        return false;
    comando(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(nome, tabela, colunas));
    return true;
}

bool AtualizacaoNFE::criaTabela(const TabelaNFE& t)
{
    const QString nome = QLatin1String(t.nome);
    // criaIndice is written first in the "or", so every index is tried even after one answered
    // true. For example, an existing CARTA_CORRECAO that lacks only CARTA_CORRECAO_C gets that
    // index, and the call answers true, so the step's tag is written again.
    bool criou = false;
    if (!existeTabela(nome)) {
        comando(QStringLiteral("CREATE TABLE %1 ( %2 )").arg(nome, QLatin1String(t.colunas)));
        criou = true;
    }
    // The indexes of a table whose step was cut short are completed too.
    for (const IndiceNFE& i : t.indices)
        criou = criaIndice(QLatin1String(i.nome), nome, QLatin1String(i.colunas)) || criou;
    return criou;
}

void AtualizacaoNFE::colunaSimples(const char* tabela, const char* coluna, const QString& tipo, const char* tag)
{
    // The tag is written only when the column was added by this call.
    if (adicionaColuna(QLatin1String(tabela), QLatin1String(coluna), tipo))
        marca(QLatin1String(tag));
}

// In the steps with several columns the tested column is added last, so a run
// cut short in between finds the step still to do.

// The data work of a step fills only rows still missing their value, so a
// step whose columns were committed before its data failed is completed by
// the next run.

void AtualizacaoNFE::passo01()
{
    // The NRO_COPIAS columns come first and COD_REG_TRIB last, and only COD_REG_TRIB decides the
    // tag.
    adicionaColuna(QStringLiteral("CONFIGNFE"), QStringLiteral("NRO_COPIAS1"), QStringLiteral("INTEGER"));
    adicionaColuna(QStringLiteral("CONFIGNFE"), QStringLiteral("NRO_COPIAS2"), QStringLiteral("INTEGER"));
    const bool nova =
        adicionaColuna(QStringLiteral("CONFIGNFE"), QStringLiteral("COD_REG_TRIB"), QStringLiteral("INTEGER"));
    // Defaults go only to configured rows (COD_UF_EMI>0) still without a regime, so the update can
    // run on every run without overwriting anything.
    dtm_.UPDATEFILE(QStringLiteral("CONFIGNFE"), QStringLiteral("COD_REG_TRIB=3,NRO_COPIAS1=2,NRO_COPIAS2=1"),
                    QStringLiteral("COD_UF_EMI>0 and COD_REG_TRIB is null"));
    // The update is still uncommitted here. A failure at this point rolls it back while the
    // committed columns stay; the next run fills the rows but writes no tag, because COD_REG_TRIB
    // is no longer new.
    pontoDeFalha("passo 01");
    dtm_.ibtNFE.commitRetaining();
    if (nova)
        marca(QStringLiteral("01, "));
}

void AtualizacaoNFE::passo02() { colunaSimples("DANFENFE", "EMAIL_TRANSP", QStringLiteral("VARCHAR(60)"), "02, "); }

void AtualizacaoNFE::passo03() { colunaSimples("CONFIGNFE", "TIPO_EMISSOR", QStringLiteral("VARCHAR(10)"), "03, "); }

void AtualizacaoNFE::passo04()
{
    const bool nova = adicionaColuna(QStringLiteral("DANFENFE"), QStringLiteral("COD_FILIAL"), QStringLiteral("INTEGER"));
    // The branch code: "0" and the 6 digits from the 9th of the company's CNPJ.
    QString filial;
    // The CNPJ comes from the first row the select returns. With no row, filial stays empty and
    // the rows get cod_filial=0.
    if (dtm_.SelectFile(QStringLiteral("1"), QStringLiteral("CONFIGNFE"), QStringLiteral("1=1")))
        filial = Apenas_Digitos(dtm_.qrySelect1.campo(QStringLiteral("cnpj_emi")).asString()).mid(8, 6);
    dtm_.qrySelect1.fecha();
    // For example, the digits "12345678000195" give mid(8, 6) = "000195", and the update sets
    // cod_filial=0000195, that is 195. Only rows still null are touched, so a repeated run changes
    // nothing.
    dtm_.UPDATEFILE(QStringLiteral("DANFENFE"), QStringLiteral("cod_filial=0") + filial,
                    QStringLiteral("cod_filial is null"));
    pontoDeFalha("passo 04");
    dtm_.ibtNFE.commitRetaining();
    if (nova)
        marca(QStringLiteral("04, "));
}

void AtualizacaoNFE::passo05() { colunaSimples("CONFIGNFE", "NRO_RNTRC", QStringLiteral("INTEGER"), "05, "); }

void AtualizacaoNFE::passo06()
{
    colunaSimples("CONFIGNFE", "PATH_COMUNICACAO_CTE", QStringLiteral("VARCHAR(80)"), "06, ");
}

void AtualizacaoNFE::passo07()
{
    colunaSimples("CONFIGNFE", "FUSO_HORARIO", QStringLiteral("INTEGER DEFAULT 0"), "07, ");
}

void AtualizacaoNFE::passo08() { colunaSimples("DANFENFE", "MEMO_RESP", QLatin1String(BLOB_TEXTO), "08, "); }

void AtualizacaoNFE::passo09()
{
    // VAR_TESTE marks this step as done; it is added only after the type change.
    if (existeColuna(QStringLiteral("DANFENFE"), QStringLiteral("VAR_TESTE")))
        return;
    // Serie_nota goes to varchar(3) only when narrower: Firebird cannot shrink a
    // column, and a database created here already has it at that width.
    const int largura = Tamanho_Coluna(dtm_.ibtNFE, QStringLiteral("DANFENFE"), QStringLiteral("SERIE_NOTA"));
    // A width of 0 or less is left alone, as is any width of 3 or more; a width of 2, for example,
    // is widened to 3.
    if (largura > 0 && largura < 3)
        comando(QStringLiteral("ALTER TABLE DANFENFE ALTER SERIE_NOTA TYPE VARCHAR(3)"));
    adicionaColuna(QStringLiteral("DANFENFE"), QStringLiteral("VAR_TESTE"), QStringLiteral("VARCHAR(1)"));
    // Reaching this line means VAR_TESTE was missing, so the tag is always written.
    marca(QStringLiteral("09, "));
}

void AtualizacaoNFE::passo10()
{
    const bool adicionou =
        adicionaColuna(QStringLiteral("DANFENFE"), QStringLiteral("MODELO_NF"), QStringLiteral("INTEGER"));
    // The index needs the column. The column is looked up again because adicionaColuna also
    // answers false when the column already existed.
    const bool indice = existeColuna(QStringLiteral("DANFENFE"), QStringLiteral("MODELO_NF")) &&
                        criaIndice(QStringLiteral("DANFENFE_1"), QStringLiteral("DANFENFE"),
                                   QStringLiteral("nro_nota, serie_nota, cod_filial, Modelo_nf"));
    if (existeColuna(QStringLiteral("DANFENFE"), QStringLiteral("MODELO_NF"))) {
        // The model is in characters 21-22 of the access key. Rows are chosen by
        // their key: number, series and branch may repeat across models.
        QList<QVariant> chaves;
        // All keys are read into memory and the shared select is closed before any update runs.
        if (Abre_Select(dtm_.qrySelect1,
                        {QStringLiteral("Select distinct chave_nfe From DANFENFE where Modelo_nf is null")}))
            for (fb::Consulta& q = dtm_.qrySelect1; !q.eof(); q.proximo())
                chaves << q.campo(0).valor();
        dtm_.qrySelect1.fecha();
        int n = 0;
        for (const QVariant& chave : chaves) {
            const QString texto = chave.toString();
            // mid(20, 2) takes the 21st and 22nd characters. The leading "0" makes a short or null
            // key give 0 instead of an empty number: "" becomes "0" and gives 0, while "55"
            // becomes "055" and gives 55.
            const int modelo = Apenas_Digitos(QStringLiteral("0") + texto.mid(20, 2)).toInt();
            // Each update is limited to rows still null, so rows that a later run meets again are
            // not rewritten.
            dtm_.UPDATEFILE(QStringLiteral("DanfeNfe"), QStringLiteral("Modelo_nf=") + Inteiro_Sql(modelo),
                            (chave.isNull() ? QStringLiteral("chave_nfe is null")
                                            : QStringLiteral("chave_nfe=") + Aspas(texto)) +
                                QStringLiteral(" and Modelo_nf is null"));
            if (n == 0)
                pontoDeFalha("passo 10");
            // The step commits and reports progress every 500 updates. For example, 1200 keys
            // commit at 500 and at 1000, then once more after the loop.
            if (++n % 500 == 0) {
                dtm_.ibtNFE.commitRetaining();
                if (progresso_)
                    progresso_->avanco(n, int(chaves.size()));
            }
        }
        dtm_.ibtNFE.commitRetaining();
    }
    // Filling the data alone writes no tag.
    if (adicionou || indice)
        marca(QStringLiteral("10, "));
}

void AtualizacaoNFE::passo11()
{
    colunaSimples("DANFENFE", "NPROTOCOLONFSE", QStringLiteral("VARCHAR(80)"), "11, ");
}

void AtualizacaoNFE::passo12()
{
    const bool existia = existeTabela(QStringLiteral("CEP"));
    const bool interrompida = importacaoInterrompida(QStringLiteral("CEP"));
    const QString arquivo = QStringLiteral("cidades.sql");
    // The file is needed only when the table is new or its import was cut short. A missing file
    // shows a message and ends the step without failing, so a later run tries again.
    if ((!existia || interrompida) && !existeArquivo(arquivo)) {
        Dialogos().Mensagem(QStringLiteral(
            "Esta faltando o arquivo de cidades.SQL, o mesmo deve estar junto com o arquivo executavel."));
        return;
    }
    // The mark is set before the table is created, so a crash between creating and filling is
    // found later as an interrupted import.
    if (!existia || interrompida)
        marcaImportacao(QStringLiteral("CEP"), true);
    const bool criou = criaTabela(TAB_CEP);
    if (!existia || interrompida) {
        if (interrompida)
            comando(QStringLiteral("DELETE FROM CEP"));  // what the cut import left
        Importa_Ceps(dtm_, Pasta_Das_Tabelas(arquivo) + arquivo, progresso_);
        pontoDeFalha("importacao CEP");
        marcaImportacao(QStringLiteral("CEP"), false);
    }
    // The tag is written when the table was made now or an interrupted import was finished.
    if (criou || interrompida)
        marca(QStringLiteral("Cep, "));
}

void AtualizacaoNFE::passo17()
{
    if (criaTabela(TAB_EFDPCC190))
        marca(QStringLiteral("Sped 5, "));
    // Each new column adds the tag again, so a database lacking all three columns reports "Alter
    // EFDPCC190, " three times.
    for (const char* coluna : {"VL_ICMS_ST_INFO", "VL_DESC", "VL_FCP"})
        colunaSimples("EFDPCC190", coluna, QStringLiteral("NUMERIC(15,2)"), "Alter EFDPCC190, ");
}

void AtualizacaoNFE::passo18()
{
    // This step writes no tag. The updates copy path_comunicacao only into new columns that are
    // still null.
    adicionaColuna(QStringLiteral("CONFIGNFE"), QStringLiteral("PATH_COMUNICACAO_NFS_E"), QStringLiteral("VARCHAR(80)"));
    adicionaColuna(QStringLiteral("CONFIGNFE"), QStringLiteral("PATH_COMUNICACAO_NFC_E"), QStringLiteral("VARCHAR(80)"));
    dtm_.UPDATEFILE(QStringLiteral("CONFIGNFE"), QStringLiteral("path_comunicacao_NFC_E=path_comunicacao"),
                    QStringLiteral("path_comunicacao_NFC_E is null"));
    // The failure point sits between the two updates, so a failure here rolls back the first copy
    // as well, and the next run copies both.
    pontoDeFalha("passo 18");
    dtm_.UPDATEFILE(QStringLiteral("CONFIGNFE"), QStringLiteral("path_comunicacao_NFS_E=path_comunicacao"),
                    QStringLiteral("path_comunicacao_NFS_E is null"));
    dtm_.ibtNFE.commitRetaining();
}

void AtualizacaoNFE::passo20()
{
    if (criaTabela(TAB_CARTA_CORRECAO))
        marca(QStringLiteral("Carta 1, "));
    if (criaTabela(TAB_CARTA_ITENS))
        marca(QStringLiteral("Carta 2, "));
}

void AtualizacaoNFE::passo21()
{
    colunaSimples("CONFIGNFE", "LIST_PRINT", QLatin1String(BLOB_TEXTO), "List Print, ");
}

void AtualizacaoNFE::passo22()
{
    const bool existia = existeTabela(QStringLiteral("NCMIMPOSTO"));
    const bool interrompida = importacaoInterrompida(QStringLiteral("NCM"));
    const QString arquivo = QStringLiteral("MediaImpostos.txt");
    if ((!existia || interrompida) && !existeArquivo(arquivo)) {
        Dialogos().Mensagem(
            QStringLiteral("Esta faltando o arquivo MediaImpostos.txt para execução do processo de atualização."));
        return;
    }
    // As in step 12, the mark is set before the table is created.
    if (!existia || interrompida)
        marcaImportacao(QStringLiteral("NCM"), true);
    const bool criou = criaTabela(TAB_NCMIMPOSTO);
    if (!existia || interrompida) {
        Dialogos().Mensagem(QStringLiteral("Alteracao NCM Imposto concluida.\r\nserá criada a lista de impostos.\r\n"
                                           "Aguarde até o processo ser concluido."));
        // Only the NCMs not yet in the table are added: running it again is safe.
        Importa_Media_Impostos(dtm_, Pasta_Das_Tabelas(arquivo) + arquivo, progresso_);
        pontoDeFalha("importacao NCM");
        marcaImportacao(QStringLiteral("NCM"), false);
    }
    if (criou || interrompida)
        marca(QStringLiteral("NCM Imp., "));
}

void AtualizacaoNFE::passo24()
{
    if (criaTabela(TAB_EFDPC_D100))
        marca(QStringLiteral("D100, "));
    if (criaTabela(TAB_EFDPC_D500))
        marca(QStringLiteral("D500, "));
    if (criaTabela(TAB_EFDPC_C500))
        marca(QStringLiteral("C500, "));
    if (criaTabela(TAB_EFDPC_PART_EXTRA))
        marca(QStringLiteral("Part, "));
    if (criaTabela(TAB_EFDPC_F120))
        marca(QStringLiteral("F120, "));
    // SUB adds no tag. A new COD_MUN_O or COD_MUN_D adds "D100, ", which can then appear twice,
    // next to the table's own tag.
    adicionaColuna(QStringLiteral("EFDPC_D500"), QStringLiteral("SUB"), QStringLiteral("VARCHAR(3)"));
    const bool origem = adicionaColuna(QStringLiteral("EFDPC_D100"), QStringLiteral("COD_MUN_O"), QStringLiteral("INTEGER"));
    const bool destino = adicionaColuna(QStringLiteral("EFDPC_D100"), QStringLiteral("COD_MUN_D"), QStringLiteral("INTEGER"));
    if (origem || destino)
        marca(QStringLiteral("D100, "));
}

void AtualizacaoNFE::passo25()
{
    if (criaTabela(TAB_DANFECTE))
        marca(QStringLiteral("DanfeCte, "));
    bool cte = criaTabela(TAB_CTE);
    // The CTE id generator counts together with the CTE table for the "Cte, " tag.
    if (!Existe_Gerador(dtm_.ibtNFE, QStringLiteral("GERA_ID_CTE"))) {
        comando(QStringLiteral("CREATE GENERATOR GERA_ID_CTE"));
        cte = true;
    }
    if (cte)
        marca(QStringLiteral("Cte, "));
    if (criaTabela(TAB_CTE_CAB))
        marca(QStringLiteral("Cte Cab, "));
    if (criaTabela(TAB_CTE_COMPLEMENTO))
        marca(QStringLiteral("Cte Compl, "));
    if (criaTabela(TAB_CTE_VALORES))
        marca(QStringLiteral("Cte Valores, "));
    if (criaTabela(TAB_CTE_ITENS))
        marca(QStringLiteral("Cte Itens, "));
    // PRODPRED is the tested column and is added last, so a run cut short redoes the block, and
    // the other adicionaColuna calls skip what already exists.
    if (!existeColuna(QStringLiteral("CTE_COMPLEMENTO"), QStringLiteral("PRODPRED"))) {
        const QString t = QStringLiteral("CTE_COMPLEMENTO");
        adicionaColuna(t, QStringLiteral("xOutCat"), QStringLiteral("VARCHAR(30)"));
        adicionaColuna(t, QStringLiteral("dPrev"), QStringLiteral("DATE"));
        adicionaColuna(t, QStringLiteral("xObsFisco"), QLatin1String(BLOB_TEXTO));
        adicionaColuna(t, QStringLiteral("PRODPRED"), QStringLiteral("VARCHAR(60)"));
        marca(QStringLiteral("Alter Cte_Compl, "));
    }
    colunaSimples("DANFECTE", "LIST_EMAIL", QLatin1String(BLOB_TEXTO), "Alter Danfe CTE, ");
}

void AtualizacaoNFE::passo26()
{
    // The step is done when C_UF exists and no import is pending.
    const bool interrompida = importacaoInterrompida(QStringLiteral("NCM_UF"));
    if (existeColuna(QStringLiteral("NCMIMPOSTO"), QStringLiteral("C_UF")) && !interrompida)
        return;
    if (!existeArquivo(QLatin1String(ARQUIVO_IMPOSTOS_RS))) {
        Dialogos().Mensagem(QStringLiteral("Esta faltando o arquivo ...\\Tabela_impostos\\TabelaIBPTaxRS14.2.a.csv e "
                                           "mais dos outros estados, para execução do processo de atualização."));
        return;
    }
    // The rates per state go into the averages table of step 22, which waits
    // for its own file.
    if (!existeTabela(QStringLiteral("NCMIMPOSTO")))
        return;
    const QString t = QStringLiteral("NCMIMPOSTO");
    // The mark is set before the columns, with C_UF added last, so a run cut short is found either
    // by the missing C_UF or by the mark.
    marcaImportacao(QStringLiteral("NCM_UF"), true);
    adicionaColuna(t, QStringLiteral("X_UF"), QStringLiteral("VARCHAR(2)"));
    adicionaColuna(t, QStringLiteral("Aliq_Est"), QStringLiteral("NUMERIC(15,2)"));
    adicionaColuna(t, QStringLiteral("C_UF"), QStringLiteral("INTEGER"));
    criaIndice(QStringLiteral("NcmImposto_B"), t, QStringLiteral("c_uf, nro_ncm"));
    // The import below is given only the folder of the RS file; the tag is written whenever the
    // import reaches its end.
    Dialogos().Mensagem(QStringLiteral("Alteracao NCM Imposto para estados concluida.\r\nserá criada a lista de "
                                       "impostos sub dividadas por estados.\r\nAguarde até o processo ser concluido."));
    // Each state's NCM is added only when missing: running it again is safe.
    Importa_Impostos_Estados(dtm_, Pasta_Das_Tabelas(QLatin1String(ARQUIVO_IMPOSTOS_RS)), progresso_);
    pontoDeFalha("importacao NCM por estado");
    marcaImportacao(QStringLiteral("NCM_UF"), false);
    marca(QStringLiteral("NCM Imp por estado., "));
}

void AtualizacaoNFE::passo27() { colunaSimples("CONFIGNFE", "EMAIL_CTB", QStringLiteral("VARCHAR(150)"), "Email CTB, "); }

void AtualizacaoNFE::passo28()
{
    colunaSimples("CARTA_ITENS", "TEXTO_CARTA", QLatin1String(BLOB_TEXTO), "Texto carta, ");
}

void AtualizacaoNFE::passo29()
{
    colunaSimples("CONFIGNFE", "PATH_BD_EMISSOR_NFE", QStringLiteral("VARCHAR(150)"), "Path Emissor BD NFE, ");
}

void AtualizacaoNFE::passo30()
{
    colunaSimples("CONFIGNFE", "PATH_BD_PDF_NFE", QStringLiteral("VARCHAR(150)"), "Path PDF BD NFE, ");
}

void AtualizacaoNFE::passo31()
{
    const QString arquivo = QStringLiteral("Tabela_ncm_2017.TXT");
    if (!existeArquivo(arquivo)) {
        Dialogos().Mensagem(
            QStringLiteral("Esta faltando o arquivo Tabela_ncm_2017.TXT para execução do processo de atualização."));
        return;
    }
    // The list is kept in NcmImposto with the state columns of step 26.
    if (!existeColuna(QStringLiteral("NCMIMPOSTO"), QStringLiteral("X_UF")))
        return;
    // A row with nro_ncm 2017 and nro_ncm_str 'NCM 2017' counts as the list being loaded; without
    // it the import runs. This step sets no generator mark.
    const bool carregada = dtm_.SelectFile(QStringLiteral("1"), QStringLiteral("ncmImposto"),
                                           QStringLiteral("nro_ncm=2017 and nro_ncm_str='NCM 2017'"));
    dtm_.qrySelect1.fecha();
    if (carregada)
        return;
    Dialogos().Mensagem(QStringLiteral("Alteracao NCM 2017\r\nAguarde até o processo ser concluido."));
    Importa_Ncm_2017(dtm_, Pasta_Das_Tabelas(arquivo) + arquivo, progresso_);
    marca(QStringLiteral("NCM 2017., "));
}

void AtualizacaoNFE::passo32()
{
    // All CNPJs are read first; each row is then updated by matching its old text.
    QStringList antigos;
    if (dtm_.SelectFile(QStringLiteral("1"), QStringLiteral("CONFIGNFE"), QStringLiteral("1=1")))
        for (fb::Consulta& q = dtm_.qrySelect1; !q.eof(); q.proximo())
            antigos << q.campo(QStringLiteral("CNPJ_EMI")).asString();
    dtm_.qrySelect1.fecha();
    for (const QString& antigo : antigos) {
        const QString digitos = Apenas_Digitos(antigo);
        // Mascara_Fixa with "J" gives the formatted CNPJ. Rows without digits, or already in that
        // form, are skipped, so a later run changes nothing. This step writes no tag.
        const QString novo = Mascara_Fixa(digitos, QStringLiteral("J"));
        if (digitos.isEmpty() || novo == antigo)
            continue;
        dtm_.UPDATEFILE(QStringLiteral("CONFIGNFE"), QStringLiteral("CNPJ_EMI=") + Aspas(novo),
                        QStringLiteral("CNPJ_EMI=") + Aspas(antigo));
    }
    dtm_.ibtNFE.commitRetaining();
}

ResultadoAtualizacao AtualizacaoNFE::executa()
{
    using Passo = void (AtualizacaoNFE::*)();
    // The steps run in this order, and a step's position plus one is the number reported for it.
    static const Passo passos[TOTAL_PASSOS] = {
        &AtualizacaoNFE::passo01, &AtualizacaoNFE::passo02, &AtualizacaoNFE::passo03, &AtualizacaoNFE::passo04,
        &AtualizacaoNFE::passo05, &AtualizacaoNFE::passo06, &AtualizacaoNFE::passo07, &AtualizacaoNFE::passo08,
        &AtualizacaoNFE::passo09, &AtualizacaoNFE::passo10, &AtualizacaoNFE::passo11, &AtualizacaoNFE::passo12,
        &AtualizacaoNFE::passo13, &AtualizacaoNFE::passo14, &AtualizacaoNFE::passo15, &AtualizacaoNFE::passo16,
        &AtualizacaoNFE::passo17, &AtualizacaoNFE::passo18, &AtualizacaoNFE::passo19, &AtualizacaoNFE::passo20,
        &AtualizacaoNFE::passo21, &AtualizacaoNFE::passo22, &AtualizacaoNFE::passo23, &AtualizacaoNFE::passo24,
        &AtualizacaoNFE::passo25, &AtualizacaoNFE::passo26, &AtualizacaoNFE::passo27, &AtualizacaoNFE::passo28,
        &AtualizacaoNFE::passo29, &AtualizacaoNFE::passo30, &AtualizacaoNFE::passo31, &AtualizacaoNFE::passo32,
    };
    try {
        // A failed connection gives passoComFalha -1: sucesso() is false, and the sign tells a
        // connection failure from a step failure.
        dtm_.dtmConectBanco(true);
    } catch (const std::exception& e) {
        // Reported like a failing step, so whoever waits on the run is freed.
        resultado_.passoComFalha = -1;
        resultado_.mensagemErro = QString::fromUtf8(e.what());
        return resultado_;
    }
    for (int i = 0; i < TOTAL_PASSOS; ++i) {
        // Progress is reported before each step, e.g. 10 of 32 as step 10 starts.
        if (progresso_)
            progresso_->avanco(i + 1, TOTAL_PASSOS);
        // Only std::exception is caught here.
        try {
            (this->*passos[i])();
        } catch (const std::exception& e) {
            // What the step left uncommitted goes; the next run finds it still to do.
            Rollback_Retendo(dtm_.ibtNFE);
            dtm_.SelectFile(QStringLiteral("CLOSE"), QString(), QString());
            // For example, a throw in passo10 sets 10. Later steps do not run, and executados
            // keeps the tags of the earlier ones.
            resultado_.passoComFalha = i + 1;
            resultado_.mensagemErro = QString::fromUtf8(e.what());
            break;
        }
    }
    return resultado_;
}

}  // namespace

ResultadoAtualizacao Executa_Atualizacao_NFE(TdtmNFE& dtm, ProgressoAtualizacao* progresso)
{
    // This call shows no message of its own, although steps may still show their dialogs.
    return AtualizacaoNFE(dtm, progresso).executa();
}

ResultadoAtualizacao AlteraoesaseremExecutadas(TdtmNFE& dtm, ProgressoAtualizacao* progresso)
{
    const ResultadoAtualizacao r = Executa_Atualizacao_NFE(dtm, progresso);
    // For example, a run that tagged "01, Cep, " and then failed in step 10 shows "Atualizações
    // NFE = ", the tags, and "Falha no passo 10: " followed by the database's message, each on its
    // own line.
    QString texto = QStringLiteral("Atualizações NFE = \r\n") + r.executados;
    if (!r.sucesso())
        texto += r.passoComFalha > 0
                     ? QStringLiteral("\r\nFalha no passo %1: %2").arg(r.passoComFalha).arg(r.mensagemErro)
                     : QStringLiteral("\r\nFalha ao conectar o banco de dados: %1").arg(r.mensagemErro);
    Dialogos().Mensagem(texto);
    return r;
}
