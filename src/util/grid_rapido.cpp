/*
 * Links a grid option's metadata to a GradeRapida through one query, consulta_. configuraGridSQL
 * reads the option, builds the statement and opens the grid. The search box and the filter panel
 * then each replace one line of consulta_.SQL (LINHA_ORDEM_GRID or LINHA_WHERE_GRID) and reopen
 * it. configuraGridSQL must run first, because the combo is filled from opcao_.ordens and the
 * panel from opcao_.nroMrg.
 */
#include "util/grid_rapido.h"

#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/filtros_grid.h"
#include "util/grade_rapida.h"
#include "util/menu_rapido.h"
#include "util/tger_selecionar_filtros.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

// The query is bound to the transaction of `dados` when one is given, otherwise to the local
// module's ibtPDV.
GridRapido::GridRapido(TdtmPDV& pdv, const QString& opcao, GradeRapida* grade, QObject* parent,
                       fb::Transacao* dados)
    : QObject(parent), pdv_(pdv), nomeOpcao_(opcao), grade_(grade), consulta_(dados ? *dados : pdv.ibtPDV)
{
}

bool GridRapido::configuraGridSQL()
{
    opcao_ = Le_Opcao_Grid(pdv_, nomeOpcao_);
    if (!opcao_.existe())
        return false;
    // The items grid exists when an option named "<option>_ITENS" exists; that flag shapes the
    // statement and the tooltip.
    temItens_ = Le_Opcao_Grid(pdv_, nomeOpcao_ + QStringLiteral("_ITENS")).existe();
    const QString condicao = AtivaComandoFiltroSql(pdv_, opcao_.nroMrg, opcao_.scriptWhere);
    // Closed before the statement text is replaced; ReopenGrid opens it again and keeps the row
    // position.
    consulta_.fecha();
    consulta_.SQL = Texto_Grid_SQL(opcao_, temItens_, condicao);
    grade_->setToolTip(temItens_ ? QStringLiteral("De: 1 clique em (+)/(-) para visualizar/esconder\r\n      a grade de itens")
                                 : QString());
    grade_->ReopenGrid(consulta_);
    return true;
}

QWidget* GridRapido::ConfiguraPesquisaRapida(QWidget* pai)
{
    auto* caixa = new QWidget(pai);
    caixa->setObjectName(QStringLiteral("pnlPesquisaRapida"));
    auto* linha = new QHBoxLayout(caixa);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(new QLabel(QStringLiteral("Localizar por:"), caixa));
    auto* ordens = new QComboBox(caixa);
    ordens->setObjectName(QStringLiteral("cmbLocalizarPor"));
    // The item data of each order is its ORDER line. When several orders are marked as default,
    // the last one wins. The choice is made before the signal is connected, so it does not reorder
    // the grid.
    for (const OrdemGrid& o : opcao_.ordens) {
        ordens->addItem(o.legenda.isEmpty() ? o.nome : o.legenda, o.scriptSql);
        if (o.padrao)
            ordens->setCurrentIndex(ordens->count() - 1);
    }
    linha->addWidget(ordens, 1);
    connect(ordens, &QComboBox::currentIndexChanged, this, [this, ordens](int indice) {
        // A statement too short to have an order line (option not configured) is left as it is.
        if (indice < 0 || consulta_.SQL.size() <= LINHA_ORDEM_GRID)
            return;
        consulta_.fecha();
        consulta_.SQL[LINHA_ORDEM_GRID] = ordens->itemData(indice).toString();
        grade_->ReopenGrid(consulta_);
    });
    return caixa;
}

PainelMenuRapido* GridRapido::CriarMenuRapido(QWidget* pai)
{
    const qint64 largura = Busca_Valor_Referencia(pdv_, QStringLiteral("PDR_PNL_ACESSO_LAR"), QStringLiteral("I")).toLongLong();
    const qint64 altura = Busca_Valor_Referencia(pdv_, QStringLiteral("PDR_PNL_ACESSO_ALT"), QStringLiteral("I")).toLongLong();
    // A reference that is missing, not a number or not positive gives 0 or less, so the panel
    // falls back to 180 by 350.
    painel_ = new PainelMenuRapido(nomeOpcao_, Filtros_Da_Opcao(pdv_, opcao_.nroMrg), largura > 0 ? int(largura) : 180,
                                   altura > 0 ? int(altura) : 350, pai);
    painel_->aoMudarFiltro = [this](qint64 nroMrgFil, bool marcado) { return mudouFiltro(nroMrgFil, marcado); };
    return painel_;
}

bool GridRapido::mudouFiltro(qint64 nroMrgFil, bool marcado)
{
    // The panel's currently marked filters go with the change. When desmarcar is set the grid is
    // left untouched and false goes back to the panel.
    const ResultadoFiltroGrid r = AtivaFiltroSql(pdv_, nomeOpcao_, nroMrgFil, marcado, painel_->filtrosMarcados());
    if (r.desmarcar)
        return false;
    if (r.reabrir && consulta_.SQL.size() > LINHA_WHERE_GRID) {
        consulta_.fecha();
        consulta_.SQL[LINHA_WHERE_GRID] = r.linhaWhere;
        grade_->ReopenGrid(consulta_);
    }
    return true;
}
