#pragma once
// The quick-access side panel of the quick-grid screens: shortcuts ("Atalhos")
// from the module's shortcut lines, and the grid's filters ("Filtros") as
// check boxes that start ticked when the filter is on by default.
#include "data/grid_sql.h"

#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QTreeWidget;

struct AtalhoRapido {
    QString opcao;
    int grupo = 0;
    QString legenda;
    int codigo = 0;
};

// The module's shortcut lines: option "^" group "=" caption "^" code.
const QStringList& Linhas_memoMenuRapido();
AtalhoRapido Le_Atalho(const QString& linha);
// The shortcuts of an option followed by the support ones ("padrao").
QList<AtalhoRapido> Atalhos_Da_Opcao(const QString& opcao);

class PainelMenuRapido : public QWidget {
    Q_OBJECT
public:
    // The panel (pnlAcessoBase) `largura` wide, its shortcut area `altura` high.
    PainelMenuRapido(const QString& opcao, const QList<FiltroDaLista>& filtros, int largura = 180, int altura = 350,
                     QWidget* parent = nullptr);

    // A shortcut was chosen (its code).
    std::function<void(int codigo)> aoEscolherAtalho;
    // A filter's box changed; returning false unticks it again (the operator cancelled).
    std::function<bool(qint64 nroMrgFil, bool marcado)> aoMudarFiltro;

    // The ticked filters, in list order.
    QList<qint64> filtrosMarcados() const;
    QTreeWidget* arvoreAtalhos() const { return atalhos_; }
    QCheckBox* caixaDoFiltro(qint64 nroMrgFil) const;

private:
    QTreeWidget* atalhos_;
    QList<QCheckBox*> caixas_;
};
