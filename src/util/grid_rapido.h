#pragma once
// A quick-grid screen's grid (the cash screen, the look-up windows): its
// statement built from the metadata of its option, the grid that shows it,
// the "Localizar por:" search order box and the side panel whose filter
// boxes narrow the rows.
#include "data/consulta.h"
#include "data/grid_sql.h"

#include <QObject>

class QComboBox;
class GradeRapida;
class PainelMenuRapido;
class TdtmPDV;

class GridRapido : public QObject {
    Q_OBJECT
public:
    // The metadata comes from the local module; the rows from `dados` when
    // given (a look-up over the store's or the receivables' tables), else
    // from the local database as well.
    GridRapido(TdtmPDV& pdv, const QString& opcao, GradeRapida* grade, QObject* parent = nullptr,
               fb::Transacao* dados = nullptr);

    // Builds the statement (start condition from the option's base condition
    // and its default filters) and opens the grid. False for an unknown option.
    bool configuraGridSQL();

    // The "Localizar por:" box: the option's search orders, the default one
    // chosen; choosing another reorders the grid.
    QWidget* ConfiguraPesquisaRapida(QWidget* pai);

    // The side panel (size from "PDR_PNL_ACESSO_LAR"/"PDR_PNL_ACESSO_ALT"); its
    // filter boxes drive the filter dialog and the grid's WHERE line.
    PainelMenuRapido* CriarMenuRapido(QWidget* pai);

    fb::Consulta& consulta() { return consulta_; }
    const OpcaoGrid& opcao() const { return opcao_; }
    bool temItens() const { return temItens_; }

private:
    bool mudouFiltro(qint64 nroMrgFil, bool marcado);

    TdtmPDV& pdv_;
    QString nomeOpcao_;
    GradeRapida* grade_;
    fb::Consulta consulta_;
    OpcaoGrid opcao_;
    bool temItens_ = false;
    PainelMenuRapido* painel_ = nullptr;
};
