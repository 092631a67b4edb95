/*
 * Attaches the store's promotions to an item as it is priced, and answers the closing's look-ups.
 * The constructor's two flags decide which look-ups run at all. recarrega fills two in-memory
 * maps: Scantech items by trimmed barcode, and products with their active group. The price look-up
 * reads these maps through anexa, and loads them first when recarrega has not run yet. nomeGrupo
 * and promocaoScantech query the store directly through the data module's qrySelect1, and close it
 * before returning.
 */
#include "checkout/promocoes_loja.h"

#include "base/arredondamento.h"
#include "data/consulta.h"
#include "data/dtm_merkal.h"
#include "data/sql_texto.h"

PromocoesLoja::PromocoesLoja(TdtmMerkal& merkal, bool gruposDisponiveis, bool scantech)
    : merkal_(merkal), grupos_(gruposDisponiveis), scantech_(scantech)
{
}

bool PromocoesLoja::Grupos_Disponiveis(TdtmMerkal& merkal)
{
    // Only whether the count query opens matters. A table the store lacks makes it throw, which is
    // read as false, and the count itself is never read.
    fb::Consulta q(merkal.ibtMerkal);
    q.SQL = {QStringLiteral("Select count(cod_prom) from MERCADORIA_GRUPO_PROMOCAO")};
    try {
        q.abre();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void PromocoesLoja::anexa(const Produto& produto, ItemVenda& item, bool precoPromocional)
{
    // A product sold at its promotional price takes no quantity promotion.
    if (!precoPromocional)
        busca_promocao_quantidade(produto, item);
    busca_promocao_scantech(item);
}

void PromocoesLoja::recarrega()
{
    // Both maps are emptied even for a disabled kind. carregado_ is set before loading, so the
    // lazy loads in the look-ups do not start another read.
    itensScantech_.clear();
    gruposProduto_.clear();
    carregado_ = true;
    if (scantech_) {
        fb::Consulta q(merkal_.ibtMerkal);
        q.SQL = {QStringLiteral("Select i.cod_bar_prom, i.id_prom, i.qtd_prom, i.preco_prom, i.desc_prom, i.paga_prom, "
                                "i.tipo_item from Scantech_item i, Scantech_promo p "),
                 QStringLiteral("where  i.id_prom = p.id_prom  and  p.atv_prom=") + Aspas(QStringLiteral("T"))};
        for (q.abre(); !q.eof(); q.proximo()) {
            const QString barras = q.campo(QStringLiteral("cod_bar_prom")).asString().trimmed();
            // A barcode in more than one active promotion keeps the first row the query returns,
            // and later ones are skipped.
            if (itensScantech_.contains(barras))
                continue;
            ItemScantech i;
            i.id_prom = static_cast<int>(q.campo(QStringLiteral("id_prom")).asInteger());
            i.qtd_prom = q.campo(QStringLiteral("qtd_prom")).asFloat();
            i.preco_prom = q.campo(QStringLiteral("preco_prom")).asFloat();
            i.desc_prom = q.campo(QStringLiteral("desc_prom")).asFloat();
            i.paga_prom = q.campo(QStringLiteral("paga_prom")).asFloat();
            // Only the first character of the item kind is kept; the closing compares it with "c"
            // and "b".
            i.tipo_item = q.campo(QStringLiteral("tipo_item")).asString().left(1);
            itensScantech_.insert(barras, i);
        }
    }
    if (grupos_) {
        fb::Consulta q(merkal_.ibtMerkal);
        q.SQL = {QStringLiteral("Select cod_mer, cod_prom from MERCADORIA_GRUPO_PROMOCAO where prom_ativa=")
                 + Aspas(QStringLiteral("T"))};
        for (q.abre(); !q.eof(); q.proximo()) {
            const qint64 produto = q.campo(QStringLiteral("cod_mer")).asInteger();
            // A product in several active groups keeps the first group read.
            if (!gruposProduto_.contains(produto))
                gruposProduto_.insert(produto, static_cast<int>(q.campo(QStringLiteral("cod_prom")).asInteger()));
        }
    }
}

void PromocoesLoja::busca_promocao_quantidade(const Produto& produto, ItemVenda& item)
{
    // Only a product marked in promotion ("T"), of quantity kind ("Q") and with a positive
    // promotional price gets a threshold; any other leaves the item untouched.
    if (!(produto.pro_vlr_prom > 0) || produto.pro_em_prom != QLatin1String("T")
        || produto.pro_em_prom_tipo != QLatin1String("Q"))
        return;
    item.vlr_uni_qtd = Arredonda_Decimal(produto.pro_vlr_prom, 2);
    item.qtd_desconto = produto.pro_qtd_prom;
    // The group is looked up only when the store has the group table; otherwise the item gets no
    // group here.
    if (!grupos_)
        return;
    if (!carregado_)
        recarrega();
    const auto grupo = gruposProduto_.constFind(produto.pro_cod);
    if (grupo != gruposProduto_.constEnd())
        item.cod_prom_gru = grupo.value();
}

void PromocoesLoja::busca_promocao_scantech(ItemVenda& item)
{
    if (!scantech_)
        return;
    if (!carregado_)
        recarrega();
    // The barcode is trimmed as the map keys were, so padding does not stop a match; an unknown
    // barcode leaves the item as it was.
    const auto achado = itensScantech_.constFind(item.cod_bar.trimmed());
    if (achado == itensScantech_.constEnd())
        return;
    const ItemScantech& i = achado.value();
    item.cod_prom_scan = i.id_prom;
    item.qtd_prom_scan = i.qtd_prom;
    item.qtd_paga_scan = i.paga_prom;
    item.prec_prom_scan = i.preco_prom;
    item.desc_prom_scan = i.desc_prom;
    item.tio_item_scan = i.tipo_item;
}

QString PromocoesLoja::nomeGrupo(int grupo)
{
    QString nome;
    // An empty name comes back when the group has no row; qrySelect1 is closed on both paths.
    if (merkal_.SelectFile(QStringLiteral("1"), QStringLiteral("MERCADORIA_GRUPO_PROMOCAO"),
                           QStringLiteral("cod_prom=0") + Inteiro_Sql(grupo)))
        nome = merkal_.qrySelect1.campo(QStringLiteral("nom_prom")).asString();
    merkal_.qrySelect1.fecha();
    return nome;
}

PromocaoScantech PromocoesLoja::promocaoScantech(int codigo)
{
    PromocaoScantech p;
    if (merkal_.SelectFile(QStringLiteral("1"), QStringLiteral("SCANTECH_PROMO"),
                           QStringLiteral("id_prom=0") + Inteiro_Sql(codigo))) {
        // The fields are read while qrySelect1 is still open; it is closed below whether or not a
        // row was found.
        p.existe = true;
        p.tipo_prom = merkal_.qrySelect1.campo(QStringLiteral("tipo_prom")).asString();
        p.tit_prom = merkal_.qrySelect1.campo(QStringLiteral("tit_prom")).asString();
        p.lim_por_ticket = static_cast<int>(merkal_.qrySelect1.campo(QStringLiteral("lim_por_ticket")).asInteger());
    }
    merkal_.qrySelect1.fecha();
    return p;
}
