/*
 * Settles Scantech promotions in four steps. First it checks whether any item is promoted.
 * Totaliza then totals the items of each promotion code into one line, and Aplicacoes turns those
 * totals into applications, units or an amount still to give. Distribui finally walks the items in
 * table order and hands each its share. qtd_disponivel and total_desconto are used up as items
 * take their part, so earlier items are served first and later ones may get nothing.
 */
#include "checkout/promocoes_scantech.h"

#include "base/arredondamento.h"
#include "checkout/promocoes_quantidade.h"

#include <algorithm>
#include <cmath>

namespace {

// Each kind is compared with the store's value, trimmed and lowercased when the line is built; a
// kind matching none of these changes no item.
const QString LEVA_PAGA = QStringLiteral("leva_paga");
const QString PRECO_FIXO = QStringLiteral("preco_fixo");
const QString DESCONTO_FIXO = QStringLiteral("desconto_fixo");
const QString DESCONTO_VARIAVEL = QStringLiteral("desconto_variavel");
const QString ADICIONAL_REGALO = QStringLiteral("adicional_regalo");
const QString ADICIONAL_DESCONTO = QStringLiteral("adicional_desconto");

double dec(double v, int casas) { return Arredonda_Decimal(v, casas); }
double plain(double v, int casas) { return Arredonda(v, casas); }

bool Tem_Promocao_Scantech(const ItemVenda& item)
{
    return Item_Elegivel_Promocao(item) && item.qtd_prom_scan > 0 && item.cod_prom_scan > 0;
}

LinhaPromocaoScantech* Linha_Da_Promocao(std::vector<LinhaPromocaoScantech>& linhas, int codigo)
{
    for (LinhaPromocaoScantech& l : linhas)
        if (l.cod_prom == codigo)
            return &l;
    return nullptr;
}

bool Adicional(const QString& tipo) { return tipo == ADICIONAL_REGALO || tipo == ADICIONAL_DESCONTO; }

// The item at the price it was registered at, without discount.
void Restaura(ItemVenda& item)
{
    item.vlr_uni = item.vlr_uni_arm_qtd;
    item.sub_tot = dec(item.qtd_ven * item.vlr_uni, 2);
    item.vlr_desc_i_scan = 0;
}

void Restaura_Se_Mudou(ItemVenda& item)
{
    if (item.vlr_uni != item.vlr_uni_arm_qtd)
        Restaura(item);
}

// A discount taken off the item's total, out of what the promotion has left.
void Desconta(ItemVenda& item, LinhaPromocaoScantech& p, double desconto)
{
    // The item's discount is replaced, not added to. 10.00 for 2 units less 2.50 gives 7.50, or
    // 3.75 each.
    if (!(desconto > 0))
        return;
    item.sub_tot = dec(item.sub_tot - desconto, 2);
    item.vlr_uni = dec(item.sub_tot / item.qtd_ven, 2);
    item.vlr_desc_i_scan = desconto;
    p.soma_vlr_descontado = dec(p.soma_vlr_descontado + desconto, 2);
    p.total_desconto = dec(p.total_desconto - desconto, 2);
}

// Half the item's total, at most what is left to distribute.
double Metade_Ate_O_Resto(const ItemVenda& item, const LinhaPromocaoScantech& p)
{
    // A 9.00 item with 3.00 left takes 3.00; with 10.00 left it takes 4.50.
    return std::min(dec(item.sub_tot * 0.5, 2), p.total_desconto);
}

void Totaliza(const ItemVenda& item, LinhaPromocaoScantech& p)
{
    const double q = item.qtd_ven;
    if (q > p.leva_paga_maior_qtd)
        p.leva_paga_maior_qtd = q;
    // Other kinds count every item as a condition item. The extra kinds count items tagged "c" as
    // condition, which also resets qtd_prom. The rest count as benefit, valued at the last benefit
    // item's price (gift) or at that percentage of it.
    if (!Adicional(p.tipo_prom)) {
        p.soma_qtd_venda = dec(p.soma_qtd_venda + q, 3);
    } else if (item.tio_item_scan != QLatin1String("c")) {
        p.soma_qtd_beneficio = dec(p.soma_qtd_beneficio + q, 3);
        p.vlr_unit_Beneficio =
            p.tipo_prom == ADICIONAL_REGALO ? item.vlr_uni : dec(p.desc_prom * item.vlr_uni / 100, 2);
    } else {
        p.soma_qtd_venda = dec(p.soma_qtd_venda + q, 3);
        p.qtd_prom = item.qtd_prom_scan;
    }
    p.qtd_disponivel = p.soma_qtd_venda;
}

void Aplicacoes(LinhaPromocaoScantech& p)
{
    // Whole applications, capped by the per-coupon limit when one is set: 7 units at 3 per
    // application give 2.
    double n = p.soma_qtd_venda == 0 || p.qtd_prom == 0 ? 0 : Parte_Inteira(p.soma_qtd_venda / p.qtd_prom);
    if (p.limite_por_tichek > 0)
        n = std::min(n, double(p.limite_por_tichek));
    const QString& tipo = p.tipo_prom;
    if (tipo == DESCONTO_VARIAVEL) {
        // This kind counts units, not applications. With 2 per application and a limit of 3, 8
        // units sold are cut to 6 available.
        const double maximo = plain(p.qtd_prom * p.limite_por_tichek, 2);
        if (p.soma_qtd_venda > maximo && p.limite_por_tichek > 0) {
            p.soma_qtd_venda = maximo;
            p.qtd_disponivel = p.soma_qtd_venda;
        }
    } else if (Adicional(tipo)) {
        // Benefit units also cap the applications. 4 condition units at 2 each, with 1 benefit
        // unit worth 5.00, give one application and 5.00 to give.
        if (p.soma_qtd_venda > 0 && p.soma_qtd_beneficio > 0) {
            n = std::min(n, p.soma_qtd_beneficio);
            p.qtd_disponivel = n;
            p.total_desconto = plain(n * p.vlr_unit_Beneficio, 2);
        }
    } else if (tipo == DESCONTO_FIXO) {
        p.qtd_disponivel = n;
        p.total_desconto = plain(n * p.desc_prom, 2);
    } else if (tipo == LEVA_PAGA) {
        // One free unit per application.
        p.qtd_disponivel = n;
        // Buy 3, pay 2, with 7 sold at 4.00: two applications, 8.00 to give.
        p.total_desconto = plain(n * p.vlr_uni_venda, 2);
    } else if (tipo == PRECO_FIXO) {
        // 2 units per application over 2 applications put 4 units at the fixed price.
        p.qtd_disponivel = plain(p.qtd_prom * n, 2);
    }
}

bool Abaixo_Da_Quantidade(const LinhaPromocaoScantech& p)
{
    return plain(p.qtd_prom, 3) > plain(p.soma_qtd_venda, 3);
}

void Preco_Fixo(ItemVenda& item, LinhaPromocaoScantech& p)
{
    if (Abaixo_Da_Quantidade(p)) {
        Restaura_Se_Mudou(item);
        return;
    }
    const double q = item.qtd_ven;
    const double a = p.qtd_disponivel;
    // Units left for the fixed price: none means the registered price.
    if (a <= 0) {
        Restaura_Se_Mudou(item);
        return;
    }
    const double totalAntes = item.sub_tot;
    double totalNovo = 0, e = 0;
    // With 4 units left and an item of 5 at 4.00 against a fixed price of 3.00: 12.00 + 4.00 =
    // 16.00, 4.00 off, 3.20 each, nothing left for later items.
    if (q >= a) {
        e = a;
        totalNovo = dec(plain(e * p.preco_prom, 2) + plain(item.vlr_uni_arm_qtd * plain(q - e, 2), 2), 2);
    } else {
        item.vlr_uni = p.preco_prom;
        totalNovo = dec(q * item.vlr_uni, 2);
        e = q;
    }
    item.sub_tot = totalNovo;
    item.vlr_uni = dec(totalNovo / q, 2);
    item.vlr_desc_i_scan = dec(totalAntes - totalNovo, 2);
    // Units are used up only when the item came out cheaper than before.
    if (item.vlr_desc_i_scan > 0) {
        p.qtd_disponivel = dec(p.qtd_disponivel - e, 2);
        p.soma_vlr_descontado = dec(item.vlr_desc_i_scan + p.soma_vlr_descontado, 2);
    }
}

void Desconto_Variavel(ItemVenda& item, LinhaPromocaoScantech& p)
{
    if (Abaixo_Da_Quantidade(p) || p.qtd_disponivel <= 0) {
        Restaura_Se_Mudou(item);
        return;
    }
    const double q = item.qtd_ven;
    const double a = p.qtd_disponivel;
    double b = 0, totalNovo = 0, e = 0;
    // The percentage applies to the available units at the registered price, and the rest pay full
    // price. With 6 left, 8 units at 2.50 and 10%: 15.00 less 1.50, plus 5.00, makes 18.50.
    if (q >= a) {
        e = a;
        const double g = plain(e * item.vlr_uni_arm_qtd, 2);
        b = plain(p.desc_prom * g / 100, 2);
        totalNovo = dec(plain(g - b, 2) + plain(item.vlr_uni_arm_qtd * plain(q - e, 2), 2), 2);
    } else {
        b = dec(p.desc_prom * item.sub_tot / 100, 2);
        totalNovo = dec(item.sub_tot - b, 2);
        e = q;
    }
    item.sub_tot = totalNovo;
    item.vlr_uni = dec(totalNovo / q, 2);
    item.vlr_desc_i_scan = b;
    if (b > 0) {
        p.soma_vlr_descontado = dec(p.soma_vlr_descontado + b, 2);
        p.qtd_disponivel = dec(p.qtd_disponivel - e, 2);
    }
}

void Leva_Paga(ItemVenda& item, LinhaPromocaoScantech& p)
{
    const double q = item.qtd_ven;
    if (Abaixo_Da_Quantidade(p) || p.qtd_disponivel <= 0) {
        if (item.sub_tot != dec(q * item.vlr_uni_arm_qtd, 2))
            Restaura(item);
        return;
    }
    double a = 0;
    // While the applications left cover the largest item quantity, each item takes half its unit
    // price per unit, up to what is left. 8.00 over 1-unit items at 4.00 gives 2.00 to each of the
    // first four. Otherwise only an item as large as the largest takes all that remains.
    if (p.qtd_disponivel >= p.leva_paga_maior_qtd) {
        if (p.total_desconto > 0) {
            a = dec(item.vlr_uni_arm_qtd * 0.5, 2);
            if (q > 1)
                a = dec(a * q, 2);
            a = std::min(a, p.total_desconto);
        }
    } else if (q >= p.leva_paga_maior_qtd) {
        a = p.total_desconto;
    }
    Desconta(item, p, a);
}

void Distribui(ItemVenda& item, LinhaPromocaoScantech& p)
{
    const QString& tipo = p.tipo_prom;
    if (tipo == PRECO_FIXO) {
        Preco_Fixo(item, p);
    } else if (tipo == DESCONTO_VARIAVEL) {
        Desconto_Variavel(item, p);
    } else if (tipo == LEVA_PAGA) {
        Leva_Paga(item, p);
    } else if (tipo == ADICIONAL_DESCONTO) {
        // Only benefit items tagged "b" take part; condition items go back to the registered price
        // if changed.
        if (item.tio_item_scan == QLatin1String("b") && p.total_desconto > 0)
            Desconta(item, p, Metade_Ate_O_Resto(item, p));
        else
            Restaura_Se_Mudou(item);
    } else if (tipo == DESCONTO_FIXO || tipo == ADICIONAL_REGALO) {
        // Every item of the line, condition items included, takes up to half its total until the
        // amount runs out.
        if (p.total_desconto > 0)
            Desconta(item, p, Metade_Ate_O_Resto(item, p));
        else
            Restaura_Se_Mudou(item);
    }
}

}  // namespace

double Parte_Inteira(double valor)
{
    return std::floor(valor + 1e-9);
}

ResumoPromocoesScantech Aplica_Promocoes_Scantech(std::vector<ItemVenda>& itens,
                                                  const std::function<PromocaoScantech(int codigo)>& promocao)
{
    ResumoPromocoesScantech r;
    for (const ItemVenda& item : itens)
        if (Tem_Promocao_Scantech(item))
            r.temPromocoes = true;
    if (!r.temPromocoes)
        return r;

    for (const ItemVenda& item : itens) {
        if (!Tem_Promocao_Scantech(item))
            continue;
        // Lines are keyed by promotion code alone; the first item of a code fixes its quantities
        // and prices.
        LinhaPromocaoScantech* p = Linha_Da_Promocao(r.linhas, item.cod_prom_scan);
        if (!p) {
            const PromocaoScantech lida = promocao ? promocao(item.cod_prom_scan) : PromocaoScantech{};
            LinhaPromocaoScantech nova;
            nova.cod_prom = item.cod_prom_scan;
            nova.tipo_prom = lida.tipo_prom.trimmed().toLower();
            nova.nome_prom = lida.tit_prom.left(40);
            nova.limite_por_tichek = lida.lim_por_ticket;
            nova.tipo_item = item.tio_item_scan;
            nova.qtd_prom = item.qtd_prom_scan;
            nova.qtd_pag = item.qtd_paga_scan;
            nova.preco_prom = item.prec_prom_scan;
            nova.desc_prom = item.desc_prom_scan;
            nova.vlr_uni_venda = item.vlr_uni_arm_qtd;
            r.linhas.push_back(nova);
            p = &r.linhas.back();
        }
        Totaliza(item, *p);
    }
    // Every line is fully totalled before its applications are worked out, and every application
    // before distribution starts.
    for (LinhaPromocaoScantech& p : r.linhas)
        Aplicacoes(p);
    for (ItemVenda& item : itens)
        if (Tem_Promocao_Scantech(item))
            Distribui(item, *Linha_Da_Promocao(r.linhas, item.cod_prom_scan));
    return r;
}

void Desfaz_Promocoes_Scantech(std::vector<ItemVenda>& itens)
{
    // Any item with a Scantech code is checked, active or not.
    for (ItemVenda& item : itens)
        if (item.cod_prom_scan > 0 && item.sub_tot != dec(item.qtd_ven * item.vlr_uni_arm_qtd, 2))
            Restaura(item);
}
