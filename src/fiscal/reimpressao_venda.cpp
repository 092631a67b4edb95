/*
 * Rebuilds a past sale from the till's database and formats it as a 48-column copy with no fiscal
 * value. Le_Copia_Venda finds the coupon by COO, emission date and ECF number. It then uses the
 * coupon's cup_id_1/cup_id_2 pair to load items, payments and instalments. When a store connection
 * is passed, items that lack a description are filled from the store's Produto table.
 * Texto_Copia_Venda turns the result into lines: the first-copy flag adds items and payments, and
 * the second-copy flag adds the customer and instalments.
 */
#include "fiscal/reimpressao_venda.h"

#include "base/datas.h"
#include "base/numeros.h"
#include "base/textos.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"

#include <QStringList>
#include <algorithm>

namespace {

// Width of every copy line in characters; the separator, the title centring and the label/value
// lines all use it.
const int kLargura = 48;

QString Dinheiro(double valor)
{
    return Formata_Numero(QStringLiteral("###,##0.00"), valor);
}

// A label on the left and a value on the right of one line.
QString Linha_Valor(const QString& rotulo, const QString& valor)
{
    // The value gets the columns left after the label, e.g. "Subtotal" (8) leaves 40; a label of
    // 48 or more still leaves 1.
    return rotulo + Alinha(valor, std::max(1, kLargura - int(rotulo.size())), false);
}

// Items sold from the store's products when the till's own table lacks them.
void Completa_Da_Loja(TdtmPDV& pdv, TdtmMerkal& loja, std::vector<ItemCopiaVenda>& itens)
{
    // Returns early when every item already has a description, so the store database is opened
    // only when needed.
    const bool faltam = std::any_of(itens.begin(), itens.end(),
                                    [](const ItemCopiaVenda& i) { return i.descricao.isEmpty(); });
    if (!faltam)
        return;
    try {
        // The store database path comes from the reference value edt_path_BD_Merkal; if the
        // connection fails the items stay as they are.
        if (!loja.dtmConectBanco(
                true, Busca_Valor_Referencia(pdv, QStringLiteral("edt_path_BD_Merkal"), QStringLiteral("S")).toString()))
            return;
        fb::Consulta q(loja.ibtMerkal);
        for (ItemCopiaVenda& i : itens) {
            if (!i.descricao.isEmpty())
                continue;
            // One lookup per undescribed item by product code; a barcode that is found replaces
            // the code shown on the copy, as the till's own query does.
            if (Abre_Select(q, {QStringLiteral("Select pro_nom, pro_cod_bar, pro_ncm from Produto"),
                                QStringLiteral("where pro_cod=") + Inteiro_Sql(i.codigoProduto)})) {
                i.descricao = q.campo(0).asString().trimmed();
                i.codigoBarras = q.campo(1).asString().trimmed();
                i.ncm = q.campo(2).asString().trimmed();
                if (!i.codigoBarras.isEmpty())
                    i.codigo = i.codigoBarras;
            }
            q.fecha();
        }
    } catch (const std::exception&) {
        // The copy goes out with the codes alone.
    }
}

}  // namespace

std::optional<CopiaVenda> Le_Copia_Venda(TdtmPDV& pdv, qint64 numero, const QDate& data, qint64 numeroEcf,
                                         TdtmMerkal* loja)
{
    fb::Consulta q(pdv.ibtPDV);
    const QString dataSql = Aspas(Formata_Data(QStringLiteral("MM/DD/AAAA"), data));
    // The join with ECF_EQUIPAMENTO lets the ECF number, not the equipment id, pick the coupon; no
    // match gives nullopt, and only the first row found is read.
    if (!Abre_Select(q, {QStringLiteral("Select c.cup_id_1, c.cup_id_2, c.cup_hora_emi, c.cup_ativo, c.cup_vlr_sub,"),
                         QStringLiteral("c.cup_vlr_acr, c.cup_vlr_des, c.cup_vlr_tot, c.cup_vlr_tro, c.cup_pes_cli"),
                         QStringLiteral("from ECF_CUPOM c, ECF_EQUIPAMENTO e"),
                         QStringLiteral("where c.cup_equ_id_equip = e.equ_id_equip"),
                         QStringLiteral("and c.cup_coo = ") + Inteiro_Sql(numero),
                         QStringLiteral("and c.cup_data_emi=") + dataSql,
                         QStringLiteral("and e.equ_nro_ecf = ") + Inteiro_Sql(numeroEcf)}))
        return std::nullopt;
    CopiaVenda v;
    v.numero = numero;
    v.data = data;
    const qint64 id1 = q.campo(QStringLiteral("cup_id_1")).asInteger();
    const qint64 id2 = q.campo(QStringLiteral("cup_id_2")).asInteger();
    v.hora = q.campo(QStringLiteral("cup_hora_emi")).asString().trimmed();
    // Any status but "F" counts as active, an empty one included.
    v.ativa = q.campo(QStringLiteral("cup_ativo")).asString().trimmed() != QLatin1String("F");
    v.subtotal = q.campo(QStringLiteral("cup_vlr_sub")).asFloat();
    v.acrescimo = q.campo(QStringLiteral("cup_vlr_acr")).asFloat();
    v.desconto = q.campo(QStringLiteral("cup_vlr_des")).asFloat();
    v.total = q.campo(QStringLiteral("cup_vlr_tot")).asFloat();
    v.troco = q.campo(QStringLiteral("cup_vlr_tro")).asFloat();
    v.codigoCliente = q.campo(QStringLiteral("cup_pes_cli")).asInteger();
    q.fecha();

    // The %1 placeholder takes each table's column prefix, e.g. "pag" gives "<id1> and
    // pag_id_2=<id2>", so one string filters all three child tables by the coupon's id pair.
    const QString daVenda = Inteiro_Sql(id1) + QStringLiteral(" and %1_id_2=") + Inteiro_Sql(id2);
    // The left join keeps items whose product is missing from the till's table; their name comes
    // back empty, which is what Completa_Da_Loja looks for.
    if (Abre_Select(q, {QStringLiteral("Select i.ite_nro_item, i.ite_pro_cod, i.ite_qtd, i.ite_vlr_uni, i.ite_vlr_tot,"),
                        QStringLiteral("i.ite_uni_med, i.ite_des_acr, i.ite_cfop_nfce, i.ite_cst_icms,"),
                        QStringLiteral("i.ite_icm_aliq, i.ite_icm_aliq_st, i.ite_cst_pc, i.ite_aliq_pis,"),
                        QStringLiteral("i.ite_aliq_cofins, i.ite_e_servico, p.pro_cod_bar, p.pro_nom, p.pro_ncm"),
                        QStringLiteral("from ECF_ITEM i left join produto p on p.pro_cod = i.ite_pro_cod"),
                        QStringLiteral("where i.ite_id_1=") + daVenda.arg(QStringLiteral("i.ite")),
                        QStringLiteral("and i.ite_coo = ") + Inteiro_Sql(numero),
                        QStringLiteral("order by i.ite_nro_item")}))
        for (; !q.eof(); q.proximo()) {
            ItemCopiaVenda it;
            it.numero = int(q.campo(QStringLiteral("ite_nro_item")).asInteger());
            const QString barras = q.campo(QStringLiteral("pro_cod_bar")).asString().trimmed();
            // The code shown is the barcode when there is one, else the numeric product code, e.g.
            // product 123 without a barcode shows "123".
            it.codigo = barras.isEmpty() ? QString::number(q.campo(QStringLiteral("ite_pro_cod")).asInteger()) : barras;
            it.descricao = q.campo(QStringLiteral("pro_nom")).asString().trimmed();
            it.unidade = q.campo(QStringLiteral("ite_uni_med")).asString().trimmed();
            it.quantidade = q.campo(QStringLiteral("ite_qtd")).asFloat();
            it.valorUnitario = q.campo(QStringLiteral("ite_vlr_uni")).asFloat();
            it.total = q.campo(QStringLiteral("ite_vlr_tot")).asFloat();
            it.codigoProduto = q.campo(QStringLiteral("ite_pro_cod")).asInteger();
            it.codigoBarras = barras;
            it.ncm = q.campo(QStringLiteral("pro_ncm")).asString().trimmed();
            it.desconto = q.campo(QStringLiteral("ite_des_acr")).asFloat();
            it.cfop = q.campo(QStringLiteral("ite_cfop_nfce")).asString().trimmed();
            it.cstIcms = q.campo(QStringLiteral("ite_cst_icms")).asString().trimmed();
            it.aliqIcms = q.campo(QStringLiteral("ite_icm_aliq")).asFloat();
            it.aliqIcmsSt = q.campo(QStringLiteral("ite_icm_aliq_st")).asFloat();
            // The PIS/COFINS CST text becomes an int; text that is not a number gives 0.
            it.cstPisCofins = q.campo(QStringLiteral("ite_cst_pc")).asString().trimmed().toInt();
            it.aliqPis = q.campo(QStringLiteral("ite_aliq_pis")).asFloat();
            it.aliqCofins = q.campo(QStringLiteral("ite_aliq_cofins")).asFloat();
            it.servico = q.campo(QStringLiteral("ite_e_servico")).asString().trimmed();
            v.itens.push_back(it);
        }
    q.fecha();
    // Store completion runs after all items are read and before the payments, on the store's own
    // connection.
    if (loja)
        Completa_Da_Loja(pdv, *loja, v.itens);

    if (Abre_Select(q, {QStringLiteral("Select pag_nom_for, pag_vlr from ECF_PAGAMENTO"),
                        QStringLiteral("where pag_id_1=") + daVenda.arg(QStringLiteral("pag")),
                        QStringLiteral("and pag_coo=") + Inteiro_Sql(numero)}))
        for (; !q.eof(); q.proximo())
            v.pagamentos.emplace_back(q.campo(QStringLiteral("pag_nom_for")).asString().trimmed(),
                                      q.campo(QStringLiteral("pag_vlr")).asFloat());
    q.fecha();

    // Each instalment row overwrites the customer name and document, so the last row's values
    // remain; with no instalments both stay empty.
    if (Abre_Select(q, {QStringLiteral("Select par_nro, par_vlr, par_data_ven, par_nom_cli, par_cfp_cli from ECF_PARCELA"),
                        QStringLiteral("where par_id_1=") + daVenda.arg(QStringLiteral("par")),
                        QStringLiteral("and par_coo=") + Inteiro_Sql(numero), QStringLiteral("order by par_nro")}))
        for (; !q.eof(); q.proximo()) {
            v.cliente = q.campo(QStringLiteral("par_nom_cli")).asString().trimmed();
            v.documentoCliente = q.campo(QStringLiteral("par_cfp_cli")).asString().trimmed();
            v.parcelas.push_back({int(q.campo(QStringLiteral("par_nro")).asInteger()),
                                  q.campo(QStringLiteral("par_data_ven")).asDate(),
                                  q.campo(QStringLiteral("par_vlr")).asFloat()});
        }
    q.fecha();
    // Missing items, payments or instalments do not fail the read; only a missing coupon does.
    return v;
}

QString Texto_Copia_Venda(const CopiaVenda& v, bool primeiraVia, bool segundaVia)
{
    QStringList t;
    const QString traco = Repete(QStringLiteral("-"), kLargura);
    const QString titulo = QStringLiteral("COPIA DE VENDA - SEM VALOR FISCAL");
    // The title is centred by padding with half the leftover width: (48 - 33) / 2 = 7 spaces.
    t << Espacos((kLargura - int(titulo.size())) / 2) + titulo;
    t << QStringLiteral("Venda: ") + QString::number(v.numero) + QStringLiteral("  Data: ") +
             Formata_Data(QStringLiteral("DD/MM/AAAA"), v.data) + QStringLiteral("  Hora: ") + v.hora;
    if (!v.ativa)
        t << QStringLiteral("VENDA CANCELADA");
    t << traco;
    if (primeiraVia) {
        for (const ItemCopiaVenda& i : v.itens) {
            // Each item takes two lines: the number padded to three digits (item 7 gives "007"),
            // the code and the name, then the quantity, unit and unit price with the line total on
            // the right.
            t << Zeros_A_Esquerda(i.numero, 3) + QLatin1Char(' ') + i.codigo + QLatin1Char(' ') + i.descricao;
            t << Linha_Valor(QStringLiteral("    ") + Formata_Numero(QStringLiteral("#0.###"), i.quantidade) +
                                 QLatin1Char(' ') + i.unidade + QStringLiteral(" x ") + Dinheiro(i.valorUnitario),
                             Dinheiro(i.total));
        }
        t << traco;
    }
    t << Linha_Valor(QStringLiteral("Subtotal"), Dinheiro(v.subtotal));
    // The surcharge and discount lines print only when non-zero; the subtotal and total always
    // print.
    if (v.acrescimo != 0)
        t << Linha_Valor(QStringLiteral("Acréscimo"), Dinheiro(v.acrescimo));
    if (v.desconto != 0)
        t << Linha_Valor(QStringLiteral("Desconto"), Dinheiro(v.desconto));
    t << Linha_Valor(QStringLiteral("TOTAL R$"), Dinheiro(v.total));
    // Payments and change belong to the first copy only.
    if (primeiraVia) {
        for (const auto& [nome, valor] : v.pagamentos)
            t << Linha_Valor(nome, Dinheiro(valor));
        t << Linha_Valor(QStringLiteral("Troco"), Dinheiro(v.troco));
    }
    // The customer block needs both the second-copy flag and at least one instalment.
    if (segundaVia && !v.parcelas.empty()) {
        t << traco << QStringLiteral("Cliente: ") + v.cliente;
        if (!v.documentoCliente.isEmpty())
            t << QStringLiteral("CPF/CNPJ: ") + v.documentoCliente;
        for (const ParcelaCopiaVenda& p : v.parcelas)
            t << Linha_Valor(QStringLiteral("Parcela ") + QString::number(p.numero) + QStringLiteral("  Venc. ") +
                                 Formata_Data(QStringLiteral("DD/MM/AAAA"), p.vencimento),
                             Dinheiro(p.valor));
    }
    t << traco;
    // Lines are joined with CRLF, and one more CRLF ends the text.
    return t.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
