/*
 * Computes an item's approximate federal and state taxes, each rounded to two decimals, and
 * formats the pair for the coupon.
 */
#include "nfce/tributos_aproximados.h"

#include "base/arredondamento.h"
#include "nfce/formatos_nfce.h"

TributoAproximado Tributo_Aproximado(const std::optional<AliquotasNcm>& aliquotas,
                                     const QString& origem, double valorItem)
{
    TributoAproximado t;
    if (aliquotas) {
        // Any origin other than exactly "0", an empty one included, takes the imported-goods rate.
        const double federal = origem != QStringLiteral("0") ? aliquotas->Aliq_imp : aliquotas->Aliq_Nac;
        t.federal = Arredonda_Decimal(federal * valorItem / 100, 2);
        t.estadual = Arredonda_Decimal(aliquotas->Aliq_Est * valorItem / 100, 2);
    } else {
        // Example: an item of 10,00 without rates gives 10 × 18.1 / 100 = 1,81 federal and 10 ×
        // 12.2 / 100 = 1,22 state.
        t.federal = Arredonda_Decimal(valorItem * 18.1 / 100, 2);
        t.estadual = Arredonda_Decimal(valorItem * 12.2 / 100, 2);
    }
    return t;
}

QString Texto_Tributos_Aproximados(double federal, double estadual)
{
    return QStringLiteral("Vlr.aprox.trib.: Fed.:") + Numero_Nfe(federal, 2) + QStringLiteral(" Est.:")
         + Numero_Nfe(estadual, 2) + QStringLiteral(" ( IBPT )");
}
