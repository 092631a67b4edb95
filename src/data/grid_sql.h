#pragma once
// The select statement of a quick grid, built from its metadata rows: a list
// of 30 lines so that filters and orders each own a fixed line.
//   line 0  "Select " key ", " (and key " CODTMP, " when the option has an items grid)
//   line 1  the column list
//   line 2  "from " table
//   line 5  the WHERE line ("Where " and the start condition, empty without one)
//   line 28 the default search order
#include <QList>
#include <QString>
#include <QStringList>

class TdtmPDV;

struct OrdemGrid {
    QString nome;
    QString legenda;   // first piece of script_tmp
    QString scriptSql; // the ORDER BY text
    bool padrao = false;  // second piece of script_tmp is "T"
};

struct OpcaoGrid {
    qint64 nroMrg = 0;
    QString nome;         // upper-cased option name
    QString scriptSql;    // column list
    QString fileLigcao;   // table or FROM text
    QString campoLigcao;  // key column
    QString scriptWhere;
    QString scriptOrder;
    QList<OrdemGrid> ordens;  // in name order
    bool existe() const { return nroMrg > 0; }
};

// One entry of a grid's filter list.
struct FiltroDaLista {
    qint64 nroMrgFil = 0;
    QString nome;
    bool padrao = false;  // first piece of script_tmp is "Default": starts ticked
};

constexpr int LINHA_WHERE_GRID = 5;
constexpr int LINHA_ORDEM_GRID = 28;
constexpr int LINHAS_GRID = 30;

// The option's row and its search orders (nroMrg 0 when there is no such option).
OpcaoGrid Le_Opcao_Grid(TdtmPDV& pdv, const QString& opcao);

// The filters of an option, by name.
QList<FiltroDaLista> Filtros_Da_Opcao(TdtmPDV& pdv, qint64 nroMrg);

// The default search order: the one flagged "T", else the option's own order text.
QString Ordem_Padrao(const OpcaoGrid& opcao);

// The 30 lines of the grid's statement for a start condition (empty: no WHERE).
QStringList Texto_Grid_SQL(const OpcaoGrid& opcao, bool temItens, const QString& condicao);
