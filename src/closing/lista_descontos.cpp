/*
 * Turns the two promotion summaries of a sale (quantity promotions and club promotions) into
 * discount text in two shapes. The screen shape is two parallel columns with a footer. The coupon
 * shape is caret-separated lines joined by CRLF. A quantity line's discount is its per-unit price
 * difference times the units sold. Lines below their threshold, and club lines with no discounted
 * amount, are left out of both shapes.
 */
#include "closing/lista_descontos.h"

#include "base/arredondamento.h"
#include "base/numeros.h"

namespace {

// Two decimals through the shared number formatter, for every amount in both lists.
QString Valor(double v) { return Formata_Numero(QStringLiteral("#0.00"), v); }

// Quantity shown for a promotion: units sold for the kinds that count them,
// the units left available for the others.
double Quantidade_Scantech(const LinhaPromocaoScantech& p)
{
    // Only these three kinds show units sold; any other kind, including an empty or unknown one,
    // shows the units left available.
    const bool vendida = p.tipo_prom == QLatin1String("leva_paga") || p.tipo_prom == QLatin1String("adicional_regalo")
                         || p.tipo_prom == QLatin1String("adicional_desconto");
    return vendida ? p.soma_qtd_venda : p.qtd_disponivel;
}

}  // namespace

double Desconto_Promocao_Quantidade(const LinhaPromocaoQuantidade& linha)
{
    if (!linha.alcancada())
        return 0;
    // The unit difference is rounded to 3 places before multiplying, and the product to 2. For
    // example, vlr_uni 5.00 and vlr_uni_qtd 4.50 give 0.5, and 3 units sold give 1.50.
    const double unitario = Arredonda(linha.vlr_uni - linha.vlr_uni_qtd, 3);
    return Arredonda(linha.soma_qtd_ven * unitario, 2);
}

ListaDescontos Lista_Descontos_Tela(const ResumoPromocoesQuantidade& quantidade,
                                    const ResumoPromocoesScantech& scantech, double totalVenda)
{
    ListaDescontos l;
    if (quantidade.temPromocoes) {
        l.esquerda << QStringLiteral("Lista de produtos com descontos");
        l.direita << QStringLiteral("Quantidade = Valor");
        l.esquerda << QStringLiteral("    ");
        l.direita << QStringLiteral("    ");
        for (const LinhaPromocaoQuantidade& linha : quantidade.linhas) {
            if (!linha.alcancada())
                continue;
            const double desconto = Desconto_Promocao_Quantidade(linha);
            l.esquerda << linha.nom_mer;
            l.direita << Valor_Com_Virgula(linha.soma_qtd_ven) + QStringLiteral(" = ") + Valor(desconto)
                             + QStringLiteral("(-)");
            // Rounding after each addition keeps the running total at two decimals, like the
            // amounts shown beside it.
            l.totalDescontos = Arredonda_Decimal(l.totalDescontos + desconto, 2);
        }
    }
    if (scantech.temPromocoes) {
        l.esquerda << QStringLiteral("Lista descontos - Clube de promoções");
        l.direita << QStringLiteral("Quantidade = Valor");
        l.esquerda << QString();
        l.direita << QString();
        for (const LinhaPromocaoScantech& p : scantech.linhas) {
            // Written as a negation so that zero, negative and NaN amounts are all skipped.
            if (!(p.soma_vlr_descontado > 0))
                continue;
            l.esquerda << p.nome_prom;
            l.direita << Valor_Com_Virgula(Quantidade_Scantech(p)) + QStringLiteral(" = ") + Valor(p.soma_vlr_descontado)
                             + QStringLiteral("(-)");
            l.totalDescontos = Arredonda_Decimal(l.totalDescontos + p.soma_vlr_descontado, 2);
        }
    }
    // Four footer rows, one blank, matched one to one with the four values added to the right
    // column below.
    l.esquerda << QString() << QStringLiteral("Total dos produtos: ") << QStringLiteral("Soma dos descontos: ")
               << QStringLiteral("            Total : ");
    // Products total is the sale total plus the discounts. For example, totalVenda 95 with 5 of
    // discounts shows 100, (-) 5 and 95.
    l.direita << QString() << Valor(totalVenda + l.totalDescontos) << QStringLiteral("(-)  ") + Valor(l.totalDescontos)
              << Valor(totalVenda);
    return l;
}

QString Lista_Descontos_Cupom(const ResumoPromocoesQuantidade& quantidade, const ResumoPromocoesScantech& scantech)
{
    QStringList linhas;
    if (quantidade.temPromocoes) {
        linhas << QStringLiteral("Produtos com descontos^Quantidade^Valor");
        for (const LinhaPromocaoQuantidade& linha : quantidade.linhas)
            if (linha.alcancada())
                linhas << linha.nom_mer + QLatin1Char('^') + Valor_Com_Virgula(linha.soma_qtd_ven) + QLatin1Char('^')
                              + Valor(Desconto_Promocao_Quantidade(linha)) + QStringLiteral("^(-)");
    }
    if (scantech.temPromocoes) {
        linhas << QStringLiteral("Produtos clubde de descontos^Quantidade^Valor");
        for (const LinhaPromocaoScantech& p : scantech.linhas)
            if (p.soma_vlr_descontado > 0)
                linhas << p.nome_prom.left(30) + QLatin1Char('^') + Valor_Com_Virgula(Quantidade_Scantech(p))
                              + QLatin1Char('^') + Valor(p.soma_vlr_descontado) + QStringLiteral("^(-)");
    }
    // Empty only when neither kind has promotions. A kind with promotions but no qualifying line
    // still prints its heading. Every line, the last included, ends with CRLF.
    return linhas.isEmpty() ? QString() : linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
