/*
 * Writes the checkout's shipped quick grids into MENU_GRID_RAPIDO and its order and filter tables.
 * Format_Columm and Format_Columm_Numeric build the column list one CRLF-ended line at a time.
 * CadastraOpcao_grid inserts or rewrites the option row and returns its number, and the order and
 * filter helpers add child rows under that number. Rewriting an existing option deletes its orders
 * and filters, so the child calls must come after it. Ajusta_Padrao_dos_GRIDS seeds all six
 * options and ends with the data module's commit.
 */
#include "data/grids_rapidos.h"

#include "data/dtm_pdv.h"
#include "data/sql_texto.h"

namespace {

// Each column line ends in CRLF, so the stored list keeps one column per line.
const QString CRLF = QStringLiteral("\r\n");

QString Separador(const QString& separador)
{
    // Only "s" or "S" adds the comma. Any other text, such as the "n" given for a list's last
    // column, adds nothing, so the list ends without a dangling comma before the from line.
    return separador.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0 ? QStringLiteral(",") : QString();
}

QString Titulo_Entre_Aspas(const QString& titulo)
{
    // An empty title yields no quotes at all, so the column keeps its own name.
    return titulo.isEmpty() ? QString() : QLatin1Char('"') + titulo + QLatin1Char('"');
}

QString Condicao_Opcao(qint64 nroMrg) { return QStringLiteral("nro_mrg=") + Inteiro_Sql(nroMrg); }

// True when the option already has a row of that name in the table.
bool Existe_Nome(TdtmPDV& pdv, const QString& tabela, qint64 nroMrg, const QString& campoNome, const QString& nome)
{
    // Only existence matters: the query is closed straight after, and no field of the found row is
    // read.
    const bool existe =
        pdv.SelectFile(QStringLiteral("MRG"), tabela, Condicao_Opcao(nroMrg) + QStringLiteral(" and ") + campoNome +
                                                          QLatin1Char('=') + Aspas(nome));
    pdv.qrySelectMrg.fecha();
    return existe;
}

// ---- The grids the checkout ships with --------------------------------------------

const QString SEM_DEFAULT = QStringLiteral("Sem_Default^^Sem_CaseSensitive^^^");
// The like operator shared by all the text search filters below: names, fantasia, city, operator
// and apelido.
const QString OPERADOR_LIKE = QStringLiteral("08 Like %<parametro>%");

// Both customer grids: the local copy and the store's receivables table differ only in their column names.
struct ColunasCliente {
    // Column names of one customer table, pasted into the order and filter texts as given.
    QString codigo, tipo, cnpj, cpf, nome, fantasia, cidade;
};

void Cadastra_Ordens_E_Filtros_Cliente(TdtmPDV& pdv, qint64 nro, const ColunasCliente& c)
{
    // Four orders, and only "Nome^T" is flagged, so the name order is the default. CNPJ and CPF
    // share the legend "CNPJ / CPF" but have distinct names, so Existe_Nome lets both in.
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Código"), QStringLiteral("Código^F"),
                             QStringLiteral("Order by ") + c.codigo);
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Nome"), QStringLiteral("Nome^T"),
                             QStringLiteral("Order by ") + c.nome);
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("CNPJ"), QStringLiteral("CNPJ / CPF^F"),
                             QStringLiteral("Order by ") + c.cnpj);
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("CPF"), QStringLiteral("CNPJ / CPF^F"),
                             QStringLiteral("Order by ") + c.cpf);

    // The person-type filter carries its choices as CRLF-separated text in script_sql and "O" in
    // tem_sql. The other customer filters carry no script and "F".
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Físico / jurídico"),
                               QStringLiteral("Sem_Default^^Sem_CaseSensitive^T^^"),
                               QStringLiteral("Físico=F\r\nJurídico=J"), QStringLiteral("O"), QString(),
                               QStringLiteral("00 = Nenhum"), QStringLiteral("01 = Igual"), c.tipo,
                               QStringLiteral("A = String"));
    // The code filter is the only customer filter that fills both operators and the logical link,
    // and it reads the column as Integer.
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Código"), SEM_DEFAULT, QString(), QStringLiteral("F"),
                               QStringLiteral("03 <="), QStringLiteral("01 = and"), QStringLiteral("02 >= Igual"),
                               c.codigo, QStringLiteral("I = Integer"));
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Nome do cliente"), SEM_DEFAULT, QString(),
                               QStringLiteral("F"), QString(), QStringLiteral("00"), OPERADOR_LIKE, c.nome,
                               QStringLiteral("A = String"));
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Fantasia do cliente"), SEM_DEFAULT, QString(),
                               QStringLiteral("F"), QString(), QStringLiteral("00"), OPERADOR_LIKE, c.fantasia,
                               QStringLiteral("A = String"));
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Cidade do cliente"), SEM_DEFAULT, QString(),
                               QStringLiteral("F"), QString(), QStringLiteral("00"), OPERADOR_LIKE, c.cidade,
                               QStringLiteral("A = String"));
}

void Cadastra_Grid_Cliente_Local(TdtmPDV& pdv)
{
    const QString s = QStringLiteral("s");
    QString colunas;
    // With separator "s" this appends `pes_cod "Código" ,` followed by CRLF.
    colunas += Format_Columm(QStringLiteral("pes_cod"), QStringLiteral("Código"), s);
    colunas += Format_Columm(QStringLiteral("pes_tipo"), QStringLiteral("Pessoa"), s);
    // A computed column: the CNPJ for type 'J', the CPF otherwise, under one title.
    colunas += Format_Columm(QStringLiteral("case pes_tipo when 'J' then pes_cnpj else Pes_cpf end"),
                             QStringLiteral("CNPJ / CPF"), s);
    colunas += Format_Columm(QStringLiteral("pes_ie"), QStringLiteral("IE"), s);
    colunas += Format_Columm(QStringLiteral("pes_nom"), QStringLiteral("Nome"), s);
    colunas += Format_Columm(QStringLiteral("PES_Saldo_total"), QStringLiteral("Saldo total"), s);
    colunas += Format_Columm(QStringLiteral("PES_Saldo_atraso"), QStringLiteral("Contas em atraso"), s);
    colunas += Format_Columm(QStringLiteral("pes_fan"), QStringLiteral("Fantasia"), s);
    colunas += Format_Columm(QStringLiteral("pes_end"), QStringLiteral("Endereço"), s);
    colunas += Format_Columm(QStringLiteral("pes_bai"), QStringLiteral("Bairro"), s);
    colunas += Format_Columm(QStringLiteral("pes_cep"), QStringLiteral("CEP"), s);
    colunas += Format_Columm(QStringLiteral("pes_cid"), QStringLiteral("Cidade"), s);
    colunas += Format_Columm(QStringLiteral("pes_uf"), QStringLiteral("Estado"), s);
    colunas += Format_Columm(QStringLiteral("pes_cel1"), QStringLiteral("Celular"), s);
    colunas += Format_Columm(QStringLiteral("pes_fon1"), QStringLiteral("Telefone"), s);
    colunas += Format_Columm(QStringLiteral("pes_dia_tol"), QStringLiteral("Dias de tolerância"), s);
    colunas += Format_Columm(QStringLiteral("pes_dia_venc"), QStringLiteral("Dia para vencimento"), s);
    colunas += Format_Columm(QStringLiteral("pes_obs"), QStringLiteral("Observação"), QStringLiteral("n"));

    const qint64 nro = CadastraOpcao_grid(pdv, QStringLiteral("Cad_pessoa_cliente"), QStringLiteral("Pessoa"),
                                          QString(), QStringLiteral("Order by pes_cod"),
                                          QStringLiteral("pes_cli_atv='T' and pes_atv='T'"), colunas,
                                          QStringLiteral("pes_cod"));
    // The brace list follows the struct's field order: codigo, tipo, cnpj, cpf, nome, fantasia,
    // cidade.
    Cadastra_Ordens_E_Filtros_Cliente(
        pdv, nro, {"pes_cod", "pes_tipo", "pes_cnpj", "pes_cpf", "pes_nom", "pes_fan", "pes_cid"});
}

// The open balance of a store customer, and the part of it past due once the
// customer's tolerance days (or the receivables' default) are over.
const QString COLUNA_SALDO_TOTAL = QStringLiteral(
    "cast( (Select Sum(r.Vlr_Saldo) from ContasAReceber r Where r.Cod_cli=c.codigo) as numeric(18,2) ) "
    "\"Saldo total\" ,");
// A bill counts as late when its due date is on or before today minus the tolerance. With Renda_C
// 5 on the 20th, that means bills due on the 15th or earlier. When Renda_C is not above 0, the
// EDTDIASTOLER setting is used instead, and 0 days when that setting is missing.
const QString COLUNA_SALDO_ATRASO = QStringLiteral(
    "cast( (Select Sum(r.Vlr_Saldo) from ContasAReceber r Where r.Cod_cli=c.codigo"
    " and r.data_ven <= current_date - (case when c.Renda_C > 0 then cast(c.Renda_C as integer)"
    " else coalesce((Select cast(g.campo_valor as integer) from config_geral_rec g"
    " Where g.campo_ref='EDTDIASTOLER'), 0) end)) as numeric(18,2) ) \"Contas em atraso\" ,");

void Cadastra_Grid_Cliente_Merkal(TdtmPDV& pdv)
{
    const QString s = QStringLiteral("s");
    QString colunas;
    colunas += Format_Columm(QStringLiteral("c.codigo"), QStringLiteral("Código"), s);
    colunas += Format_Columm(QStringLiteral("c.tipoCli"), QStringLiteral("Pessoa"), s);
    colunas += Format_Columm(QStringLiteral("case c.tipoCli when 'J' then c.cnpj else c.cpf end"),
                             QStringLiteral("CNPJ / CPF"), s);
    colunas += Format_Columm(QStringLiteral("c.ie"), QStringLiteral("IE"), s);
    colunas += Format_Columm(QStringLiteral("c.nome"), QStringLiteral("Nome"), s);
    // Both balance texts already end with " ,", so only the CRLF is added, matching the lines
    // Format_Columm makes.
    colunas += COLUNA_SALDO_TOTAL + CRLF;
    colunas += COLUNA_SALDO_ATRASO + CRLF;
    colunas += Format_Columm(QStringLiteral("c.fantasia"), QStringLiteral("Fantasia"), s);
    colunas += Format_Columm(QStringLiteral("c.endereco"), QStringLiteral("Endereço"), s);
    colunas += Format_Columm(QStringLiteral("c.bairro"), QStringLiteral("Bairro"), s);
    colunas += Format_Columm(QStringLiteral("c.cep"), QStringLiteral("CEP"), s);
    colunas += Format_Columm(QStringLiteral("c.cidade"), QStringLiteral("Cidade"), s);
    colunas += Format_Columm(QStringLiteral("c.uf"), QStringLiteral("Estado"), s);
    colunas += Format_Columm(QStringLiteral("c.celular"), QStringLiteral("Celular"), s);
    colunas += Format_Columm(QStringLiteral("c.fone1"), QStringLiteral("Telefone"), s);
    colunas += Format_Columm(QStringLiteral("c.obs_cli"), QStringLiteral("Observação"), QStringLiteral("n"));

    // The same grid shape as the local customer grid, over the store's clientes table with alias
    // c, keeping rows whose ativo is 'A'.
    const qint64 nro = CadastraOpcao_grid(pdv, QStringLiteral("Cad_pessoa_cliente_merkal"),
                                          QStringLiteral("clientes c"), QString(), QStringLiteral("Order by c.codigo"),
                                          QStringLiteral("c.ativo='A'"), colunas, QStringLiteral("Codigo"));
    Cadastra_Ordens_E_Filtros_Cliente(
        pdv, nro, {"c.codigo", "c.tipoCli", "c.cnpj", "c.cpf", "c.nome", "c.fantasia", "c.cidade"});
}

void Cadastra_Grid_Caixa(TdtmPDV& pdv)
{
    const QString s = QStringLiteral("s");
    QString colunas;
    colunas += Format_Columm(QStringLiteral("cx_id"), QStringLiteral("Código"), s);
    // Shows 'Aberto' for cx_ativo 'T' and 'Fechado' for any other value, null included.
    colunas += Format_Columm(QStringLiteral("case cx_ativo when 'T' then 'Aberto' else 'Fechado' end"),
                             QStringLiteral("Status do caixa"), s);
    colunas += Format_Columm(QStringLiteral("cx_operador"), QStringLiteral("Operador do caixa"), s);
    colunas += Format_Columm(QStringLiteral("cx_data_abe"), QStringLiteral("Data abertura"), s);
    colunas += Format_Columm(QStringLiteral("cx_hora_abe"), QStringLiteral("Hora abertura"), s);
    // Money columns are cast to numeric(12,2). For example, this line becomes `cast( cx_vlr_abe as
    // numeric(12,2)) "Valor abertura (+)",` and CRLF.
    colunas += Format_Columm_Numeric(QStringLiteral("cx_vlr_abe"), QStringLiteral("Valor abertura (+)"), s, 2, 12);
    colunas += Format_Columm_Numeric(QStringLiteral("cx_vlr_ent"), QStringLiteral("Entradas (+)"), s, 2, 12);
    colunas += Format_Columm_Numeric(QStringLiteral("cx_vlr_sai"), QStringLiteral("Saidas (-)"), s, 2, 12);
    colunas += Format_Columm_Numeric(QStringLiteral("cx_vlr_tro"), QStringLiteral("Troco (-)"), s, 2, 12);
    colunas +=
        Format_Columm_Numeric(QStringLiteral("cx_vlr_fec"), QStringLiteral("Valor fechamento (=)"), s, 2, 12);
    colunas += Format_Columm_Numeric(QStringLiteral("cx_vlr_parc"), QStringLiteral("Valor parcelado"), s, 2, 12);
    colunas += Format_Columm(QStringLiteral("cx_data_fec"), QStringLiteral("Data fechamento"), s);
    colunas += Format_Columm(QStringLiteral("cx_hora_fec"), QStringLiteral("Hora fechamento"), QStringLiteral("n"));

    // There is no stored where text, so the grid lists every period unless a filter narrows it,
    // newest openings first.
    const qint64 nro = CadastraOpcao_grid(pdv, QStringLiteral("cad_caixa_abertura_fechamento"),
                                          QStringLiteral("CX_MOVIMENTO"), QString(),
                                          QStringLiteral("Order by cx_data_abe desc"), QString(), colunas,
                                          QStringLiteral("cx_id"));

    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Código"), QStringLiteral("Código^F"),
                             QStringLiteral("order by cx_id"));
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Operador do caixa"), QStringLiteral("Operador do caixa^F"),
                             QStringLiteral("order by cx_operador"));
    // The flagged order repeats the option's own order text, so Ordem_Padrao yields the same
    // clause either way.
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Data abertura"), QStringLiteral("Data abertura^T"),
                             QStringLiteral("Order by cx_data_abe desc"));

    // Ticked from the start: the screen opens on the open periods only.
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Aberto / Fechado"),
                               QStringLiteral("Default^(cx_ativo = 'T')^Sem_CaseSensitive^T^^"),
                               QStringLiteral("Aberto=T\r\nFechado=F"), QStringLiteral("O"), QString(),
                               QStringLiteral("00 = Nenhum"), QStringLiteral("01 = Igual"),
                               QStringLiteral("cx_ativo"), QStringLiteral("A = String"));
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Operador do caixa"), SEM_DEFAULT, QString(),
                               QStringLiteral("F"), QString(), QStringLiteral("00"), OPERADOR_LIKE,
                               QStringLiteral("cx_operador"), QStringLiteral("A = String"));
    // Date filters read the column as D = Data and fill both operators and the logical link, like
    // the code filters.
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Data abertura"), SEM_DEFAULT, QString(),
                               QStringLiteral("F"), QStringLiteral("03 <="), QStringLiteral("01 = and"),
                               QStringLiteral("02 >= Igual"), QStringLiteral("cx_Data_abe"),
                               QStringLiteral("D = Data"));
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Data fechamento"), SEM_DEFAULT, QString(),
                               QStringLiteral("F"), QStringLiteral("03 <="), QStringLiteral("01 = and"),
                               QStringLiteral("02 >= Igual"), QStringLiteral("cx_Data_fec"),
                               QStringLiteral("D = Data"));
}

// The items of a cash period: its totals by payment form, then (through the
// union kept in the order text) its history entries marked 'H'.
void Cadastra_Grid_Caixa_Itens(TdtmPDV& pdv)
{
    const QString s = QStringLiteral("s");
    const QString n = QStringLiteral("n");
    QString colunas;
    colunas += Format_Columm(QStringLiteral("f.for_nom"), QStringLiteral("Pagamento / Histórico"), s);
    colunas += Format_Columm(QStringLiteral("f.for_parcela"), QStringLiteral("Parcelado"), s);
    colunas += Format_Columm_Numeric(QStringLiteral("cx.pag_vlr_ent"), QStringLiteral("Valor entradas"), s, 2, 12);
    colunas += Format_Columm_Numeric(QStringLiteral("cx.pag_vlr_sai"), QStringLiteral("Valor saidas"), n, 2, 12);

    QString uniao = QStringLiteral(" union  select his_cx_id  pag_cx_id, ");
    // Width 60 wraps his_desc as `cast( substring( his_desc from 1 for 60) as char(60))`, cutting
    // longer texts to 60 characters.
    uniao += Format_Columm(QStringLiteral("his_desc"), QStringLiteral("Pagamento / Histórico"), s, 60);
    // The constant 'H' fills the Parcelado column of history rows.
    uniao += Format_Columm(QStringLiteral("'H'"), QStringLiteral("Parcelado"), s);
    uniao += Format_Columm_Numeric(QStringLiteral("his_vlr_ent"), QStringLiteral("Valor entradas"), s, 2, 12);
    uniao += Format_Columm_Numeric(QStringLiteral("his_vlr_sai"), QStringLiteral("Valor saidas"), n, 2, 12);
    uniao += QStringLiteral(" from cx_historico ");
    uniao += QStringLiteral(" where  his_cx_id= :cx_id ");

    CadastraOpcao_grid(pdv, QStringLiteral("cad_caixa_abertura_fechamento_Itens"),
                       QStringLiteral("cx_pagamento cx, formapagamento f"), QString(), uniao,
                       QStringLiteral("     cx.pag_cx_id= :cx_id  and cx.pag_for_cod = f.for_cod and f.for_cod_pdv=1"),
                       colunas, QStringLiteral("pag_cx_id"));
}

// Both product grids: the local copy and the store's table differ only in their column names.
struct ColunasProduto {
    // Column names of one product table, in the order the callers' brace lists give them.
    QString codigo, codBarra, referencia, apelido, nome, valor1, valor2, valor3, promocao, ncm;
};

void Cadastra_Grid_Produto(TdtmPDV& pdv, const QString& opcao, const QString& tabela, const QString& condicao,
                           const ColunasProduto& c)
{
    const QString s = QStringLiteral("s");
    QString colunas;
    colunas += Format_Columm(c.codigo, QStringLiteral("Código"), s);
    colunas += Format_Columm(c.codBarra, QStringLiteral("Código de barra"), s);
    colunas += Format_Columm(c.referencia, QStringLiteral("Referência de produto"), s);
    colunas += Format_Columm(c.apelido, QStringLiteral("Apelido"), s);
    colunas += Format_Columm(c.nome, QStringLiteral("Nome"), s);
    colunas += Format_Columm(c.valor1, QStringLiteral("Valor de venda 1"), s);
    colunas += Format_Columm(c.valor2, QStringLiteral("Valor de venda 2"), s);
    colunas += Format_Columm(c.valor3, QStringLiteral("Valor de venda 3"), s);
    colunas += Format_Columm(c.promocao, QStringLiteral("Valor de promoção"), s);
    colunas += Format_Columm(c.ncm, QStringLiteral("NCM"), QStringLiteral("n"));

    // The option's own order is by code, but the "Nome^T" order below is flagged, so Ordem_Padrao
    // returns the name order.
    const qint64 nro = CadastraOpcao_grid(pdv, opcao, tabela, QString(), QStringLiteral("Order by ") + c.codigo,
                                          condicao, colunas, c.codigo);

    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Código"), QStringLiteral("Código^F"),
                             QStringLiteral("Order by ") + c.codigo);
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Nome"), QStringLiteral("Nome^T"),
                             QStringLiteral("Order by ") + c.nome);
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Código de barra"), QStringLiteral("Código de barra^F"),
                             QStringLiteral("Order by ") + c.codBarra);
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Referência de produto"),
                             QStringLiteral("Referência de produto^F"), QStringLiteral("Order by ") + c.referencia);
    CadastraOpcao_grid_Ordem(pdv, nro, QStringLiteral("Apelido"), QStringLiteral("Apelido^F"),
                             QStringLiteral("Order by ") + c.apelido);

    // Like the customer code filter, it fills both operators and the logical link and reads the
    // column as Integer.
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Código"), SEM_DEFAULT, QString(), QStringLiteral("F"),
                               QStringLiteral("03 <="), QStringLiteral("01 = and"), QStringLiteral("02 >= Igual"),
                               c.codigo, QStringLiteral("I = Integer"));
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Nome do produto"), SEM_DEFAULT, QString(),
                               QStringLiteral("F"), QString(), QStringLiteral("00"), OPERADOR_LIKE, c.nome,
                               QStringLiteral("A = String"));
    CadastraOpcao_grid_Filtros(pdv, nro, QStringLiteral("Apelido do produto"), SEM_DEFAULT, QString(),
                               QStringLiteral("F"), QString(), QStringLiteral("00"), OPERADOR_LIKE, c.apelido,
                               QStringLiteral("A = String"));
}

}  // namespace

// With a positive width, the column is cut and padded to that width through substring and char(n).
// Otherwise a titled column becomes `coluna "titulo" `, with a space before any comma.
QString Format_Columm(const QString& coluna, const QString& titulo, const QString& separador, int largura)
{
    QString linha;
    if (largura > 0) {
        const QString w = QString::number(largura);
        linha = QStringLiteral("cast( substring( ") + coluna + QStringLiteral(" from 1 for ") + w +
                QStringLiteral(") as char(") + w + QStringLiteral(")) ") + Titulo_Entre_Aspas(titulo);
    } else {
        // An empty title returns the bare column, without the trailing space.
        linha = titulo.isEmpty() ? coluna : coluna + QLatin1Char(' ') + Titulo_Entre_Aspas(titulo) + QLatin1Char(' ');
    }
    return linha + Separador(separador) + CRLF;
}

QString Format_Columm_Numeric(const QString& coluna, const QString& titulo, const QString& separador,
                              int decimais, int precisao)
{
    // precisao comes first in numeric(p,s): decimais 2 with precisao 12 gives numeric(12,2).
    return QStringLiteral("cast( ") + coluna + QStringLiteral(" as numeric(") + QString::number(precisao) +
           QLatin1Char(',') + QString::number(decimais) + QStringLiteral(")) ") + Titulo_Entre_Aspas(titulo) +
           Separador(separador) + CRLF;
}

// The name is upper-cased before lookup and storage, matching Le_Opcao_Grid, so any casing of the
// same name reaches one row.
qint64 CadastraOpcao_grid(TdtmPDV& pdv, const QString& opcao, const QString& tabela, const QString& scriptTmp,
                          const QString& scriptOrder, const QString& scriptWhere, const QString& scriptSql,
                          const QString& chave)
{
    const QString nome = opcao.toUpper();
    // Column-name and value pairs, in the shape the update and insert calls take.
    const QStringList colunas{QStringLiteral("Nome_da_opcao"), nome,
                              QStringLiteral("script_sql"),    scriptSql,
                              QStringLiteral("script_where"),  scriptWhere,
                              QStringLiteral("script_Order"),  scriptOrder,
                              QStringLiteral("script_TMP"),    scriptTmp,
                              QStringLiteral("campo_ligcao"),  chave,
                              QStringLiteral("file_ligcao"),   tabela};

    const bool existe = pdv.SelectFile(QStringLiteral("MRG"), QStringLiteral("MENU_GRID_RAPIDO"),
                                       QStringLiteral("nome_da_opcao=") + Aspas(nome));
    // The number is read before the query is closed; with no row it stays 0 and is not used.
    const qint64 nro = existe ? pdv.qrySelectMrg.campo(QStringLiteral("nro_mrg")).asInteger() : 0;
    pdv.qrySelectMrg.fecha();

    // An existing option keeps its number. Its row is overwritten and its filters and orders are
    // deleted, so the calls that follow rebuild them instead of skipping them as duplicates.
    if (existe) {
        pdv.UPDATEFILE_Matriz(QStringLiteral("MENU_GRID_RAPIDO"), Condicao_Opcao(nro), colunas);
        pdv.DeleteRegistro(QStringLiteral("MENU_GRID_RAPIDO_FILTROS"), Condicao_Opcao(nro));
        pdv.DeleteRegistro(QStringLiteral("MENU_GRID_RAPIDO_ORDEM"), Condicao_Opcao(nro));
        return nro;
    }
    // A new option's number comes from BuscaUltimo on nro_mrg and is stored as the first pair.
    const qint64 novo = pdv.BuscaUltimo(QStringLiteral("MENU_GRID_RAPIDO"), QStringLiteral("nro_mrg"));
    pdv.INSERTFILE(QStringLiteral("MENU_GRID_RAPIDO"), QStringList{QStringLiteral("nro_mrg"), Inteiro_Sql(novo)} + colunas);
    return novo;
}

void CadastraOpcao_grid_Ordem(TdtmPDV& pdv, qint64 nroMrg, const QString& nome, const QString& scriptTmp,
                              const QString& scriptSql)
{
    // A name already present under this option is left as is, so a repeated call adds no duplicate
    // and the first script stays.
    if (Existe_Nome(pdv, QStringLiteral("MENU_GRID_RAPIDO_ORDEM"), nroMrg, QStringLiteral("nome_ordem"), nome))
        return;
    pdv.INSERTFILE(QStringLiteral("MENU_GRID_RAPIDO_ORDEM"),
                   {QStringLiteral("nro_mrg"), Inteiro_Sql(nroMrg), QStringLiteral("Nome_Ordem"), nome,
                    QStringLiteral("script_sql"), scriptSql, QStringLiteral("script_tmp"), scriptTmp});
}

// The arguments come in a different order from the inserted columns: operadorFiltro2 is fifth,
// then operadorLogico, then operadorFiltro.
void CadastraOpcao_grid_Filtros(TdtmPDV& pdv, qint64 nroMrg, const QString& nome, const QString& scriptTmp,
                                const QString& scriptSql, const QString& temSql, const QString& operadorFiltro2,
                                const QString& operadorLogico, const QString& operadorFiltro,
                                const QString& varFiltro, const QString& tipoDado)
{
    if (Existe_Nome(pdv, QStringLiteral("MENU_GRID_RAPIDO_FILTROS"), nroMrg, QStringLiteral("nome_filtro"), nome))
        return;
    // nro_mrg_fil comes from the table's before-insert trigger.
    pdv.INSERTFILE(QStringLiteral("MENU_GRID_RAPIDO_FILTROS"),
                   {QStringLiteral("nro_mrg"), Inteiro_Sql(nroMrg),
                    QStringLiteral("Nome_Filtro"), nome,
                    QStringLiteral("Tipo_Dado"), tipoDado,
                    QStringLiteral("Var_Filtro"), varFiltro,
                    QStringLiteral("Operador_Filtro"), operadorFiltro,
                    QStringLiteral("tem_sql"), temSql,
                    QStringLiteral("script_sql"), scriptSql,
                    QStringLiteral("script_tmp"), scriptTmp,
                    QStringLiteral("Operador_Filtro_2"), operadorFiltro2,
                    QStringLiteral("Operador_logico"), operadorLogico,
                    QStringLiteral("script_doFiltro"), QStringLiteral("^GRAVADO^")});
}

// Seeds all six options in turn. The helpers return no status, so the result is only that of
// dtmPdvCommit, called once after every write.
bool Ajusta_Padrao_dos_GRIDS(TdtmPDV& pdv)
{
    Cadastra_Grid_Cliente_Local(pdv);
    Cadastra_Grid_Cliente_Merkal(pdv);
    Cadastra_Grid_Caixa(pdv);
    Cadastra_Grid_Caixa_Itens(pdv);
    Cadastra_Grid_Produto(pdv, QStringLiteral("cad_produto"), QStringLiteral("produto"), QStringLiteral("pro_atv='T'"),
                          {"pro_cod", "pro_cod_bar", "PRO_REF", "pro_ape", "pro_nom", "PRO_VLR_1", "PRO_VLR_2",
                           "PRO_VLR_3", "PRO_VLR_PROM", "PRO_NCM"});
    // The store's product table uses its own names, and its active flag is pro_ativo rather than
    // pro_atv.
    Cadastra_Grid_Produto(pdv, QStringLiteral("cad_produto_merkal"), QStringLiteral("mercadorias"),
                          QStringLiteral("pro_ativo='T'"),
                          {"cod_red", "cod_bar", "ref_mer", "ape_cup", "nom_mer", "vlr_ven", "vlr_ven_2", "vlr_ven_3",
                           "vlr_promo", "cod_ncm"});
    return pdv.dtmPdvCommit();
}
