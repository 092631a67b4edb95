#pragma once
// Approximate taxes of an item (law of tax transparency) from the rates of
// its NCM code in the emitter's state, or fixed rates when there are none.
#include <QString>
#include <functional>
#include <optional>

// The rates of an `NcmImposto` row.
struct AliquotasNcm {
    double Aliq_Nac = 0;  // federal, national goods
    double Aliq_imp = 0;  // federal, imported goods
    double Aliq_Est = 0;  // state
};

// Looks the rates up by state code and NCM digits; nullopt when there is no row.
using BuscaAliquotasNcm = std::function<std::optional<AliquotasNcm>(int codUf, const QString& ncm)>;

struct TributoAproximado {
    double federal = 0;
    double estadual = 0;
};

// `origem` is the first character of the item's tax situation: "0" is a
// national good. Without rates: 18,1 % federal and 12,2 % state.
TributoAproximado Tributo_Aproximado(const std::optional<AliquotasNcm>& aliquotas,
                                     const QString& origem, double valorItem);

// "Vlr.aprox.trib.: Fed.:1,23 Est.:0,45 ( IBPT )".
QString Texto_Tributos_Aproximados(double federal, double estadual);
