/*
 * Defines the numbered upgrade steps of the till's local database and the ContextoPasso operations
 * they are written in. Each step is a free function that takes a ContextoPasso and calls
 * create-if-absent schema operations, data statements or settings writes, and Passos_PDV lists the
 * steps with their numbers in running order. The schema operations ask the catalogue, build the
 * DDL text and hand it to ddl. executa leaves its work pending until the step calls commit, while
 * configura commits each setting by itself. Because every creating operation tests the catalogue
 * and each insert tests for an existing row, calling a step again after it ran only in part adds
 * only what is absent.
 */
#include "data/passos_pdv.h"

#include "base/datas.h"
#include "base/dialogos.h"
#include "base/relogio.h"
#include "data/catalogo.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/menu_merkal.h"
#include "data/sql_texto.h"
#include "data/verifica_arquivos.h"

// ---- Schema operations --------------------------------------------------------

void ContextoPasso::ddl(const QString& sql)
{
    // The text is split on newlines into the query's SQL line list and run on the till's
    // transaction ibtPDV.
    fb::Consulta q(pdv.ibtPDV);
    q.SQL = sql.split(QLatin1Char('\n'));
    q.executa();
    // Committing retaining keeps ibtPDV open, so the next operation of the same step runs on the
    // same transaction.
    pdv.ibtPDV.commitRetaining();
}

void ContextoPasso::criaTabela(const QString& tabela, const QString& colunas)
{
    // Only an absent table is created, and the column text goes between the parentheses unchanged:
    // criaTabela("T", "a Integer") runs "Create Table T (\na Integer )".
    if (!Existe_Tabela(pdv.ibtPDV, tabela))
        ddl(QStringLiteral("Create Table %1 (\n%2 )").arg(tabela, colunas));
}

void ContextoPasso::adicionaColuna(const QString& tabela, const QString& coluna, const QString& tipo)
{
    // adicionaColuna("produto", "pro_cest", "varchar(10)") runs "Alter Table produto Add pro_cest
    // varchar(10)". When the column already exists nothing runs, so the type given here never
    // changes an existing column.
    if (!Existe_Coluna(pdv.ibtPDV, tabela, coluna))
        ddl(QStringLiteral("Alter Table %1 Add %2 %3").arg(tabela, coluna, tipo));
}

void ContextoPasso::criaIndice(const QString& indice, const QString& tabela, const QString& colunas)
{
    // The check goes by index name alone, so an existing index with that name stops this one from
    // being made even if it covers other columns.
    if (!Existe_Indice(pdv.ibtPDV, indice))
        ddl(QStringLiteral("Create Index %1 on %2 (%3)").arg(indice, tabela, colunas));
}

void ContextoPasso::criaGerador(const QString& gerador)
{
    // Only the generator's name is checked; none of these steps sets its value.
    if (!Existe_Gerador(pdv.ibtPDV, gerador))
        ddl(QStringLiteral("Create Generator %1").arg(gerador));
}

void ContextoPasso::criaTrigger(const QString& trigger, const QString& sql)
{
    // Only the name is checked and the full CREATE TRIGGER text comes from the caller. The name
    // written inside sql must therefore equal trigger, or the check never finds it and every run
    // tries the creation again.
    if (!Existe_Trigger(pdv.ibtPDV, trigger))
        ddl(sql);
}

void ContextoPasso::executa(const QString& sql)
{
    // Unlike ddl, this does not commit. The steps that use it (1, 39, 46, 47, 56) call commit
    // afterwards.
    fb::Consulta q(pdv.ibtPDV);
    q.SQL = sql.split(QLatin1Char('\n'));
    q.executa();
}

void ContextoPasso::configura(const QString& chave, const QString& tipo, const QVariant& valor)
{
    // Grava_Valor_Referencia receives the key, a type letter ("I", "B" and so on) and the value.
    // The commit that follows makes each setting final before the next one, so Atualiza08 commits
    // twice.
    Grava_Valor_Referencia(pdv, chave, tipo, valor);
    commit();
}

// The steps also call this after executa or INSERTFILE, since neither of those commits.
void ContextoPasso::commit() { pdv.ibtPDV.commitRetaining(); }

// ---- The steps ----------------------------------------------------------------

namespace {

// The binary blob type shared by the memo and script columns, appended to a name as "name " +
// BLOB.
const QString BLOB = QStringLiteral("BLOB SUB_TYPE 0 SEGMENT SIZE 80");

// Column lists: "name type" entries joined into a table body.
QString Colunas(std::initializer_list<QString> colunas) { return QStringList(colunas).join(QStringLiteral(",\n")); }

// Several columns of one type, e.g. Mesmo_Tipo({"a","b"}, "Integer default 0").
QString Mesmo_Tipo(std::initializer_list<const char*> nomes, const QString& tipo)
{
    // Each name gets the same type: Mesmo_Tipo({"a","b"}, "integer") gives "a integer,\nb
    // integer". Colunas takes that as one entry, but its separators make it read as two columns of
    // the table body.
    QStringList l;
    for (const char* n : nomes)
        l << QLatin1String(n) + QLatin1Char(' ') + tipo;
    return l.join(QStringLiteral(",\n"));
}

// Integer and four-decimal column types with default 0, so rows inserted without these columns get
// 0 rather than null.
const QString INT0 = QStringLiteral("Integer default 0");
const QString NUM4 = QStringLiteral("Numeric(18,4) default 0");

// Step 1 creates the menu table with three indexes and the Gerador table, puts Gerador's single
// row in, and then writes the menu.
void Atualiza01(ContextoPasso& c)
{
    c.criaTabela("MENU_MERKAL", Colunas({"codigo Integer", "codigoStr Varchar(20)", "tipoOpcao Varchar(1)",
                                         "captionOpcao Varchar(100)", "nomeOpcao Varchar(100)",
                                         Mesmo_Tipo({"n1", "n2", "n3", "n4", "n5", "n6"}, "integer"),
                                         "liberacao Varchar(100)", "nivel integer"}));
    c.criaIndice("MENU_MERKAL_A", "MENU_MERKAL", "codigo");
    c.criaIndice("MENU_MERKAL_B", "MENU_MERKAL", "codigostr");
    c.criaIndice("MENU_MERKAL_C", "MENU_MERKAL", "nomeOpcao");
    // Gerador has one integer column and no index.
    c.criaTabela("Gerador", "codigo       Integer");
    // The connection may already have put the one row in.
    c.executa("Insert into Gerador ( codigo ) Select 1 from rdb$database where not exists (select 1 from Gerador)");
    // The commit comes before AjustaMenu_no_BD, so the tables and the Gerador row are final before
    // the menu is written. A false result throws EDatabaseError and fails the step.
    c.commit();
    if (!AjustaMenu_no_BD(c.pdv))
        throw EDatabaseError(QStringLiteral("Menu não gravado"));
}

void Atualiza02(ContextoPasso& c)
{
    // Step 2 only writes the menu again, with the same failure rule as step 1.
    if (!AjustaMenu_no_BD(c.pdv))
        throw EDatabaseError(QStringLiteral("Menu não gravado"));
}

void Atualiza03(ContextoPasso& c)
{
    c.criaTabela("MENU_MERKAL_RAPIDO", Colunas({"codigo_pai Integer", "codigo Integer", "captionOpcao Varchar(100)",
                                                "Ordem_ver integer"}));
    c.criaIndice("MENU_MERKAL_RAPIDO_A", "MENU_MERKAL_RAPIDO", "codigo_pai");
}

void Atualiza04(ContextoPasso& c)
{
    // Each of the three menu_grid tables is indexed starting with nro_mrg or a name: the main
    // table on Nome_da_opcao, and the filter and order tables on nro_mrg together with their own
    // name column.
    c.criaTabela("menu_grid_Rapido",
                 Colunas({"nro_mrg INTEGER", "Nome_da_opcao varchar(50)", "script_sql " + BLOB, "script_where " + BLOB,
                          "script_Order " + BLOB, "script_TMP " + BLOB, "campo_ligcao varchar(50)",
                          "file_ligcao varchar(50)"}));
    c.criaIndice("menu_grid_Rapido_A", "menu_grid_Rapido", "Nome_da_opcao");
    c.criaTabela("menu_grid_Rapido_filtros",
                 Colunas({"nro_mrg INTEGER", "Nome_Filtro varchar(50)", "Tipo_Dado varchar(50)",
                          "Var_Filtro varchar(50)", "Operador_Filtro varchar(50)", "tem_sql varchar(1)",
                          "script_sql " + BLOB, "script_tmp " + BLOB, "Operador_Filtro_2 varchar(50)",
                          "Operador_logico varchar(50)"}));
    c.criaIndice("menu_grid_Rapido_filtros_A", "menu_grid_Rapido_filtros", "nro_mrg, Nome_Filtro");
    c.criaTabela("menu_grid_Rapido_Ordem", Colunas({"nro_mrg INTEGER", "Nome_Ordem varchar(50)",
                                                    "script_sql " + BLOB, "script_tmp " + BLOB}));
    c.criaIndice("menu_grid_Rapido_Ordem_A", "menu_grid_Rapido_Ordem", "nro_mrg, Nome_Ordem");
}

void Atualiza05(ContextoPasso& c)
{
    // Order matters here: the trigger below assigns nro_mrg_fil from Gera_Cod_MRG_Filtro, so the
    // column and the generator must exist before its DDL runs.
    c.adicionaColuna("MENU_GRID_RAPIDO_FILTROS", "nro_mrg_fil", "Integer");
    c.criaGerador("Gera_Cod_MRG_Filtro");
    // A BEFORE INSERT trigger that sets NEW.nro_mrg_fil to the generator plus 1. Every insert
    // therefore gets the next number, replacing any value the insert itself gave.
    c.criaTrigger("MENU_GRID_RAPIDO_FILTROS_A",
                  "CREATE TRIGGER MENU_GRID_RAPIDO_FILTROS_A FOR MENU_GRID_RAPIDO_FILTROS\n"
                  "ACTIVE BEFORE INSERT POSITION 0\n"
                  "AS\n"
                  "BEGIN\n"
                  "  NEW.nro_mrg_fil = GEN_ID(Gera_Cod_MRG_Filtro, 1);\n"
                  "END");
}

void Atualiza06(ContextoPasso& c)
{
    // Keyed rows: Campo_Ref names the entry, and the other columns hold its value as text, number,
    // integer, date or blob. Atualiza47 inserts into it directly.
    c.criaTabela("CONFIG_GERAL", Colunas({"Campo_Ref varchar(100)", "Campo_Valor varchar(100)",
                                          "Campo_Float numeric(18,4) default 0", "Campo_integer Integer default 0",
                                          "Campo_Date date", "CAMPO_MEMO " + BLOB, "MEMO_CONTRATO " + BLOB}));
    // The Campo_Ref index is not unique, so one key per row is kept only by the guarded inserts.
    c.criaIndice("CONFIG_GERAL_A", "CONFIG_GERAL", "CAMPO_REF");
}

void Atualiza07(ContextoPasso& c) { c.adicionaColuna("MENU_GRID_RAPIDO_FILTROS", "script_doFiltro", BLOB); }

void Atualiza08(ContextoPasso& c)
{
    // Two integer ("I") settings, each committed by configura.
    c.configura("PDR_PNL_ACESSO_ALT", "I", 350);
    c.configura("PDR_PNL_ACESSO_LAR", "I", 180);
}

void Atualiza09(ContextoPasso& c)
{
    // Five single-character columns of one type are built with Mesmo_Tipo.
    c.criaTabela("PessoaCredito", Colunas({"cre_cod " + INT0, "cre_nom Varchar(40)",
                                           Mesmo_Tipo({"cre_vd_lib", "cre_vd_aviso", "cre_vd_blo", "cre_vd_snh",
                                                       "cre_aviso_saldo"},
                                                      "Varchar(1)")}));
    c.criaIndice("PessoaCredito_A", "PessoaCredito", "cre_cod");
    c.criaIndice("PessoaCredito_B", "PessoaCredito", "cre_nom");
    // The generator is created after the table and its indexes.
    c.criaGerador("PessoaCredito_Gerador");
}

void Atualiza10(ContextoPasso& c)
{
    // The 'T' and 'F' defaults give new rows an active pes_atv and inactive role flags unless the
    // insert sets them.
    c.criaTabela("Pessoa",
                 Colunas({"pes_cod " + INT0, "pes_nom Varchar(200)", "pes_fan Varchar(200)",
                          "pes_atv Varchar(1) default 'T'", "pes_tipo Varchar(1)", "pes_cpf Varchar(14)",
                          "pes_cnpj Varchar(18)", "pes_ie Varchar(20)", "pes_end Varchar(200)",
                          "pes_end_nro Varchar(200)", "pes_bai Varchar(100)", "pes_cid_ibge " + INT0,
                          "pes_cid Varchar(100)", "pes_uf Varchar(2)", "pes_cep Varchar(10)",
                          "pes_pais_ibge " + INT0, "pes_pais_nom Varchar(100)", "PES_CRE_COD " + INT0,
                          "PES_LIM_CRE " + NUM4,
                          Mesmo_Tipo({"pes_cli_atv", "pes_for_atv", "pes_fun_atv", "pes_ven_atv", "pes_tra_atv",
                                      "pes_tec_atv", "pes_conta_atv"},
                                     "Varchar(1) default 'F'"),
                          "pes_fon1 Varchar(30)", "pes_cel1 Varchar(30)", "pes_email1 Varchar(200)",
                          "pes_email2 Varchar(200)", "PES_SNH_ESPECIAL Varchar(30)", "PES_CRT_FIDEL Varchar(30)",
                          "PES_DIA_TOL " + INT0, "PES_DIA_VENC " + INT0, "PES_DESC_VDA " + NUM4,
                          "PES_Saldo_total " + NUM4, "PES_Saldo_atraso " + NUM4}));
    c.criaIndice("Pessoa_A", "Pessoa", "pes_cod");
    c.criaIndice("Pessoa_B", "Pessoa", "pes_nom");
    c.criaIndice("Pessoa_C", "Pessoa", "pes_fan");
    c.criaGerador("Pessoa_Gerador");
}

void Atualiza11(ContextoPasso& c)
{
    // pro_atv and pro_em_prom default to 'T', and the eight price columns are four-decimal
    // numerics defaulting to 0.
    c.criaTabela("Produto",
                 Colunas({"pro_cod " + INT0, "pro_cod_bar Varchar(30)", "pro_ref Varchar(50)", "pro_nom Varchar(200)",
                          "pro_ape Varchar(30)", "pro_atv Varchar(1) default 'T'", "pro_uni Varchar(10)",
                          "pro_uni_bal Varchar(1)", "pro_e_bal Varchar(1)", "pro_icms_Prog Varchar(3)",
                          "pro_icms_aliq " + NUM4, "pro_icms_cst Varchar(5)", "pro_icms_mva " + NUM4,
                          "pro_trib_pc " + INT0, "pro_cfop_est Varchar(5)", "pro_cfop_fora Varchar(5)",
                          Mesmo_Tipo({"pro_vlr_1", "pro_vlr_2", "pro_vlr_3", "pro_vlr_prom", "pro_vlr_min",
                                      "pro_vlr_com", "pro_vlr_cus", "pro_vlr_c_enc"},
                                     NUM4),
                          "pro_em_prom Varchar(1) default 'T'", "pro_ncm Varchar(20)", "pro_loc Varchar(20)",
                          "pro_foto Varchar(100)"}));
    // Four indexes: code, name, bar code and reference.
    c.criaIndice("Produto_A", "Produto", "pro_cod");
    c.criaIndice("Produto_B", "Produto", "pro_nom");
    c.criaIndice("Produto_C", "Produto", "pro_cod_bar");
    c.criaIndice("Produto_D", "Produto", "pro_Ref");
    c.criaGerador("Produto_Gerador");
}

void Atualiza12(ContextoPasso& c) { c.adicionaColuna("Pessoa", "pes_obs", BLOB); }

void Atualiza13(ContextoPasso& c)
{
    c.criaTabela("FormaPagamento",
                 Colunas({"for_cod " + INT0, "for_nom Varchar(40)", "for_parcela Varchar(1)",
                          "for_tip_Conta Varchar(1)", "for_cf_vinc Varchar(1)", "for_faz_copia_Cf Varchar(1)",
                          "for_Decl_div_Cf " + BLOB, "for_Decl_div_vinc " + BLOB}));
    c.criaIndice("FormaPagamento_A", "FormaPagamento", "for_cod");
    c.criaIndice("FormaPagamento_B", "FormaPagamento", "for_nom");
    c.criaGerador("FormaPagamento_Gerador");
}

void Atualiza14(ContextoPasso& c) { c.adicionaColuna("produto", "pro_imp_nota", NUM4); }

void Atualiza15(ContextoPasso& c)
{
    // Step 15 creates the equipment, cupom, pagamento, parcela and Item tables. Each of the last
    // four is indexed on its _id_1, _id_2 pair, and the generators ecf_id_1 and ecf_id_2 are made
    // last.
    c.criaTabela("ecf_equipamento", Colunas({Mesmo_Tipo({"equ_id_equip", "equ_nro_loj", "equ_nro_ecf"}, INT0),
                                             Mesmo_Tipo({"equ_fab", "equ_modelo", "equ_versao"}, "Varchar(20)")}));
    c.criaTabela("ecf_cupom",
                 Colunas({Mesmo_Tipo({"cup_id_1", "cup_id_2", "cup_equ_id_equip", "cup_ccf_cvc", "cup_coo",
                                      "cup_pes_cli", "cup_pes_ven"},
                                     INT0),
                          "cup_data_emi date", "cup_hora_emi varChar(8)",
                          Mesmo_Tipo({"cup_vlr_Sub", "cup_vlr_Acr", "cup_vlr_Des", "cup_vlr_Tot", "cup_vlr_Pag",
                                      "cup_vlr_Tro"},
                                     NUM4),
                          "cup_meio_pag Varchar(30)", "cup_ativo Varchar(1) default 'T'", "cup_sinc " + INT0}));
    // ecf_cupom is indexed by date, by id pair and by cup_coo; Atualiza59 later adds cup_sinc.
    c.criaIndice("ecf_cupom_A", "ecf_cupom", "cup_data_emi");
    c.criaIndice("ecf_cupom_B", "ecf_cupom", "cup_id_1, cup_id_2");
    c.criaIndice("ecf_cupom_C", "ecf_cupom", "cup_coo");
    c.criaTabela("ecf_pagamento", Colunas({Mesmo_Tipo({"pag_id_1", "pag_id_2", "pag_coo", "pag_cod_for"}, INT0),
                                           "pag_nom_for Varchar(20)", "pag_vlr " + NUM4,
                                           "pag_parcela Varchar(1) default 'F'"}));
    c.criaIndice("ecf_pagamento_A", "ecf_pagamento", "pag_id_1, pag_id_2");
    c.criaTabela("ecf_parcela", Colunas({Mesmo_Tipo({"par_id_1", "par_id_2", "par_coo", "par_cod_for"}, INT0),
                                         "par_nom_cli Varchar(60)", "par_cfp_cli Varchar(20)",
                                         "par_end1_cli Varchar(50)", "par_end2_cli Varchar(50)", "par_nro " + INT0,
                                         "par_vlr " + NUM4, "par_data_ven date"}));
    c.criaIndice("ecf_parcela_A", "ecf_parcela", "par_id_1, par_id_2");
    // ecf_Item has four indexes: id pair, coo, date and product code.
    c.criaTabela("ecf_Item",
                 Colunas({Mesmo_Tipo({"ite_id_1", "ite_id_2", "ite_coo", "ite_nro_item", "ite_pro_cod"}, INT0),
                          "ite_data_emi date",
                          Mesmo_Tipo({"ite_qtd", "ite_vlr_uni", "ite_des_acr", "ite_vlr_Tot", "ite_icm_aliq"}, NUM4),
                          "ite_icm_prog Varchar(3)", "ite_uni_med Varchar(6)", "ite_ativo Varchar(1) default 'T'"}));
    c.criaIndice("ecf_Item_A", "ecf_Item", "ite_id_1, ite_id_2");
    c.criaIndice("ecf_Item_B", "ecf_Item", "ite_coo");
    c.criaIndice("ecf_Item_C", "ecf_Item", "ite_data_emi");
    c.criaIndice("ecf_Item_D", "ecf_Item", "ite_pro_cod");
    c.criaGerador("ecf_id_1");
    c.criaGerador("ecf_id_2");
}

void Atualiza16(ContextoPasso& c)
{
    // Each column is checked on its own, so a run that stops partway adds only the columns still
    // absent when the step runs again.
    c.adicionaColuna("FormaPagamento", "for_nom_ecf", "varchar(40)");
    c.adicionaColuna("FormaPagamento", "for_link_merkal", "varchar(40)");
    c.adicionaColuna("FormaPagamento", "for_tec_dir", INT0);
    c.adicionaColuna("FormaPagamento", "for_prazo_venc", INT0);
    c.adicionaColuna("FormaPagamento", "for_tem_TEF", "varchar(1)");
}

// The column is declared with default 1.
void Atualiza17(ContextoPasso& c) { c.adicionaColuna("FormaPagamento", "for_cod_pdv", "integer default 1"); }

void Atualiza18(ContextoPasso& c) { c.adicionaColuna("PESSOACREDITO", "cre_aviso_obs_cad", "varchar(1)"); }

void Atualiza19(ContextoPasso& c)
{
    // The numeric(18,4) totals here have no default, unlike the NUM4 columns elsewhere.
    c.criaTabela("ecf_rdz",
                 Colunas({Mesmo_Tipo({"rdz_id", "rdz_sinc", "rdz_equ_id_equip"}, INT0), "rdz_data_mov date",
                          "rdz_data_emi date", "rdz_hora_emi varchar(8)",
                          Mesmo_Tipo({"rdz_coo_in", "rdz_coo_fim", "rdz_crz", "rdz_cro", "rdz_ccf", "rdz_cfc"}, INT0),
                          Mesmo_Tipo({"rdz_tot_ger", "rdz_ven_bru", "rdz_canc_icms", "rdz_desc_icms", "rdz_tot_issqn",
                                      "rdz_canc_issqn", "rdz_desc_issqn", "rdz_acre_icms", "rdz_acre_issqn"},
                                     "numeric(18,4)")}));
    // Indexed by rdz_id, and by equipment together with movement date.
    c.criaIndice("ecf_rdz_A", "ecf_rdz", "rdz_id");
    c.criaIndice("ecf_rdz_B", "ecf_rdz", "rdz_equ_id_equip, rdz_data_mov");
    c.criaGerador("ecf_rdz_Gerador");
    c.criaTabela("ecf_rdz_totalizador", Colunas({"tot_rdz_id " + INT0, "tot_rotulo varchar(10)",
                                                 "tot_nome varchar(30)", "tot_indice varchar(6)",
                                                 "tot_valor_1 numeric(18,4)", "tot_valor_2 numeric(18,4)"}));
    c.criaIndice("ecf_rdz_totalizador_A", "ecf_rdz_totalizador", "tot_rdz_id, tot_rotulo, tot_nome");
}

void Atualiza20(ContextoPasso& c)
{
    c.adicionaColuna("ecf_rdz", "rdz_ven_liq", "numeric(18,4)");
    c.adicionaColuna("ecf_rdz", "Rdz_memo", BLOB);
}

void Atualiza21(ContextoPasso& c)
{
    // The cash tables: cx_movimento, plus cx_pagamento and cx_historico, which are indexed on
    // their own cx_id column.
    c.criaTabela("cx_movimento", Colunas({"cx_id " + INT0, "cx_operador Varchar(30)", "cx_ativo Varchar(1)",
                                          "cx_data_abe date", "cx_hora_abe varChar(8)", "cx_data_fec date",
                                          "cx_hora_fec varChar(8)",
                                          Mesmo_Tipo({"cx_vlr_abe", "cx_vlr_ent", "cx_vlr_sai", "cx_vlr_fec"}, NUM4)}));
    c.criaIndice("cx_movimento_A", "cx_movimento", "cx_id");
    c.criaIndice("cx_movimento_B", "cx_movimento", "cx_data_abe");
    c.criaTabela("cx_pagamento", Colunas({Mesmo_Tipo({"pag_cx_id", "pag_for_cod"}, INT0),
                                          Mesmo_Tipo({"pag_vlr_ent", "pag_vlr_sai"}, NUM4)}));
    c.criaIndice("cx_pagamento_A", "cx_pagamento", "pag_cx_id");
    c.criaTabela("cx_historico", Colunas({"his_cx_id " + INT0, "his_desc Varchar(100)", "his_data date",
                                          "his_hora varChar(8)", Mesmo_Tipo({"his_vlr_ent", "his_vlr_sai"}, NUM4)}));
    c.criaIndice("cx_historico_A", "cx_historico", "his_cx_id");
    // A single generator for this group of tables.
    c.criaGerador("cx_id_gerador");
}

// Steps 22 to 25 each add one column, which adicionaColuna skips when it is already present.
void Atualiza22(ContextoPasso& c) { c.adicionaColuna("ecf_cupom", "cup_cx_id", INT0); }
void Atualiza23(ContextoPasso& c) { c.adicionaColuna("cx_movimento", "cx_vlr_parc", "numeric(18,4) default 0"); }
void Atualiza24(ContextoPasso& c) { c.adicionaColuna("cx_movimento", "cx_vlr_tro", "numeric(18,4) default 0"); }
void Atualiza25(ContextoPasso& c) { c.adicionaColuna("ecf_cupom", "cup_pes_crt_fidel", "Varchar(30)"); }

void Atualiza26(ContextoPasso& c)
{
    // Created without an index.
    c.criaTabela("nfce_numeros_doc", Colunas({"nfce_serie integer", "nfce_tipo Varchar(10)", "nfce_numero integer"}));
}

void Atualiza27(ContextoPasso& c) { c.adicionaColuna("ecf_cupom", "cup_mod_ecf", "Varchar(15)"); }

void Atualiza28(ContextoPasso& c)
{
    // Seven columns over two tables, each checked separately; only Produto's new flag has a
    // default.
    c.adicionaColuna("ECF_ITEM", "ite_cfop_nfce", "varchar(5)");
    c.adicionaColuna("ECF_ITEM", "ite_cst_Pc", "varchar(3)");
    c.adicionaColuna("ECF_ITEM", "ite_cst_Icms", "varchar(5)");
    c.adicionaColuna("ECF_ITEM", "ite_aliq_Pis", "numeric(15,2)");
    c.adicionaColuna("ECF_ITEM", "ite_aliq_cofins", "numeric(15,2)");
    c.adicionaColuna("ECF_ITEM", "ite_e_servico", "varchar(1)");
    c.adicionaColuna("Produto", "pro_e_servico", "varchar(1) default 'F'");
}

void Atualiza29(ContextoPasso& c)
{
    c.adicionaColuna("produto", "pro_imp_nota_Fed", NUM4);
    c.adicionaColuna("produto", "pro_imp_nota_Est", NUM4);
}

void Atualiza30(ContextoPasso& c)
{
    // The same column name at_reg, defaulting to 0, is added to both produto and pessoa.
    c.adicionaColuna("produto", "at_reg", "integer default 0");
    c.adicionaColuna("pessoa", "at_reg", "integer default 0");
}

// A boolean ("B") setting, committed at once.
void Atualiza31(ContextoPasso& c) { c.configura("edtSincServidor", "B", true); }
// An integer ("I") setting.
void Atualiza32(ContextoPasso& c) { c.configura("nfce_edtLinhaEjectnfce", "I", 1); }

void Atualiza34(ContextoPasso& c)
{
    c.configura("ecfColetaRDZ1", "B", true);
    c.configura("ecfColetaRDZ2", "B", true);
}

void Atualiza35(ContextoPasso& c)
{
    // Stays 0 when no equipment row has model BETA.
    qint64 serie = 0;
    if (c.pdv.SelectFile("1", "ECF_EQUIPAMENTO", "equ_modelo=" + Aspas("BETA")))
        serie = c.pdv.qrySelect1.campo("equ_nro_ecf").asInteger();
    // The query is closed whether or not a row was found, so qrySelect1 is free for later use.
    c.pdv.qrySelect1.fecha();
    // A found number above 0 is used as it is; otherwise the setting gets 5. For example, no row
    // gives 0 and so 5, while a row with equ_nro_ecf 3 gives 3.
    c.configura("ecf_edtSerieCNF", "I", serie > 0 ? serie : 5);
}

void Atualiza36(ContextoPasso& c) { c.adicionaColuna("produto", "pro_cest", "varchar(10)"); }

void Atualiza37(ContextoPasso& c)
{
    c.configura("ecfPrintVinculado1", "B", true);
    c.configura("ecfPrintVinculado2", "B", true);
}

// ite_nro_tab is integer with default 0.
void Atualiza38(ContextoPasso& c) { c.adicionaColuna("ecf_item", "ite_nro_tab", "integer default 0"); }

void Atualiza39(ContextoPasso& c)
{
    c.adicionaColuna("ecf_cupom", "cup_nro_pdv", "integer default 0");
    c.adicionaColuna("ecf_cupom", "cup_bx_est", "varchar(1) default 'T'");
    // Only coupons whose cup_sinc is 0 get cup_bx_est 'T'. The commit makes this data change
    // final; the column itself was already committed by ddl.
    c.executa("Update ecf_cupom set cup_bx_est='T' where cup_sinc=0");
    c.commit();
}

void Atualiza40(ContextoPasso& c)
{
    // tmp_preVenda_item gets more columns in steps 43, 46 and 50.
    c.criaTabela("tmp_preVenda_item",
                 Colunas({Mesmo_Tipo({"pre_id", "pre_nro_item", "pre_pro_cod"}, INT0),
                          Mesmo_Tipo({"pre_qtd", "pre_vlr_uni", "pre_vlr_Tot", "pre_icm_aliq"}, NUM4),
                          "pre_icm_prog Varchar(3)", "pre_uni_med Varchar(6)"}));
}

void Atualiza41(ContextoPasso& c)
{
    // A plain table with no index.
    c.criaTabela("tmp_AtualizaPreco",
                 Colunas({Mesmo_Tipo({"nro_log", "nro_tab", "pro_cod"}, INT0), "vlr_uni " + NUM4}));
}

void Atualiza42(ContextoPasso& c)
{
    // Four columns and no index.
    c.criaTabela("PATHIB", Colunas({"ALIAS_IB varchar(15)", "SERVIDOR_IB varchar(20)", "PATH_IB varchar(250)",
                                    "cod_emp integer"}));
}

void Atualiza43(ContextoPasso& c)
{
    // The same ICMS ST rate column, numeric(15,2) default 0, goes into both the item table and the
    // pre-sale table.
    c.adicionaColuna("ecf_item", "ite_icm_aliq_st", "numeric(15,2) default 0");
    c.adicionaColuna("tmp_preVenda_item", "pre_icm_aliq_st", "numeric(15,2) default 0");
}

void Atualiza44(ContextoPasso& c) { c.configura("chkPrecoAut", "B", true); }

void Atualiza46(ContextoPasso& c)
{
    c.adicionaColuna("tmp_preVenda_item", "pre_data", "date");
    c.adicionaColuna("tmp_preVenda_item", "pre_Time", "varchar(5)");
    // The date is formatted month first, as "MM/DD/AAAA", and quoted with Aspas. Every row of the
    // table, not only those without a date, gets today and '00:00'.
    c.executa("Update tmp_preVenda_item set pre_data=" + Aspas(Formata_Data("MM/DD/AAAA", relogio().hoje())) +
              ", pre_time='00:00'");
    // Needed because executa leaves the update pending.
    c.commit();
}

void Atualiza47(ContextoPasso& c)
{
    // One row per key: a retried step must not add a second one.
    c.executa("Insert into CONFIG_GERAL ( CAMPO_REF, CAMPO_VALOR ) Select 'PODE_ATUALIZAR_WEB_AUTO', 'SIM' "
              "from rdb$database where not exists "
              "(select 1 from CONFIG_GERAL where CAMPO_REF='PODE_ATUALIZAR_WEB_AUTO')");
    c.commit();
}

void Atualiza49(ContextoPasso&)
{
    // Each message from Pecas_De_Atualizacao_Ausentes is shown in its own dialog, one after
    // another. With an empty list the step shows nothing and touches no table.
    for (const QString& mensagem : Pecas_De_Atualizacao_Ausentes())
        Dialogos().Mensagem(mensagem);
}

void Atualiza50(ContextoPasso& c) { c.adicionaColuna("tmp_preVenda_item", "pre_prom_gru", "integer"); }
void Atualiza51(ContextoPasso& c) { c.adicionaColuna("produto", "pro_validade", "integer"); }

void Atualiza52(ContextoPasso& c)
{
    c.adicionaColuna("ECF_CUPOM", "numerama_id", "integer");
    c.adicionaColuna("ECF_CUPOM", "numerama_nVenda", "integer");
}

void Atualiza53(ContextoPasso& c) { c.adicionaColuna("ECF_ITEM", "id_prom_Scan", "integer"); }

void Atualiza54(ContextoPasso& c)
{
    // The same check and insert run once for till number "1" and once for "2".
    for (const char* pdv : {"1", "2"}) {
        // existe is read before fecha closes qrySelect1, which happens whether or not a row was
        // found. This frees the query for the next pass and for INSERTFILE.
        const bool existe = c.pdv.SelectFile("1", "formaPagamento", QStringLiteral("for_cod=17 and for_cod_pdv=") + pdv);
        c.pdv.qrySelect1.fecha();
        if (!existe)
            c.pdv.INSERTFILE("formaPagamento",
                             {"for_cod", "17", "for_nom", "PIX", "for_parcela", "N", "for_tip_conta", "",
                              "for_prazo_venc", "0", "for_cf_vinc", "N", "for_faz_copia_cf", "N", "for_link_merkal",
                              "Dinheiro", "for_nom_ecf", "Outros", "for_tec_dir", "0", "for_tem_TEF", "N",
                              "for_cod_pdv", pdv});
    }
    // A single commit covers the inserts of both passes.
    c.commit();
}

void Atualiza56(ContextoPasso& c)
{
    c.adicionaColuna("formaPagamento", "for_atv", "varChar(1) default 'T'");
    // Every existing row is set to 'T' after the column is added, then committed.
    c.executa("Update formaPagamento set for_atv='T'");
    c.commit();
}

// Step 57 does nothing; its entry in Passos_PDV has registra false.
void Atualiza57(ContextoPasso&) {}

// The closing journal: a sale between its confirmed payment and its recording.
void Atualiza58(ContextoPasso& c)
{
    // The primary key (dia_id, dia_parte) lets one dia_id own several rows told apart by
    // dia_parte, each with up to 8000 characters of dia_texto.
    c.criaTabela("PDV_DIARIO_VENDA",
                 Colunas({"dia_id Integer not null", "dia_parte Integer not null", "dia_estado Char(1)",
                          "dia_modo Char(1)", "dia_coo Integer default 0", "dia_id_1 Integer default 0",
                          "dia_id_2 Integer default 0", "dia_data Date", "dia_texto Varchar(8000)",
                          "constraint PK_PDV_DIARIO_VENDA primary key (dia_id, dia_parte)"}));
    // A generator of its own for this table.
    c.criaGerador("GEN_PDV_DIARIO_VENDA");
}

// The synchronisation looks for the few coupons not yet in the store after
// every sale: by index, not by reading every coupon the till ever sold.
void Atualiza59(ContextoPasso& c) { c.criaIndice("ecf_cupom_D", "ecf_cupom", "cup_sinc"); }

}  // namespace

const std::vector<PassoPDV>& Passos_PDV()
{
    // A function-local static, built once on the first call and shared afterwards. The numbers
    // skip 33, 45, 48 and 55, so from step 34 onward a step's numero and its position in the list
    // differ. Only step 57 sets registra to false; every other entry takes the default, true.
    static const std::vector<PassoPDV> passos{
        {1, Atualiza01},   {2, Atualiza02},   {3, Atualiza03},   {4, Atualiza04},   {5, Atualiza05},
        {6, Atualiza06},   {7, Atualiza07},   {8, Atualiza08},   {9, Atualiza09},   {10, Atualiza10},
        {11, Atualiza11},  {12, Atualiza12},  {13, Atualiza13},  {14, Atualiza14},  {15, Atualiza15},
        {16, Atualiza16},  {17, Atualiza17},  {18, Atualiza18},  {19, Atualiza19},  {20, Atualiza20},
        {21, Atualiza21},  {22, Atualiza22},  {23, Atualiza23},  {24, Atualiza24},  {25, Atualiza25},
        {26, Atualiza26},  {27, Atualiza27},  {28, Atualiza28},  {29, Atualiza29},  {30, Atualiza30},
        {31, Atualiza31},  {32, Atualiza32},  {34, Atualiza34},  {35, Atualiza35},  {36, Atualiza36},
        {37, Atualiza37},  {38, Atualiza38},  {39, Atualiza39},  {40, Atualiza40},  {41, Atualiza41},
        {42, Atualiza42},  {43, Atualiza43},  {44, Atualiza44},  {46, Atualiza46},  {47, Atualiza47},
        {49, Atualiza49},  {50, Atualiza50},  {51, Atualiza51},  {52, Atualiza52},  {53, Atualiza53},
        {54, Atualiza54},  {56, Atualiza56},  {57, Atualiza57, false}, {58, Atualiza58},  {59, Atualiza59},
    };
    // Callers get a reference to the shared list, not a copy.
    return passos;
}
