/*
 * Builds the quick-access side panel of a grid screen. The shortcut lines are a fixed list that
 * Le_Atalho parses and Atalhos_Da_Opcao filters; PainelMenuRapido shows them in a tree and the
 * grid's filters as check boxes. Choices reach the owner only through the callbacks
 * aoEscolherAtalho and aoMudarFiltro, each checked before it is called, since either may be unset.
 * Each box carries its filter number in the "nro_mrg_fil" property, which filtrosMarcados and
 * caixaDoFiltro read back.
 */
#include "util/menu_rapido.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

const QStringList& Linhas_memoMenuRapido()
{
    // Built once on the first call and returned by reference.
    static const QStringList linhas{
        QStringLiteral("cad_caixa_abertura_fechamento^1=Suprimento de caixa^1"),
        QStringLiteral("cad_caixa_abertura_fechamento^1=Sangria de caixa^2"),
        QStringLiteral("padrao^9=Suporte remoto^90"),
        QStringLiteral("padrao^9=Telefones do suporte^91"),
    };
    return linhas;
}

AtalhoRapido Le_Atalho(const QString& linha)
{
    AtalhoRapido a;
    // "padrao^9=Suporte remoto^90" gives opcao "padrao", grupo 9, legenda "Suporte remoto" and
    // codigo 90; a missing or non-numeric part gives an empty text or 0.
    a.opcao = linha.section(QLatin1Char('^'), 0, 0).trimmed();
    const QString meio = linha.section(QLatin1Char('^'), 1, 1);
    a.grupo = meio.section(QLatin1Char('='), 0, 0).trimmed().toInt();
    // Everything after the first "=", so a caption may contain "=".
    a.legenda = meio.section(QLatin1Char('='), 1).trimmed();
    a.codigo = linha.section(QLatin1Char('^'), 2, 2).trimmed().toInt();
    return a;
}

QList<AtalhoRapido> Atalhos_Da_Opcao(const QString& opcao)
{
    QList<AtalhoRapido> daOpcao, padrao;
    for (const QString& linha : Linhas_memoMenuRapido()) {
        const AtalhoRapido a = Le_Atalho(linha);
        // The option is matched in any case, but "padrao" only exactly; when the option is
        // "padrao" itself, its lines are listed once, not twice.
        if (a.opcao.compare(opcao, Qt::CaseInsensitive) == 0)
            daOpcao << a;
        else if (a.opcao == QLatin1String("padrao"))
            padrao << a;
    }
    return daOpcao + padrao;
}

PainelMenuRapido::PainelMenuRapido(const QString& opcao, const QList<FiltroDaLista>& filtros, int largura,
                                   int altura, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlAcessoBase"));
    setFixedWidth(largura);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    auto* pnlAcessoRapido = new QWidget(this);
    pnlAcessoRapido->setObjectName(QStringLiteral("pnlAcessoRapido"));
    pnlAcessoRapido->setMaximumHeight(altura);
    auto* caixaAtalhos = new QVBoxLayout(pnlAcessoRapido);
    caixaAtalhos->addWidget(new QLabel(QStringLiteral("Atalhos"), pnlAcessoRapido));
    atalhos_ = new QTreeWidget(pnlAcessoRapido);
    atalhos_->setObjectName(QStringLiteral("treeAtalhos"));
    atalhos_->setHeaderHidden(true);
    for (const AtalhoRapido& a : Atalhos_Da_Opcao(opcao)) {
        auto* item = new QTreeWidgetItem(atalhos_, QStringList{a.legenda});
        // The code is kept in UserRole and read back when the item is activated.
        item->setData(0, Qt::UserRole, a.codigo);
    }
    caixaAtalhos->addWidget(atalhos_);
    raiz->addWidget(pnlAcessoRapido);
    connect(atalhos_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (aoEscolherAtalho)
            aoEscolherAtalho(item->data(0, Qt::UserRole).toInt());
    });

    auto* pnlFiltros = new QGroupBox(QStringLiteral("Filtros"), this);
    pnlFiltros->setObjectName(QStringLiteral("pnlFiltros"));
    auto* caixaFiltros = new QVBoxLayout(pnlFiltros);
    caixaFiltros->addWidget(new QLabel(QStringLiteral("Filtrar por..."), pnlFiltros));
    for (const FiltroDaLista& f : filtros) {
        // The filter's number rides as a property, out of the operator's sight.
        auto* caixa = new QCheckBox(f.nome, pnlFiltros);
        caixa->setProperty("nro_mrg_fil", f.nroMrgFil);
        caixa->setChecked(f.padrao);
        caixas_ << caixa;
        caixaFiltros->addWidget(caixa);
        connect(caixa, &QCheckBox::toggled, this, [this, caixa](bool marcado) {
            // When the callback refuses, the box is set back; the QSignalBlocker keeps that reset
            // from calling the callback again. Without a callback the change stands.
            if (aoMudarFiltro && !aoMudarFiltro(caixa->property("nro_mrg_fil").toLongLong(), marcado)) {
                const QSignalBlocker bloqueio(caixa);
                caixa->setChecked(!marcado);
            }
        });
    }
    caixaFiltros->addStretch();
    raiz->addWidget(pnlFiltros, 1);
}

QList<qint64> PainelMenuRapido::filtrosMarcados() const
{
    QList<qint64> r;
    for (const QCheckBox* c : caixas_)
        if (c->isChecked())
            r << c->property("nro_mrg_fil").toLongLong();
    return r;
}

QCheckBox* PainelMenuRapido::caixaDoFiltro(qint64 nroMrgFil) const
{
    // The first box with that number, or nullptr when no box has it.
    for (QCheckBox* c : caixas_)
        if (c->property("nro_mrg_fil").toLongLong() == nroMrgFil)
            return c;
    return nullptr;
}
