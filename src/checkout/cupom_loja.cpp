/*
 * Builds the store's copy of a sale from a CupomLoja and its ItemVenda rows and turns it into
 * INSERTFILE column/value lists. Long texts are cut to the column sizes. The insert helpers never
 * check for an existing row: Cupom_Na_Loja is the look-up a caller runs first, while
 * Grava_Pontos_Fidelidade makes its own check in the receivables database. Loyalty points are
 * worked out from the till's settings by Pontos_Da_Venda, which uses Pontos_Fidelidade, and are
 * then handed to Grava_Pontos_Fidelidade. No function here commits.
 */
#include "checkout/cupom_loja.h"

#include "base/arredondamento.h"
#include "base/datas.h"
#include "base/numeros.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/sql_texto.h"
#include "fiscal/tlib_fiscal.h"
#include "util/estoque_mercadoria.h"

namespace {

// Shorthands used for every integer and decimal placed in a statement or an INSERTFILE list, so
// all functions below format values the same way.
QString Int(qint64 n) { return Inteiro_Sql(n); }
QString Num(double v) { return Valor_Com_Ponto(v); }

}  // namespace

qint64 Empresa_Do_Pdv(TdtmPDV& pdv, int numeroPdv)
{
    auto inteiro = [&](const char* chave) {
        return Busca_Valor_Referencia(pdv, QLatin1String(chave), QStringLiteral("I")).toLongLong();
    };
    // Till 1 reads "ecf_edtCodEmpresa1" and any other number reads "ecf_edtCodEmpresa2". A missing
    // setting reads as 0, so it falls back to "codigo_da_empresa" like any value below 1.
    const qint64 empresa = inteiro(numeroPdv == 1 ? "ecf_edtCodEmpresa1" : "ecf_edtCodEmpresa2");
    return empresa < 1 ? inteiro("codigo_da_empresa") : empresa;
}

QString Empresa_Da_Loja(TdtmPDV& pdv)
{
    return QStringLiteral("0") +
           Int(Busca_Valor_Referencia(pdv, QStringLiteral("codigo_da_empresa"), QStringLiteral("I")).toLongLong());
}

QString Nome_Pagamento_Venda(const QString& nome)
{
    // Only names containing "TEF" are cut, to 14 characters and then trimmed: "TEF CREDITO VISA"
    // becomes "TEF CREDITO VI". Any other name is returned whole, whatever its length.
    return nome.contains(QLatin1String("TEF")) ? nome.left(14).trimmed() : nome;
}

QString Data_Sql(const QDate& data) { return Formata_Data(QStringLiteral("MM/DD/AAAA"), data); }

bool Cupom_Na_Loja(TdtmMerkal& merkal, qint64 coo, qint64 numeroEcf, const QDate& data)
{
    // The coupon is keyed by its number, its till and its date, so the same number on another till
    // or another day counts as a different coupon.
    const bool achou = merkal.SelectFile(QStringLiteral("1"), QStringLiteral("Cupom_Fiscal"),
                                         QStringLiteral(" NRO_CUPOM =") + Int(coo) + QStringLiteral(" AND NRO_CX=") +
                                             Int(numeroEcf) + QStringLiteral(" AND data_cupom=") + Aspas(Data_Sql(data)));
    // The look-up's query is closed at once, and only the found flag leaves the function.
    merkal.qrySelect1.fecha();
    return achou;
}

void Insere_Cupom_Fiscal(TdtmMerkal& merkal, const CupomLoja& c, bool scantech)
{
    // Fixed values: COD_FORMA "0", Entrega_pendente "F", OPERADOR "Caixa". The texts are cut to
    // hora 8, formaPagamento 15, nome and endereco1 50, endereco2 30 and cpf 18 characters.
    merkal.INSERTFILE(QStringLiteral("Cupom_fiscal"),
                      {"NRO_CUPOM", Int(c.coo), "NRO_CX", Int(c.numeroEcf), "cod_emp", Int(c.empresa),
                       "DATA_CUPOM", Data_Sql(c.data), "Hora", c.hora.left(8), "COD_CLI", Int(c.cliente),
                       "COD_VEN", Int(c.vendedor), "VLR_PRO", Num(c.subtotal), "VLR_ACR", Num(c.acrescimo),
                       "VLR_DES", Num(c.desconto), "SUB_TOT", Num(c.total), "VLR_PAG", Num(c.pago),
                       "VLR_TRO", Num(c.troco), "TIP_VEN", c.tipoVenda, "FORMA_PAG", c.formaPagamento.left(15),
                       "COD_FORMA", "0", "NOM_CLI", c.nome.left(50), "END_CLI", c.endereco1.left(50),
                       "cid_CLI", c.endereco2.left(30), "CPF_CLI", c.cpf.left(18), "Modelo_Ecf", c.modelo,
                       "Entrega_pendente", "F", "Baixa_estoque", c.baixaEstoque, "OPERADOR", "Caixa",
                       "sinc_scantech", scantech ? "1" : "0"});
}

void Insere_Scantech_Delete(TdtmMerkal& merkal, const CupomLoja& c, double subTotal, const QString& memo,
                            const QString& sincScan)
{
    merkal.INSERTFILE(QStringLiteral("scantech_Delete"),
                      {"NRO_CUPOM", Int(c.coo), "NRO_CX", Int(c.numeroEcf), "cod_emp", Int(c.empresa),
                       "DATA_CUPOM", Data_Sql(c.data), "SUB_TOT", Num(subTotal), "memo_scan", memo,
                       "sinc_scan", sincScan});
}

void Insere_Item_Cupom(TdtmMerkal& merkal, const CupomLoja& c, const ItemVenda& it)
{
    merkal.INSERTFILE(QStringLiteral("ItensCupom"),
                      {"NRO_CUPOM", Int(c.coo), "NRO_CX", Int(c.numeroEcf), "NRO_Item", Int(it.cod_item),
                       "Cod_mer", Int(it.cod_pro), "DATA_CUPOM", Data_Sql(c.data), "Hora", c.hora.left(8),
                       "COD_CLI", Int(c.cliente), "COD_VEN", Int(c.vendedor), "COD_FORMA", "0",
                       "nro_tab", Int(it.nro_tab), "vlr_des_i_scan", Num(it.vlr_desc_i_scan),
                       "id_prom_Scan", Int(it.cod_prom_scan), "Vlr_Uni_o", Num(it.vlr_uni_cad),
                       "Vlr_Uni", Num(it.vlr_uni), "Sub_TOT", Num(it.sub_tot), "qtd_ven", Num(it.qtd_ven),
                       "cfop_nfce", it.cfop_pro, "cst_Pc", QString::number(it.trib_pc).rightJustified(2, QLatin1Char('0')),
                       "cst_Icms", it.cst_icms, "aliq_Pis", Num(it.aliq_pis), "aliq_cofins", Num(it.aliq_cofins),
                       "aliq_icms", Num(it.aliq_icms), "aliq_fcp", Num(it.aliqFcp), "Aliq_icms_st", Num(it.aliq_icmsSt),
                       "e_servico", it.e_servico.left(1), "VLR_com", Num(it.vlr_c_enc), "vlr_cus", Num(it.vlr_cus),
                       "aliquota", it.icm_prog});
}

void Baixa_Item_Cupom(TdtmMerkal& merkal, const CupomLoja& c, const ItemVenda& it, const QString& empresaDaLoja,
                      const QString& sinal)
{
    // Fiscal documents (fiscal printer, NFC-e) also move the second stock.
    Baixa_Mercadoria(merkal, empresaDaLoja, it.cod_pro, c.coo, Int(c.empresa), sinal, c.nome,
                     c.baixaEstoque == QLatin1String("T"), libFiscal().ecfReal, c.data, it.qtd_ven);
}

double Pontos_Fidelidade(double total, double pontosPorUnidade, double valorUnidade)
{
    // Guards the division below: a zero value unit would divide by zero, and zero points per unit
    // would give 0 anyway.
    if (pontosPorUnidade == 0 || valorUnidade == 0)
        return 0;
    // Example: total 33.33 with 1 point per 10 gives 3.333, and total 50 with 1 point per 10 gives
    // 5.
    return Arredonda_Decimal(total * pontosPorUnidade / valorUnidade, 3);
}

double Pontos_Da_Venda(TdtmPDV& pdv, const QString& cartao, double total, const QString& baixaEstoque)
{
    // A card number of blanks only counts as no card. A sale whose baixaEstoque is not "T", or a
    // till with the loyalty flag off, earns nothing, and then the point settings are never read.
    if (cartao.trimmed().isEmpty() || baixaEstoque != QLatin1String("T") ||
        !Busca_Valor_Referencia(pdv, QStringLiteral("tem_Cartao_Fidelidade"), QStringLiteral("B")).toBool())
        return 0;
    auto numero = [&](const char* chave) {
        return Busca_Valor_Referencia(pdv, QLatin1String(chave), QStringLiteral("N")).toDouble();
    };
    return Pontos_Fidelidade(total, numero("pontos_Cartao_Fidelidade"), numero("valor_Cartao_Fidelidade"));
}

bool Grava_Pontos_Fidelidade(TdtmReceber& receber, const CupomLoja& c, double pontos)
{
    // Zero or negative points write nothing, so a caller can pass the result of Pontos_Da_Venda
    // without checking it.
    if (pontos <= 0)
        return false;
    const bool existe = receber.SelectFile(QStringLiteral("1"), QStringLiteral("MOV_CARTAO_FIDELIDADE"),
                                           QStringLiteral("NRO_VEN=") + Int(c.coo) + QStringLiteral(" and Cod_CX=") +
                                               Int(c.numeroEcf) + QStringLiteral(" and Data_VEN=") +
                                               Aspas(Data_Sql(c.data)));
    receber.qrySelect1.fecha();
    // One points row per coupon, till and day: a second recording of the same sale returns false
    // and writes nothing.
    if (existe)
        return false;
    // The column's name carries a trailing blank in the receivables database;
    // the server ignores trailing blanks of names.
    receber.INSERTFILE(QStringLiteral("MOV_CARTAO_FIDELIDADE"),
                       {"Data_VEN", Data_Sql(c.data), "NRO_VEN", Int(c.coo), "cod_CX", Int(c.numeroEcf),
                        "COD_CLI", Int(c.cliente), "QTD_PONTOS", Num(pontos), "QTD_PONTOS_ATIVO", Num(pontos),
                        "OPERACAO", "+", "DESCRCAO_OP", QStringLiteral("Venda ECF: ") + Int(c.coo),
                        "VLR_VEN", Num(c.total)});
    // True only after the insert; QTD_PONTOS_ATIVO starts equal to QTD_PONTOS.
    return true;
}
