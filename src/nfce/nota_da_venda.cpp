/*
 * Builds the NFC-e records of a sale: header fields, the customer, then each active item with ICMS
 * or ISS, FCP, PIS/COFINS and fuel data. It also builds the text lines of the waiting panel.
 * Running ICMS totals are kept along the way. Payments and their panel lines come from
 * Monta_Faturas_Nfce, and the summary closes the panel.
 */
#include "nfce/nota_da_venda.h"

#include "base/arredondamento.h"
#include "base/numeros.h"

namespace {

const QString k_traco = QString(50, QLatin1Char('_'));

QString Dinheiro(double valor) { return Formata_Numero(QStringLiteral("#0.00"), valor); }

void Cliente(const VendaNfce& v, RegistroNotas& n)
{
    // A registered customer wins: type "J" sends the CNPJ, any other type the CPF.
    if (v.cliente) {
        const PessoaNfce& p = *v.cliente;
        n.cod_pais = 1058;
        n.nome_pais = QStringLiteral("BRASIL");
        n.cnpj_not = p.pes_tipo.trimmed() == QLatin1String("J") ? p.pes_cnpj : p.pes_cpf;
        n.end_not = p.pes_end + QLatin1Char(' ') + p.pes_end_nro;
        n.bai_not = p.pes_bai;
        n.cep_not = p.pes_cep;
        n.mun_not = p.pes_cid;
        n.fon_not = p.pes_fon1;
        n.uf_not = p.pes_uf;
        n.nom_not = p.pes_nom;
        return;
    }
    // A walk-in consumer is written only when a name or document was given; the city goes into the
    // address field.
    if (v.consumidorNome.trimmed().isEmpty() && v.consumidorDocumento.trimmed().isEmpty())
        return;
    n.nom_not = v.consumidorNome;
    n.cnpj_not = v.consumidorDocumento;
    n.end_not = v.consumidorCidade;
}

// The value less the sale's discount percentage.
double Menos_Desconto(double valor, double percentual)
{
    // 100 with 10% gives 100 − 10 = 90.00. A zero or negative percentage returns the value
    // unrounded.
    return percentual > 0 ? Arredonda(valor - percentual * valor / 100, 2) : valor;
}

void Combustivel(const VendaNfce& v, const ItemVendaNfce& i, RegistroItens& r)
{
    // Only these two CFOPs can carry fuel data; other items keep their fields.
    if (r.cfop_item != QLatin1String("5656") && r.cfop_item != QLatin1String("5667"))
        return;
    // Without a lookup callback, or without data for the product, the item is left alone.
    const std::optional<CombustivelNfce> c = v.combustivel ? v.combustivel(i.cod_pro) : std::nullopt;
    if (!c)
        return;
    r.printAdc = true;
    r.adc10 = QStringLiteral("123 KZT E COMBUSTIVEL 123");
    r.adc2 = c->cod_anp;
    r.adc5 = v.ufEmitente;
    r.adc6 = r.adc7 = r.adc8 = r.adc9 = QStringLiteral("0");
    if (c->cod_anp.trimmed() == QLatin1String("210203001")) {
        // The taxable unit changes only when both factor and unit are set: 2 sold at factor 13
        // gives 26.0000.
        if (c->ind_uni_trib > 0 && !c->uni_trib.trimmed().isEmpty()) {
            r.un_prod_trib = c->uni_trib;
            r.qtd_pro_trib = Arredonda(i.qtd_ven * c->ind_uni_trib, 4);
        }
        // Fifteen significant digits with a dot decimal: 0.5 prints "0.5".
        auto ponto = [](double x) { return QString::number(x, 'g', 15); };
        r.adc1 = QStringLiteral("GLP^LP=") + ponto(c->pGLP) + QStringLiteral("^Nn=") + ponto(c->pGNn) +
                 QStringLiteral("^Ni=") + ponto(c->pGNi) + QStringLiteral("^vPt=") + ponto(c->vPart);
    }
    if (!c->desc_anp.isEmpty())
        r.desc_anp = c->desc_anp;
}

}  // namespace

QStringList Cabecalho_Painel_Nfce(const ConfigNfe& e)
{
    QStringList p;
    p << e.NOM_EMI.left(50);
    if (!e.FAN_EMI.trimmed().isEmpty())
        p << e.FAN_EMI.left(50);
    QString bloco = (e.END_EMI + QStringLiteral(", ") + e.NRO_END_EMI + QStringLiteral("  ") + e.BAI_EMI).left(50);
    bloco += QStringLiteral("\r\n") + e.MUN_EMI + QStringLiteral(" / ") + e.UF_EMI + QStringLiteral(" - ") + e.CEP_EMI;
    bloco += QStringLiteral("\r\nFone: ") + e.FONE_EMI;
    bloco += QStringLiteral("\r\nCNPJ: ") + e.CNPJ_EMI + QStringLiteral("  IE: ") + e.IE_EMI;
    if (!e.IM_EMI.trimmed().isEmpty())
        bloco += QStringLiteral("  IM: ") + e.IM_EMI;
    p << bloco;
    p << k_traco << QStringLiteral("DANFE NFC-e Documento Auxiliar")
      << QStringLiteral("da Nota Fiscal de Consumidor Eletrônica")
      << QStringLiteral("Não permite aproveitamente de crédito de ICMS") << k_traco
      << QStringLiteral("    Codigo        Descrição")
      << QStringLiteral("          Quantidade         Unitário          Sub-Total") << k_traco;
    return p;
}

NotaDaVenda Monta_Nota_Da_Venda(const VendaNfce& v)
{
    NotaDaVenda r;
    RegistroNotas& n = r.nota.tblNotas;
    n.nota = v.segundosDoDia;
    n.finalidade_nfe = 1;
    n.nro_not = QString::number(v.numero);
    n.serie_not = QString::number(v.serie);
    n.Dat_emi_not = v.hoje.toString(QStringLiteral("dd/MM/yyyy"));
    n.nat_not = v.aPrazo ? QStringLiteral("VENDA A PRAZO") : QStringLiteral("VENDA");
    n.cfop_not = QStringLiteral("5.102");
    n.cnpj_emitente = v.cnpjEmitente;
    Cliente(v, n);

    double baseIcms = 0, valorIcms = 0;
    const double d = v.descontoPercentual;
    for (const ItemVendaNfce& i : v.itens) {
        // Inactive lines and lines with a code or product below 1 are skipped. Kept items keep
        // their own cod_item, so item numbers can have gaps.
        if (!i.item_ativo || i.cod_item < 1 || i.cod_pro < 1)
            continue;
        RegistroItens it;
        // valor starts at the line subtotal and may be reduced below. The FCP and PIS/COFINS bases
        // then use the reduced amount.
        double valor = i.sub_tot;
        it.nota = n.nota;
        it.cod_pro = QString::number(i.cod_pro);
        it.cod_mer = int(i.cod_pro);
        it.cod_bar = i.cod_bar;
        it.nro_item = i.cod_item;
        it.nom_pro = i.desc_pro;
        it.un_pro = i.uni_med;
        it.qtd_pro = i.qtd_ven;
        it.vlr_uni_pro = Arredonda(i.vlr_uni, 4);
        it.sub_tot_pro = Arredonda(valor, 2);
        it.cod_ncm = i.ncm_pro;
        it.cod_CEST = i.cod_cest;
        it.cBenef = i.cBenef;
        it.cfop_item = i.cfop_pro;
        it.st_pro = QStringLiteral("040");

        // Any value other than "T" is taxed under ICMS. "T" goes to ISS with "0" before the CST,
        // and only then does the default "040" remain.
        if (i.e_servico.trimmed() != QLatin1String("T")) {
            it.st_pro = i.cst_icms;
            it.icm_pro = Arredonda(i.aliq_icms, 2);
            if (i.aliq_icms > 0) {
                if (i.cst_icms.mid(1, 2) == QLatin1String("20")) {
                    // For a CST ending in "20", subtotal 200 with base rate 60 gives base 120 and
                    // a reduction of 40.
                    valor = Arredonda(i.aliq_bc_icm / 100 * valor, 2);
                    it.perc_red_icms = Arredonda(100 - i.aliq_bc_icm, 2);
                }
                it.bc_icms = Menos_Desconto(valor, d);
                baseIcms = Arredonda(baseIcms + it.bc_icms, 2);
                // Each item's ICMS is rounded before being added: base 90 at 18% adds 16.20.
                valorIcms = Arredonda(valorIcms + Arredonda(i.aliq_icms * it.bc_icms / 100, 2), 2);
            }
            if (i.aliq_icmsSt > 0) {
                it.bc_icms_s = Menos_Desconto(valor, d);
                it.icm_pro_st = i.aliq_icmsSt;
            }
        } else {
            it.iss_vbc = valor;
            it.iss_aliq = i.aliq_icms;
            it.iss_clisTserv = QStringLiteral("0") + i.cst_icms;
        }
        if (i.aliqFcp > 0) {
            it.bc_fcp = valor;
            it.pFcp = i.aliqFcp;
            it.vlr_fcp = Arredonda(i.aliqFcp * valor / 100, 2);
        }

        it.pis_cst = it.cofins_cst = i.trib_pc;
        it.tipo_pis = QStringLiteral("PISNT");
        it.tipo_cofins = QStringLiteral("COFINSNT");
        // trib_pc 1 or 2 is taxed by rate, 49 is "other", and any other code is non-taxed; the CST
        // always equals trib_pc.
        if (i.trib_pc == 1 || i.trib_pc == 2) {
            it.tipo_pis = QStringLiteral("PISALIQ");
            it.tipo_cofins = QStringLiteral("COFINSALIQ");
            it.pis_ppis = i.aliq_pis;
            it.cofins_aliq = i.aliq_cofins;
            it.pis_vbc = it.cofins_vbc = valor;
        } else if (i.trib_pc == 49) {
            it.tipo_pis = QStringLiteral("PISOUTR");
            it.tipo_cofins = QStringLiteral("COFINSOUTR");
        }
        // The item discount is stored in pis_qtdvnd and printed as its own panel line.
        if (i.vlr_desc_i_scan > 0)
            it.pis_qtdvnd = i.vlr_desc_i_scan;
        Combustivel(v, i, it);

        // The panel line has the bar code padded to 14 and the name to 42, then on a new line the
        // quantity with a decimal comma, the unit, the unit price and the subtotal.
        r.painel << i.cod_bar.leftJustified(14, QLatin1Char(' ')) + it.nom_pro.leftJustified(42, QLatin1Char(' ')) +
                        QStringLiteral("\r\n") + QString(5, QLatin1Char(' ')) +
                        QString::number(it.qtd_pro, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','))
                            .rightJustified(10, QLatin1Char(' ')) +
                        QLatin1Char(' ') + it.un_pro.leftJustified(4, QLatin1Char(' ')) +
                        Dinheiro(i.vlr_uni).rightJustified(15, QLatin1Char(' ')) +
                        Dinheiro(it.sub_tot_pro).rightJustified(21, QLatin1Char(' '));
        if (it.pis_qtdvnd > 0)
            r.painel << QStringLiteral("  Valor descontado: - ") + Dinheiro(it.pis_qtdvnd);
        r.nota.tblItens.push_back(it);
    }

    n.vlr_tot_pro_not = v.subtotal;
    n.vlr_total_not = v.total;
    n.base_icm_not = baseIcms;
    n.vlr_icm_not = valorIcms;
    // Negative discount or increase values become 0.
    n.vlr_desc_not = v.descontoValor > 0 ? v.descontoValor : 0;
    n.vlr_out_not = v.acrescimoValor > 0 ? v.acrescimoValor : 0;
    n.t_fre_ct_not = QStringLiteral("9");
    n.obs_Geral = v.observacao;
    n.Modelo = 65;
    r.painel << k_traco << QStringLiteral("Pagamentos");

    // Payments are split against the sale total. Missing card fields are passed back to the caller
    // in camposFaltando.
    FaturasNfce f = Monta_Faturas_Nfce(n.nota, v.total, v.pagamentos, v.cartoes, v.comDadosCartao);
    r.nota.tblFatura = std::move(f.faturas);
    r.painel << f.painel;
    r.camposFaltando = f.camposFaltando;

    r.painel << QStringLiteral("\r\nNúmero: ") + n.nro_not + QStringLiteral("   Série: ") + n.serie_not +
                    QStringLiteral("   Emissão: ") + n.Dat_emi_not
             << k_traco << QStringLiteral("\r\n\r\nAguarde retorno NFC-e...\r\n\r\n");
    return r;
}
