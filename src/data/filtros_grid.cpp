/*
 * Reads and writes the quick-grid filter rows of MENU_GRID_RAPIDO_FILTROS through the PDV data
 * module and turns them into SQL condition text. Grava_Condicao and Le_Condicao upsert and look up
 * a workstation's remembered condition, each on a query of its own over pdv.ibtPDV.
 * GravaVariavelSelecaodoFiltro and the nroMrg overload of AtivaComandoFiltroSql write through
 * Grava_Condicao and then commit with dtmPdvCommit. The opcao overload only reads, handing the
 * remembered conditions to Linha_Where_Filtros, which assembles the WHERE line.
 */
#include "data/filtros_grid.h"

#include "base/sistema.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"

namespace {

const QString TABELA_FILTROS = QStringLiteral("MENU_GRID_RAPIDO_FILTROS");
const QString JUNCAO_FILTROS = QStringLiteral("  and  ");

QString Condicao_Lembrada(const QString& chave)
{
    // nro_mrg 0 keeps remembered conditions apart from filter definitions, which carry their grid
    // option's number; the key goes through Aspas before it is placed in the statement.
    return QStringLiteral("nro_mrg=0 and nome_filtro=") + Aspas(chave);
}

// Stores the condition under the key, without committing.
void Grava_Condicao(TdtmPDV& pdv, const QString& chave, const QString& condicao)
{
    // A query of its own: the module's slots may be open for the caller.
    fb::Consulta q(pdv.ibtPDV);
    // Looks the key up first so that storing it again updates its row rather than adding a second
    // one; the insert also sets nro_mrg to 0.
    const bool existe = Abre_Select(q, {QStringLiteral("Select nro_mrg_fil from ") + TABELA_FILTROS,
                                        QStringLiteral("Where ") + Condicao_Lembrada(chave)});
    q.fecha();
    if (existe)
        pdv.UPDATEFILE_Matriz(TABELA_FILTROS, Condicao_Lembrada(chave),
                              {QStringLiteral("script_doFiltro"), condicao});
    else
        pdv.INSERTFILE(TABELA_FILTROS, {QStringLiteral("script_doFiltro"), condicao, QStringLiteral("nome_filtro"),
                                        chave, QStringLiteral("nro_mrg"), QStringLiteral("0")});
}

QString Le_Condicao(TdtmPDV& pdv, const QString& chave)
{
    fb::Consulta q(pdv.ibtPDV);
    const bool existe = Abre_Select(q, {QStringLiteral("Select script_doFiltro from ") + TABELA_FILTROS,
                                        QStringLiteral("Where ") + Condicao_Lembrada(chave)});
    // A key with no row gives an empty text, the same as a stored empty condition, so callers
    // cannot tell the two apart.
    return existe ? q.campo(0).asString() : QString();
}

QString Junta_Condicoes(const QStringList& condicoes)
{
    QStringList usadas;
    // Blank entries are dropped but kept ones are not trimmed: {"a", " ", "b"} becomes "a  and
    // b", and a list of only blanks gives an empty text.
    for (const QString& c : condicoes)
        if (!c.trimmed().isEmpty())
            usadas << c;
    return usadas.join(JUNCAO_FILTROS);
}

}  // namespace

std::optional<DefinicaoFiltro> Le_Definicao_Filtro(TdtmPDV& pdv, qint64 nroMrgFil)
{
    fb::Consulta q(pdv.ibtPDV);
    // Gives nullopt when no row matches; otherwise only the first row the select returns is read.
    if (!Abre_Select(q, {QStringLiteral("Select * from ") + TABELA_FILTROS,
                         QStringLiteral("Where nro_mrg_fil=") + Inteiro_Sql(nroMrgFil)}))
        return std::nullopt;
    const auto texto = [&q](const char* campo) { return q.campo(QLatin1String(campo)).asString(); };
    DefinicaoFiltro f;
    f.nro_mrg = q.campo(QStringLiteral("nro_mrg")).asInteger();
    // Taken from the argument rather than the row, the where clause making the two equal.
    f.nro_mrg_fil = nroMrgFil;
    f.nome_filtro = texto("nome_filtro");
    f.var_filtro = texto("var_filtro");
    f.tipo_dado = texto("tipo_dado");
    f.tem_sql = texto("tem_sql");
    f.operador_filtro = texto("operador_filtro");
    f.operador_filtro_2 = texto("operador_filtro_2");
    f.operador_logico = texto("operador_logico");
    f.script_sql = texto("script_sql");
    f.script_tmp = texto("script_tmp");
    return f;
}

QString Chave_Filtro_Estacao(qint64 nroMrgFil, const QString& estacao)
{
    // With station "caixa1" and filter 7 the key is "caixa1_7"; an empty station uses IP_Local
    // instead.
    return (estacao.isEmpty() ? IP_Local() : estacao) + QLatin1Char('_') + QString::number(nroMrgFil);
}

QString GravaVariavelSelecaodoFiltro(TdtmPDV& pdv, const QString& acao, qint64 nroMrgFil, const QString& condicao,
                                     const QString& estacao)
{
    const QString chave = Chave_Filtro_Estacao(nroMrgFil, estacao);
    // Actions are compared case-insensitively, so "gravar" also stores.
    if (acao.compare(QLatin1String("Gravar"), Qt::CaseInsensitive) == 0) {
        Grava_Condicao(pdv, chave, condicao);
        // The condition is returned only once committed; a failed commit rolled the write back, so
        // the empty text tells the caller nothing was stored.
        return pdv.dtmPdvCommit() ? condicao : QString();
    }
    if (acao.compare(QLatin1String("Buscar"), Qt::CaseInsensitive) == 0)
        return Le_Condicao(pdv, chave);
    return QString();
}

QString AtivaComandoFiltroSql(TdtmPDV& pdv, qint64 nroMrg, const QString& condicaoBase, const QString& estacao)
{
    struct Padrao {
        qint64 nroMrgFil;
        QString condicao;
    };
    QList<Padrao> padroes;
    {
        // The defaults are collected inside this scope, so the reading query is destroyed before
        // Grava_Condicao writes to the same table.
        fb::Consulta q(pdv.ibtPDV);
        if (Abre_Select(q, {QStringLiteral("Select nro_mrg_fil, script_tmp from ") + TABELA_FILTROS,
                            QStringLiteral("Where nro_mrg=") + Inteiro_Sql(nroMrg),
                            QStringLiteral("Order by nome_filtro")}))
            for (; !q.eof(); q.proximo()) {
                const QString scriptTmp = q.campo(1).asString();
                // Only filters whose script_tmp Filtro_Padrao accepts count, each adding the text
                // Condicao_Padrao extracts; the order by nome_filtro fixes their order in the
                // result.
                if (Filtro_Padrao(scriptTmp))
                    padroes.append({q.campo(0).asInteger(), Condicao_Padrao(scriptTmp)});
            }
    }
    QStringList condicoes;
    for (const Padrao& p : padroes) {
        // Each default also becomes this station's remembered choice, replacing any earlier one,
        // so the opcao overload later finds the same condition.
        Grava_Condicao(pdv, Chave_Filtro_Estacao(p.nroMrgFil, estacao), p.condicao);
        condicoes << p.condicao;
    }
    // A failed commit was reported to the operator; the grid still opens with its defaults.
    (void)pdv.dtmPdvCommit();

    const QString filtros = Junta_Condicoes(condicoes);
    const QString base = condicaoBase.trimmed();
    // Example: base " x>1 " with filters "a" and "b" gives "x>1 and a  and  b"; a blank base gives
    // only the filters, and no filters give the trimmed base.
    if (base.isEmpty())
        return filtros;
    return filtros.isEmpty() ? base : base + QStringLiteral(" and ") + filtros;
}

QString Linha_Where_Filtros(const QString& scriptWhere, const QStringList& condicoes)
{
    const QString filtros = Junta_Condicoes(condicoes);
    // script_where is tested trimmed but inserted as stored.
    const bool temWhere = !scriptWhere.trimmed().isEmpty();
    if (temWhere && !filtros.isEmpty())
        return QStringLiteral("where  ") + scriptWhere + QStringLiteral(" and ") + filtros;
    if (temWhere)
        return QStringLiteral("where  ") + scriptWhere;
    if (!filtros.isEmpty())
        return QStringLiteral("where  ") + filtros;
    return QString();
}

QString AtivaComandoFiltroSql(TdtmPDV& pdv, const QString& opcao, const QList<qint64>& filtrosMarcados,
                              const QString& estacao)
{
    QString scriptWhere;
    {
        fb::Consulta q(pdv.ibtPDV);
        // The option name is upper-cased before the comparison; no matching row leaves scriptWhere
        // empty.
        if (Abre_Select(q, {QStringLiteral("Select script_where from MENU_GRID_RAPIDO"),
                            QStringLiteral("Where nome_da_opcao=") + Aspas(opcao.toUpper())}))
            scriptWhere = q.campo(0).asString();
    }
    QStringList condicoes;
    for (qint64 nroMrgFil : filtrosMarcados)
        condicoes << Le_Condicao(pdv, Chave_Filtro_Estacao(nroMrgFil, estacao));
    return Linha_Where_Filtros(scriptWhere, condicoes);
}
