#pragma once
// The quick grids' filters on the database side: a filter's definition, the
// condition each workstation last chose for it, the grid's start condition
// and the WHERE line of its statement.
//
// A remembered condition is a MENU_GRID_RAPIDO_FILTROS row with nro_mrg 0,
// nome_filtro = "<workstation>_<nro_mrg_fil>" and the condition in
// script_doFiltro. The workstation is its local IP address (IP_Local); the
// functions below take another one for tools and tests, an empty text meaning
// this one. Statement errors reach the caller.
#include "data/condicao_filtro.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TdtmPDV;

// The filter whose nro_mrg_fil is `nroMrgFil`; nullopt when there is none.
std::optional<DefinicaoFiltro> Le_Definicao_Filtro(TdtmPDV& pdv, qint64 nroMrgFil);

// "<workstation>_<nroMrgFil>"; the workstation is IP_Local() when `estacao` is empty.
QString Chave_Filtro_Estacao(qint64 nroMrgFil, const QString& estacao = QString());

// `acao` (any case) "Gravar": stores `condicao` as this workstation's choice
// for the filter and commits; returns `condicao`, or an empty text when the
// commit failed (the operator was told). "Buscar": the stored condition, empty
// when there is none. Any other action: an empty text.
QString GravaVariavelSelecaodoFiltro(TdtmPDV& pdv, const QString& acao, qint64 nroMrgFil, const QString& condicao,
                                     const QString& estacao = QString());

// Start condition of the grid option `nroMrg`: the second piece of script_tmp
// of each filter on by default (in name order), remembered for this
// workstation and joined with "  and  "; after `condicaoBase` (trimmed) and
// " and " when that is not empty.
QString AtivaComandoFiltroSql(TdtmPDV& pdv, qint64 nroMrg, const QString& condicaoBase,
                              const QString& estacao = QString());

// Line 5 of a grid's statement from the option's script_where and the
// conditions of its ticked filters (empty ones add nothing): "where  " +
// script_where + " and " + the conditions joined with "  and  "; "where  " and
// whichever exists when only one does; empty when neither does.
QString Linha_Where_Filtros(const QString& scriptWhere, const QStringList& condicoes);

// Line 5 of the grid of `opcao` (its name) with the filters ticked in its list,
// in list order, each by the condition this workstation remembers for it.
QString AtivaComandoFiltroSql(TdtmPDV& pdv, const QString& opcao, const QList<qint64>& filtrosMarcados,
                              const QString& estacao = QString());
