// The item blocks of the note request: products, fuel data and the tax
// groups of each item, written into a buffer that goes after the totals.
#include "nfce/requisicao_nfce.h"

#include "base/arredondamento.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "nfce/formatos_nfce.h"
#include "nfce/rateio_nfce.h"

#include <QDate>

namespace {

constexpr int kCampo = 4;   // item fields
constexpr int kGrupo = 6;   // tax group headers
constexpr int kImposto = 8; // tax fields

QString Dinheiro(double v) { return Numero_Nfe(v, 2); }

// Rounds base × rate / 100 to 2 places, e.g. 123.45 at 18 gives 22.221, written as 22.22.
double Percentual(double base, double aliquota) { return Arredonda_Decimal(base * aliquota / 100, 2); }

// The fuel group is written only when an item's adc10, trimmed, equals this exact text.
const QString kMarcaCombustivel = QStringLiteral("123 KZT E COMBUSTIVEL 123");

// "GLP^LP=1.5^Nn=2^Ni=3^vPt=4" -> the value after "<rotulo>=".
QString Valor_Combustivel(const QString& adc1, const QString& rotulo)
{
    // Returns the first part that starts with the label plus "=", or an empty string when none
    // does. The "=" keeps "LP" from matching "LPX=", and a part with no "=", such as "GLP", never
    // matches.
    for (const QString& parte : adc1.split(QLatin1Char('^')))
        if (parte.startsWith(rotulo + QLatin1Char('=')))
            return parte.mid(rotulo.size() + 1);
    return QString();
}

}  // namespace

// Per-item values handed to the ICMS writers. Discount, freight, insurance and other charges are
// either the item's own values or its prorated share of the note's.
struct RequisicaoNfce::ValoresItem {
    double valor = 0;  // the item's value
    PrecoUnitarioNfce preco;
    double desconto = 0, frete = 0, seguro = 0, outras = 0;
    TributoAproximado tributos;
};

// Under the normal regime this is the last two characters of st_pro, e.g. "060" gives 60.
// Otherwise it is everything after the origin digit, e.g. "0102" gives 102. Non-numeric text gives
// 0.
int RequisicaoNfce::situacaoTributaria(const RegistroItens& item) const
{
    const QString st = item.st_pro.trimmed();
    return (regimeNormal() ? st.right(2) : st.mid(1)).toInt();
}

QString RequisicaoNfce::ncmDoItem(const RegistroItens& item) const
{
    static const QString semNcm = QStringLiteral("00000000");
    const QString ncm = Apenas_Digitos(item.cod_ncm);
    // "00000000" is written when the NCM has no non-zero digits, when ncmValido is unset, or when
    // it rejects the code.
    if (ncm.toLongLong() <= 0 || !ncmValido || !ncmValido(ncm))
        return semNcm;
    // A line of ncmComFimVigencia matches on the trimmed text before "="; a valid date of today or
    // earlier also forces "00000000", while an unparseable date is ignored.
    for (const QString& linha : ncmComFimVigencia) {
        if (Antes_De(linha, QLatin1Char('=')).trimmed() != ncm)
            continue;
        const QDate fim = QDate::fromString(Depois_De(linha, QLatin1Char('=')).trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (fim.isValid() && fim <= relogio().hoje())
            return semNcm;
    }
    return ncm;
}

void RequisicaoNfce::GeraProdutos_Memo_4g()
{
    const RegistroNotas& n = nota_.tblNotas;
    const auto& itens = nota_.tblItens;
    std::vector<double> valores;
    // If any item has its own discount, every item uses its own discount, even 0, and the note's
    // discount is not prorated. Freight, insurance and other charges switch together in the same
    // way.
    bool descontoProprio = false, acessoriasProprias = false;
    for (const RegistroItens& item : itens) {
        valores.push_back(item.sub_tot_pro);
        descontoProprio = descontoProprio || item.vlr_desconto > 0;
        acessoriasProprias = acessoriasProprias || item.vlr_frete > 0 || item.vlr_seguro > 0 || item.vlr_outras > 0;
    }
    const double P = n.vlr_tot_pro_not;
    // Each note-level value is spread over the items by subtotal against the note's products total
    // P; only the discount call passes true.
    const std::vector<double> descontos = Rateia_Valor(n.vlr_desc_not, valores, P, true);
    const std::vector<double> fretes = Rateia_Valor(n.vlr_fre_not, valores, P, false);
    const std::vector<double> seguros = Rateia_Valor(n.vlr_seg_not, valores, P, false);
    const std::vector<double> outras = Rateia_Valor(n.vlr_out_not, valores, P, false);

    for (std::size_t i = 0; i < itens.size(); ++i) {
        const RegistroItens& item = itens[i];
        ValoresItem v;
        v.valor = item.sub_tot_pro;
        // The unit price and its number of decimals are used both for vuncom and for the taxable
        // unit price below.
        v.preco = Preco_Unitario_Nfce(item.qtd_pro, item.vlr_uni_pro, v.valor);
        v.desconto = descontoProprio ? item.vlr_desconto : descontos[i];
        v.frete = acessoriasProprias ? item.vlr_frete : fretes[i];
        v.seguro = acessoriasProprias ? item.vlr_seguro : seguros[i];
        v.outras = acessoriasProprias ? item.vlr_outras : outras[i];

        const QString ncm = Apenas_Digitos(item.cod_ncm);
        std::optional<AliquotasNcm> aliquotas;
        // Rates are looked up with the emitter's state code and the raw NCM digits, not with the
        // value ncmDoItem writes.
        if (buscaAliquotasNcm)
            aliquotas = buscaAliquotasNcm(empresa_.COD_UF_EMI, ncm);
        v.tributos = Tributo_Aproximado(aliquotas, item.st_pro.trimmed().left(1), v.valor);
        // The item's approximate tax is rounded from its two parts; each note sum is rounded again
        // at every step.
        const double totalItem = Arredonda_Decimal(v.tributos.federal + v.tributos.estadual, 2);
        federal_ = Arredonda_Decimal(federal_ + v.tributos.federal, 2);
        estadual_ = Arredonda_Decimal(estadual_ + v.tributos.estadual, 2);
        tributos_ = Arredonda_Decimal(tributos_ + totalItem, 2);

        const int situacao = situacaoTributaria(item);
        // The same GTIN, or "SEM GTIN", is written for both cean and ceantrib.
        const QString cean = Gtin_Valido(item.cod_bar, faixasGtin) ? item.cod_bar.trimmed() : QStringLiteral("SEM GTIN");
        // The item's own CFOP is used, falling back to the note's CFOP.
        QString cfop = Apenas_Digitos(item.cfop_item);
        if (cfop.isEmpty())
            cfop = Apenas_Digitos(n.cfop_not);
        // A taxable quantity that is not positive falls back to the sale quantity. When the two
        // quantities differ, the taxable unit price is value / taxable quantity at the same
        // decimals, e.g. 12.00 over 24 gives 0.50.
        const double qtdTrib = item.qtd_pro_trib > 0 ? item.qtd_pro_trib : item.qtd_pro;
        const double unitarioTrib = qtdTrib == item.qtd_pro
                                        ? v.preco.valor
                                        : Arredonda_Decimal(Divide(v.valor, qtdTrib), v.preco.casas);
        // indtot is "0" for situation 99, and for 98 unless adc3 is "TOTALIZA"; every other item
        // counts toward the total.
        QString indTot = QStringLiteral("1");
        if (situacao == 99 || (situacao == 98 && item.adc3.trimmed() != QStringLiteral("TOTALIZA")))
            indTot = QStringLiteral("0");

        itens_.secao(QStringLiteral("det"));
        itens_.secao(QStringLiteral("Prod"));
        itens_.valor(kCampo, QStringLiteral("cprod"), item.cod_pro);
        // In homologation only the first item's description is replaced.
        itens_.valor(kCampo, QStringLiteral("xprod"),
                     homologacao() && i == 0
                         ? QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                         : Texto_Nfe(item.nom_pro));
        itens_.valor(kCampo, QStringLiteral("cean"), cean);
        itens_.valor(kCampo, QStringLiteral("ncm"), ncmDoItem(item));
        itens_.valor(kCampo, QStringLiteral("cfop"), cfop);
        itens_.valor(kCampo, QStringLiteral("ucom"), item.un_pro.trimmed());
        itens_.valor(kCampo, QStringLiteral("qcom"), Numero_Nfe(item.qtd_pro, 4));
        itens_.valor(kCampo, QStringLiteral("vuncom"), Numero_Nfe(v.preco.valor, v.preco.casas));
        itens_.valor(kCampo, QStringLiteral("vprod"), Dinheiro(v.valor));
        itens_.valor(kCampo, QStringLiteral("ceantrib"), cean);
        itens_.valor(kCampo, QStringLiteral("utrib"),
                     item.un_prod_trib.trimmed().isEmpty() ? item.un_pro.trimmed() : item.un_prod_trib.trimmed());
        itens_.valor(kCampo, QStringLiteral("qtrib"), Numero_Nfe(qtdTrib, 4));
        itens_.valor(kCampo, QStringLiteral("vuntrib"), Numero_Nfe(unitarioTrib, v.preco.casas));
        if (v.frete > 0)
            itens_.valor(kCampo, QStringLiteral("vFrete"), Dinheiro(v.frete));
        if (v.seguro > 0)
            itens_.valor(kCampo, QStringLiteral("vseg"), Dinheiro(v.seguro));
        if (v.desconto > 0)
            itens_.valor(kCampo, QStringLiteral("vdesc"), Dinheiro(v.desconto));
        if (v.outras > 0)
            itens_.valor(kCampo, QStringLiteral("voutro"), Dinheiro(v.outras));
        itens_.valor(kCampo, QStringLiteral("indtot"), indTot);
        // The list mixes normal-regime CSTs and Simples CSOSNs because situacaoTributaria returns
        // either one by regime. A positive own CEST is always written; otherwise only the listed
        // situations get 9999999, and the rest get no CEST line.
        static const QList<int> exigemCest = {10, 30, 60, 70, 90, 201, 202, 203, 500, 900};
        if (item.cod_CEST > 0)
            itens_.valor(kCampo, QStringLiteral("CEST"), QString::number(item.cod_CEST));
        else if (exigemCest.contains(situacao))
            itens_.valor(kCampo, QStringLiteral("CEST"), QStringLiteral("9999999"));
        // cBenef is written only for situations 1 through 89.
        if (situacao >= 1 && situacao <= 89)
            itens_.valor(kCampo, QStringLiteral("cBenef"), item.cBenef.trimmed());

        // The fuel group needs both printAdc and the marker; its values come from adc2 through
        // adc9, and the four split values are written only when adc1 is not blank.
        if (item.printAdc && item.adc10.trimmed() == kMarcaCombustivel) {
            itens_.secao(QStringLiteral("COMB"), kGrupo);
            itens_.valor(kImposto, QStringLiteral("CPRODANP"), item.adc2.trimmed());
            itens_.valor(kImposto, QStringLiteral("DESCANP"), Texto_Nfe(item.desc_anp));
            itens_.valor(kImposto, QStringLiteral("CODIF"), QString());
            itens_.valor(kImposto, QStringLiteral("QTEMP"), item.adc4.trimmed());
            itens_.valor(kImposto, QStringLiteral("UFCONS"), item.adc5.trimmed());
            itens_.valor(kImposto, QStringLiteral("cUfOrig"), item.adc6.trimmed());
            itens_.valor(kImposto, QStringLiteral("indImport"), item.adc7.trimmed());
            itens_.valor(kImposto, QStringLiteral("pOrig"), item.adc8.trimmed());
            itens_.valor(kImposto, QStringLiteral("pBio"), item.adc9.trimmed());
            if (!item.adc1.trimmed().isEmpty()) {
                itens_.valor(kImposto, QStringLiteral("pGlp"), Valor_Combustivel(item.adc1, QStringLiteral("LP")));
                itens_.valor(kImposto, QStringLiteral("pGNn"), Valor_Combustivel(item.adc1, QStringLiteral("Nn")));
                itens_.valor(kImposto, QStringLiteral("pGNi"), Valor_Combustivel(item.adc1, QStringLiteral("Ni")));
                itens_.valor(kImposto, QStringLiteral("vPart"), Valor_Combustivel(item.adc1, QStringLiteral("vPt")));
            }
        }

        itens_.secao(QStringLiteral("IMPOSTO"));
        itens_.valor(kCampo, QStringLiteral("vTotTrib"), Dinheiro(totalItem));
        // A non-zero ISS rate makes the item a service: it gets an ISSQN group instead of an ICMS
        // group, its value adds to servicos_, and its PIS and COFINS go to the service sums.
        const bool servico = item.iss_aliq != 0;
        if (!servico) {
            if (regimeNormal())
                GeraICMS_ISS_RN_Memo_4g(item, v);
            else
                GeraICMS_ISS_Simples_Memo_4g(item, v);
        } else {
            servicos_ = Arredonda_Decimal(servicos_ + v.valor, 2);
            GeraISSQN(item);
        }
        GeraPIS_Memo(item, servico);
        GeraCofins_Memo(item, servico);
    }
}

void RequisicaoNfce::Gera_rotulo_vbcFcp_pFcp_vFcp(const QString& rotuloBase, const QString& rotuloAliquota,
                                                  const QString& rotuloValor, double base, double aliquota,
                                                  double valor)
{
    itens_.valor(kImposto, rotuloBase, Dinheiro(base));
    itens_.valor(kImposto, rotuloAliquota, Dinheiro(aliquota));
    itens_.valor(kImposto, rotuloValor, Dinheiro(valor));
}

// The FCP lines of the groups that carry own ICMS, substitution or retained
// substitution.
void RequisicaoNfce::GeraFcpDoItem(const RegistroItens& item, bool proprio, bool st, bool retido)
{
    // Each FCP block is written only when its own rate is positive.
    if (proprio && item.pFcp > 0) {
        Gera_rotulo_vbcFcp_pFcp_vFcp(QStringLiteral("vbcFcp"), QStringLiteral("pFcp"), QStringLiteral("vFcp"),
                                     item.bc_fcp, item.pFcp, item.vlr_fcp);
        vFcp_ = Arredonda_Decimal(vFcp_ + item.vlr_fcp, 2);
    }
    if (st && item.pFcpSt > 0) {
        Gera_rotulo_vbcFcp_pFcp_vFcp(QStringLiteral("vbcFcpSt"), QStringLiteral("pFcpSt"), QStringLiteral("vFcpSt"),
                                     item.bc_fcp_st, item.pFcpSt, item.vlr_fcp_st);
        vFcpSt_ = Arredonda_Decimal(vFcpSt_ + item.vlr_fcp_st, 2);
    }
    if (retido && item.pFcpRet > 0) {
        // The retained FCP is computed from vbcStRet × pFcpRet rather than read from the item,
        // e.g. 200.00 at 2 gives 4.00.
        const double valor = Percentual(item.vbcStRet, item.pFcpRet);
        Gera_rotulo_vbcFcp_pFcp_vFcp(QStringLiteral("vbcFcpStRet"), QStringLiteral("pFcpStRet"),
                                     QStringLiteral("vFcpStRet"), item.vbcStRet, item.pFcpRet, valor);
        vFcpStRet_ = Arredonda_Decimal(vFcpStRet_ + valor, 2);
    }
}

void RequisicaoNfce::GeraSubstituicao(const RegistroItens& item, const QString& rotuloModalidade,
                                      const QString& modalidade)
{
    itens_.valor(kImposto, rotuloModalidade, modalidade);
    itens_.valor(kImposto, QStringLiteral("pmvast"), Dinheiro(item.perc_adc_icms_subts));
    itens_.valor(kImposto, QStringLiteral("vbcst"), Dinheiro(item.bc_icms_s));
    itens_.valor(kImposto, QStringLiteral("picmsst"), Dinheiro(item.icm_pro_st));
    // vicmsst is computed as bc_icms_s × icm_pro_st, e.g. 100.00 at 18 gives 18.00.
    itens_.valor(kImposto, QStringLiteral("vicmsst"), Dinheiro(Percentual(item.bc_icms_s, item.icm_pro_st)));
}

void RequisicaoNfce::GeraICMS_ISS_RN_Memo_4g(const RegistroItens& item, const ValoresItem& v)
{
    Q_UNUSED(v);
    const QString st = item.st_pro.trimmed();
    // The origin is the first character of st_pro and the CST is its last two.
    const QString origem = st.left(1);
    const QString cst = st.right(2);
    // The own ICMS is recomputed from base × rate, not read from the item.
    const double vicms = Percentual(item.bc_icms, item.icm_pro);
    // Margin of value added ("4") when the item has one, else the list price ("5").
    const QString modalidadeSt = item.perc_adc_icms_subts > 0 ? QStringLiteral("4") : QStringLiteral("5");
    auto cabecalho = [&](const QString& grupo) {
        itens_.secao(grupo, kGrupo);
        itens_.valor(kImposto, QStringLiteral("orig"), origem);
        itens_.valor(kImposto, QStringLiteral("cst"), cst);
    };
    auto proprio = [&](bool reducao) {
        itens_.valor(kImposto, QStringLiteral("modbc"), QStringLiteral("3"));
        if (reducao)
            itens_.valor(kImposto, QStringLiteral("predbc"), Dinheiro(item.perc_red_icms));
        itens_.valor(kImposto, QStringLiteral("vbc"), Dinheiro(item.bc_icms));
        itens_.valor(kImposto, QStringLiteral("picms"), Dinheiro(item.icm_pro));
        itens_.valor(kImposto, QStringLiteral("vicms"), Dinheiro(vicms));
    };
    // The monophasic tax is quantity × icm_pro used as a per-unit rate, e.g. 40 × 1.2345 gives
    // 49.38. The quantity totals are summed unrounded.
    auto monofasico = [&](const QString& q, const QString& aliquota, const QString& valor, bool retido) {
        const double imposto = Arredonda_Decimal(item.qtd_pro * item.icm_pro, 2);
        itens_.valor(kImposto, q, Numero_Nfe(item.qtd_pro, 4));
        itens_.valor(kImposto, aliquota, Numero_Nfe(item.icm_pro, 4));
        itens_.valor(kImposto, valor, Dinheiro(imposto));
        if (retido) {
            temMonoRet_ = true;
            qBCMonoRet_ += item.qtd_pro;
            vIcmsMonoRet_ = Arredonda_Decimal(vIcmsMonoRet_ + imposto, 2);
        } else {
            temMono_ = true;
            qBCMono_ += item.qtd_pro;
            vIcmsMono_ = Arredonda_Decimal(vIcmsMono_ + imposto, 2);
        }
    };

    // Only the CSTs listed in this chain write an ICMS group; any other CST leaves the item
    // without one.
    if (cst == QStringLiteral("00")) {
        cabecalho(QStringLiteral("ICMS00"));
        proprio(false);
        GeraFcpDoItem(item, true, false, false);
    } else if (cst == QStringLiteral("02") || cst == QStringLiteral("15")) {
        cabecalho(QStringLiteral("ICMS") + cst);
        monofasico(QStringLiteral("qbcMono"), QStringLiteral("adRemIcms"), QStringLiteral("vIcmsMono"), false);
    } else if (cst == QStringLiteral("10")) {
        cabecalho(QStringLiteral("ICMS10"));
        proprio(false);
        GeraSubstituicao(item, QStringLiteral("modbcst"), modalidadeSt);
        GeraFcpDoItem(item, true, true, false);
    } else if (cst == QStringLiteral("20")) {
        cabecalho(QStringLiteral("ICMS20"));
        proprio(true);
        GeraFcpDoItem(item, true, false, false);
    } else if (cst == QStringLiteral("30")) {
        cabecalho(QStringLiteral("ICMS30"));
        GeraSubstituicao(item, QStringLiteral("modbcst"), modalidadeSt);
        GeraFcpDoItem(item, false, true, false);
    } else if (cst == QStringLiteral("40") || cst == QStringLiteral("41") || cst == QStringLiteral("50")) {
        cabecalho(QStringLiteral("ICMS40"));
    } else if (cst == QStringLiteral("51")) {
        // Deferral: the operation's ICMS, the deferred part and what is left.
        const double deferido = Percentual(vicms, item.pIcmsDif);
        cabecalho(QStringLiteral("ICMS51"));
        itens_.valor(kImposto, QStringLiteral("modbc"), QStringLiteral("3"));
        itens_.valor(kImposto, QStringLiteral("vbc"), Dinheiro(item.bc_icms));
        itens_.valor(kImposto, QStringLiteral("picms"), Dinheiro(item.icm_pro));
        itens_.valor(kImposto, QStringLiteral("vicmsOp"), Dinheiro(vicms));
        itens_.valor(kImposto, QStringLiteral("pDif"), Dinheiro(item.pIcmsDif));
        itens_.valor(kImposto, QStringLiteral("vicmsDif"), Dinheiro(deferido));
        itens_.valor(kImposto, QStringLiteral("vicms"), Dinheiro(Arredonda_Decimal(vicms - deferido, 2)));
        GeraFcpDoItem(item, true, false, false);
    } else if (cst == QStringLiteral("53")) {
        cabecalho(QStringLiteral("ICMS53"));
    } else if (cst == QStringLiteral("60")) {
        cabecalho(QStringLiteral("ICMS60"));
        // The retained values are copied from the item as stored.
        itens_.valor(kImposto, QStringLiteral("vbcstret"), Dinheiro(item.vbcStRet));
        itens_.valor(kImposto, QStringLiteral("pSt"), Dinheiro(item.pSt));
        itens_.valor(kImposto, QStringLiteral("vicmsstret"), Dinheiro(item.vIcmStRet));
        GeraFcpDoItem(item, false, false, true);
    } else if (cst == QStringLiteral("61")) {
        cabecalho(QStringLiteral("ICMS61"));
        monofasico(QStringLiteral("qBCMonoRet"), QStringLiteral("adRemIcmsRet"), QStringLiteral("vIcmsMonoRet"), true);
    } else if (cst == QStringLiteral("70")) {
        cabecalho(QStringLiteral("ICMS70"));
        proprio(true);
        GeraSubstituicao(item, QStringLiteral("modbcst"), modalidadeSt);
        GeraFcpDoItem(item, true, true, false);
    } else if (cst == QStringLiteral("90")) {
        cabecalho(QStringLiteral("ICMS90"));
        // The reduction line is written only when the item has a positive reduction percentage.
        proprio(item.perc_red_icms > 0);
        GeraSubstituicao(item, QStringLiteral("modbcst"), modalidadeSt);
        GeraFcpDoItem(item, true, true, false);
    }
}

void RequisicaoNfce::GeraICMS_ISS_Simples_Memo_4g(const RegistroItens& item, const ValoresItem& v)
{
    const QString st = item.st_pro.trimmed();
    const QString origem = st.left(1);
    // The CSOSN is everything after the origin digit, e.g. "0102" gives 102; a CSOSN not handled
    // by the switch writes no ICMS group.
    const int csosn = st.mid(1).toInt();
    const QString modalidadeSt = item.perc_adc_icms_subts > 0 ? QStringLiteral("4") : QStringLiteral("5");
    auto cabecalho = [&](const QString& grupo, const QString& codigo) {
        itens_.secao(grupo, kGrupo);
        itens_.valor(kImposto, QStringLiteral("orig"), origem);
        itens_.valor(kImposto, QStringLiteral("csosn"), codigo);
    };
    auto credito = [&] {
        itens_.valor(kImposto, QStringLiteral("pCredsn"), Dinheiro(item.Aliq_Cred_Icms));
        // The credit is the item value × Aliq_Cred_Icms, e.g. 100.00 at 1.25 gives 1.25.
        itens_.valor(kImposto, QStringLiteral("vCredIcmssn"), Dinheiro(Percentual(v.valor, item.Aliq_Cred_Icms)));
    };

    switch (csosn) {
    case 101:
        cabecalho(QStringLiteral("ICMSSN101"), QStringLiteral("101"));
        credito();
        break;
    // These four CSOSNs share the ICMSSN102 header but carry their own code.
    case 102: case 103: case 300: case 400:
        cabecalho(QStringLiteral("ICMSSN102"), QString::number(csosn));
        break;
    case 201:
        cabecalho(QStringLiteral("ICMSSN201"), QStringLiteral("201"));
        GeraSubstituicao(item, QStringLiteral("modbcst"), modalidadeSt);
        GeraFcpDoItem(item, false, true, false);
        credito();
        break;
    case 202: case 203:
        cabecalho(QStringLiteral("ICMSSN202"), QString::number(csosn));
        GeraSubstituicao(item, QStringLiteral("modbcst"), modalidadeSt);
        GeraFcpDoItem(item, false, true, false);
        break;
    case 500:
        cabecalho(QStringLiteral("ICMSSN500"), QStringLiteral("500"));
        itens_.valor(kImposto, QStringLiteral("vbcstret"), Dinheiro(item.vbcStRet));
        itens_.valor(kImposto, QStringLiteral("pSt"), Dinheiro(item.pSt));
        itens_.valor(kImposto, QStringLiteral("vicmsstret"), Dinheiro(item.vIcmStRet));
        GeraFcpDoItem(item, false, false, true);
        break;
    case 98: case 900:
        // CSOSN 98 is written as 900; the substitution modality here is always "3".
        cabecalho(QStringLiteral("ICMSSN900"), QStringLiteral("900"));
        itens_.valor(kImposto, QStringLiteral("modbc"), QStringLiteral("3"));
        itens_.valor(kImposto, QStringLiteral("vbc"), Dinheiro(item.bc_icms));
        itens_.valor(kImposto, QStringLiteral("picms"), Dinheiro(item.icm_pro));
        itens_.valor(kImposto, QStringLiteral("vicms"), Dinheiro(Percentual(item.bc_icms, item.icm_pro)));
        GeraSubstituicao(item, QStringLiteral("modbcST"), QStringLiteral("3"));
        GeraFcpDoItem(item, true, true, false);
        break;
    default:
        break;
    }
}

void RequisicaoNfce::GeraISSQN(const RegistroItens& item)
{
    // The ISS value is base × rate. The base and value sums feed the ISSQN totals, and the
    // emitter's municipality fills both cmunfg and cMun.
    const double valor = Percentual(item.iss_vbc, item.iss_aliq);
    baseIss_ = Arredonda_Decimal(baseIss_ + item.iss_vbc, 2);
    valorIss_ = Arredonda_Decimal(valorIss_ + valor, 2);
    itens_.secao(QStringLiteral("ISSQN"), kGrupo);
    itens_.valor(kImposto, QStringLiteral("vbc"), Dinheiro(item.iss_vbc));
    itens_.valor(kImposto, QStringLiteral("valiq"), Dinheiro(item.iss_aliq));
    itens_.valor(kImposto, QStringLiteral("vissqn"), Dinheiro(valor));
    itens_.valor(kImposto, QStringLiteral("cmunfg"), QString::number(empresa_.COD_MUN_EMI));
    itens_.valor(kImposto, QStringLiteral("cListServ"), item.iss_clisTserv.trimmed());
    itens_.valor(kImposto, QStringLiteral("indIss"), QStringLiteral("1"));
    itens_.valor(kImposto, QStringLiteral("cMun"), QString::number(empresa_.COD_MUN_EMI));
    itens_.valor(kImposto, QStringLiteral("cpais"), QString::number(empresa_.COD_PAIS_EMI));
    itens_.valor(kImposto, QStringLiteral("nProcesso"), QString());
    // 2 = no tax incentive.
    itens_.valor(kImposto, QStringLiteral("indIncentivo"), QStringLiteral("2"));
}

namespace {

// Inputs for one PIS or COFINS group. tipo selects the group, base and aliquota feed the
// percentage groups, and quantidade and aliquotaReal feed the quantity group.
struct CamposContribuicao {
    QString prefixo;        // "pis" / "cofins": section names and the value keys
    QString chaveAliquota;  // "ppis" / "pcofins"
    QString chaveValor;     // "vpis" / "vcofins"
    QString tipo;
    int cst = 0;
    double base = 0, aliquota = 0, quantidade = 0, aliquotaReal = 0;
};

// PIS and COFINS share their layout; returns the contribution's value.
double Gera_Contribuicao(LinhasRequisicao& itens, const CamposContribuicao& c)
{
    const QString tipo = c.tipo.trimmed().toUpper();
    // tipo must begin with the upper-cased prefix, e.g. "PISALIQ" gives suffix "aliq"; any other
    // tipo, or an unknown suffix, writes no group and returns 0.
    const QString sufixo = tipo.mid(c.prefixo.size()).toLower();  // "nt", "outr", "aliq", "qtde"
    const QString cst = Zeros_A_Esquerda(c.cst, 2);
    if (!tipo.startsWith(c.prefixo.toUpper()))
        return 0;
    // A non-taxed group carries only the CST and adds nothing to the sums.
    if (sufixo == QStringLiteral("nt")) {
        itens.secao(c.prefixo + sufixo, kGrupo);
        itens.valor(kImposto, QStringLiteral("cst"), cst);
        return 0;
    }
    if (sufixo == QStringLiteral("outr") || sufixo == QStringLiteral("aliq")) {
        // e.g. base 100.00 at 1.65 gives 1.65.
        const double valor = Percentual(c.base, c.aliquota);
        itens.secao(c.prefixo + sufixo, kGrupo);
        itens.valor(kImposto, QStringLiteral("cst"), cst);
        itens.valor(kImposto, QStringLiteral("vbc"), Dinheiro(c.base));
        itens.valor(kImposto, c.chaveAliquota, Dinheiro(c.aliquota));
        itens.valor(kImposto, c.chaveValor, Dinheiro(valor));
        return valor;
    }
    if (sufixo == QStringLiteral("qtde")) {
        // The quantity group always writes CST "03", whatever c.cst holds; e.g. 10 × 0.1234 gives
        // 1.234, written as 1.23.
        const double valor = Arredonda_Decimal(c.quantidade * c.aliquotaReal, 2);
        itens.secao(c.prefixo + sufixo, kGrupo);
        itens.valor(kImposto, QStringLiteral("cst"), QStringLiteral("03"));
        itens.valor(kImposto, QStringLiteral("qbcprod"), Numero_Nfe(c.quantidade, 4));
        itens.valor(kImposto, QStringLiteral("valiqprod"), Numero_Nfe(c.aliquotaReal, 4));
        itens.valor(kImposto, c.chaveValor, Dinheiro(valor));
        return valor;
    }
    return 0;
}

}  // namespace

void RequisicaoNfce::GeraPIS_Memo(const RegistroItens& item, bool servico)
{
    const double valor = Gera_Contribuicao(
        itens_, {QStringLiteral("pis"), QStringLiteral("ppis"), QStringLiteral("vpis"), item.tipo_pis, item.pis_cst,
                 item.pis_vbc, item.pis_ppis, item.pis_qtdvnd, item.pis_aliq_real});
    // The value goes to the service sum for service items and to the product sum otherwise; PIS
    // and COFINS follow the same rule.
    double& soma = servico ? pisServicos_ : vpis_;
    soma = Arredonda_Decimal(soma + valor, 2);
}

void RequisicaoNfce::GeraCofins_Memo(const RegistroItens& item, bool servico)
{
    const double valor = Gera_Contribuicao(
        itens_, {QStringLiteral("cofins"), QStringLiteral("pcofins"), QStringLiteral("vcofins"), item.tipo_cofins,
                 item.cofins_cst, item.cofins_vbc, item.cofins_aliq, item.cofins_qtdvnd, item.cofins_aliq_real});
    double& soma = servico ? cofinsServicos_ : vcofins_;
    soma = Arredonda_Decimal(soma + valor, 2);
}
