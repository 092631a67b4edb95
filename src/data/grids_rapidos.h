#pragma once
// The quick-grid metadata of the local database: one MENU_GRID_RAPIDO row per
// screen option (its select list, FROM, WHERE and ORDER texts), with its
// search orders (MENU_GRID_RAPIDO_ORDEM) and filters (MENU_GRID_RAPIDO_FILTROS).
// The cash opening screen and the lookup window build their grids from it.
// Statement errors reach the caller; nothing here rolls back.
#include <QString>

class TdtmPDV;

// One line of a grid's select list, ending in CR LF. Separator "s" (any case)
// puts "," before the CR LF, anything else nothing.
// Width 0: «column "title" » (the column alone without a title).
// Width W: «cast( substring( column from 1 for W) as char(W)) "title"».
QString Format_Columm(const QString& coluna, const QString& titulo, const QString& separador, int largura = 0);

// «cast( column as numeric(P,D)) "title"», then the separator and CR LF as above.
QString Format_Columm_Numeric(const QString& coluna, const QString& titulo, const QString& separador,
                              int decimais, int precisao);

// Writes the option (its name upper-cased) and returns its nro_mrg. An option
// already there keeps its number, gets every column rewritten and loses its
// orders and filters; a new one takes the highest number + 1.
qint64 CadastraOpcao_grid(TdtmPDV& pdv, const QString& opcao, const QString& tabela, const QString& scriptTmp,
                          const QString& scriptOrder, const QString& scriptWhere, const QString& scriptSql,
                          const QString& chave);

// Inserts the search order unless the option already has one of that name.
void CadastraOpcao_grid_Ordem(TdtmPDV& pdv, qint64 nroMrg, const QString& nome, const QString& scriptTmp,
                              const QString& scriptSql);

// Inserts the filter unless the option already has one of that name; a new
// filter starts with no remembered value (script_doFiltro "^GRAVADO^").
void CadastraOpcao_grid_Filtros(TdtmPDV& pdv, qint64 nroMrg, const QString& nome, const QString& scriptTmp,
                                const QString& scriptSql, const QString& temSql, const QString& operadorFiltro2,
                                const QString& operadorLogico, const QString& operadorFiltro,
                                const QString& varFiltro, const QString& tipoDado);

// Rewrites the six grids the checkout ships with, in this order (nro_mrg 1 to 6
// on a new database): CAD_PESSOA_CLIENTE, CAD_PESSOA_CLIENTE_MERKAL,
// CAD_CAIXA_ABERTURA_FECHAMENTO, CAD_CAIXA_ABERTURA_FECHAMENTO_ITENS,
// CAD_PRODUTO, CAD_PRODUTO_MERKAL; then commits. False when the commit failed.
[[nodiscard]] bool Ajusta_Padrao_dos_GRIDS(TdtmPDV& pdv);
