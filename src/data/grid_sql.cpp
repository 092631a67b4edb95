/*
 * Reads a quick grid's metadata rows through the data module's shared qrySelectMrg and turns them
 * into the grid's select text. Le_Opcao_Grid fetches the option and, only when it exists, its
 * orders. Filtros_Da_Opcao fetches the filters by option number. Texto_Grid_SQL lays the option
 * out as the fixed 30-line statement and takes its order line from Ordem_Padrao.
 */
#include "data/grid_sql.h"

#include "data/condicao_filtro.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"

OpcaoGrid Le_Opcao_Grid(TdtmPDV& pdv, const QString& opcao)
{
    OpcaoGrid o;
    // Upper-cased because option rows are stored under upper-cased names, so "cad_produto" and
    // "CAD_PRODUTO" find the same row.
    o.nome = opcao.toUpper();
    if (pdv.SelectFile(QStringLiteral("MRG"), QStringLiteral("MENU_GRID_RAPIDO"),
                       QStringLiteral("nome_da_opcao=") + Aspas(o.nome))) {
        fb::Consulta& q = pdv.qrySelectMrg;
        o.nroMrg = q.campo(QStringLiteral("nro_mrg")).asInteger();
        o.scriptSql = q.campo(QStringLiteral("script_sql")).asString();
        o.fileLigcao = q.campo(QStringLiteral("file_ligcao")).asString();
        o.campoLigcao = q.campo(QStringLiteral("campo_ligcao")).asString();
        o.scriptWhere = q.campo(QStringLiteral("script_where")).asString();
        o.scriptOrder = q.campo(QStringLiteral("script_order")).asString();
    }
    // Closed whether or not a row came back, since the same query object is reopened for the
    // orders below.
    pdv.qrySelectMrg.fecha();
    if (!o.existe())
        return o;
    if (pdv.SelectFileOrdemCampo(QStringLiteral("MRG"), QStringLiteral("MENU_GRID_RAPIDO_ORDEM"),
                                 QStringLiteral("nro_mrg=") + Inteiro_Sql(o.nroMrg), QStringLiteral("nome_ordem"),
                                 QString())) {
        for (fb::Consulta& q = pdv.qrySelectMrg; !q.eof(); q.proximo()) {
            // script_tmp holds legend^flag: "Nome^T" gives legend "Nome" and a default order. A
            // text without '^' gets an empty second piece from value(1), so that order is not the
            // default.
            const QStringList pedacos = q.campo(QStringLiteral("script_tmp")).asString().split(QLatin1Char('^'));
            o.ordens.append({q.campo(QStringLiteral("nome_ordem")).asString(), pedacos.value(0),
                             q.campo(QStringLiteral("script_sql")).asString(),
                             pedacos.value(1).trimmed().toUpper() == QLatin1String("T")});
        }
    }
    pdv.qrySelectMrg.fecha();
    return o;
}

QList<FiltroDaLista> Filtros_Da_Opcao(TdtmPDV& pdv, qint64 nroMrg)
{
    QList<FiltroDaLista> filtros;
    if (pdv.SelectFileOrdemCampo(QStringLiteral("MRG"), QStringLiteral("MENU_GRID_RAPIDO_FILTROS"),
                                 QStringLiteral("nro_mrg=") + Inteiro_Sql(nroMrg), QStringLiteral("nome_filtro"),
                                 QStringLiteral("nro_mrg_fil, nome_filtro, script_tmp"))) {
        for (fb::Consulta& q = pdv.qrySelectMrg; !q.eof(); q.proximo())
            filtros.append({q.campo(0).asInteger(), q.campo(1).asString(), Filtro_Padrao(q.campo(2).asString())});
    }
    pdv.qrySelectMrg.fecha();
    return filtros;
}

QString Ordem_Padrao(const OpcaoGrid& opcao)
{
    for (const OrdemGrid& o : opcao.ordens)
        if (o.padrao)
            return o.scriptSql;
    return opcao.scriptOrder;
}

QStringList Texto_Grid_SQL(const OpcaoGrid& opcao, bool temItens, const QString& condicao)
{
    QStringList l;
    for (int i = 0; i < LINHAS_GRID; ++i)
        l << QString();
    l[0] = QStringLiteral("Select ") + opcao.campoLigcao + QStringLiteral(", ") +
           (temItens ? opcao.campoLigcao + QStringLiteral(" CODTMP, ") : QString());
    l[1] = opcao.scriptSql;
    l[2] = QStringLiteral("from ") + opcao.fileLigcao;
    if (!condicao.trimmed().isEmpty())
        l[LINHA_WHERE_GRID] = QStringLiteral("Where ") + condicao;
    l[LINHA_ORDEM_GRID] = Ordem_Padrao(opcao);
    return l;
}
