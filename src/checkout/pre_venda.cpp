/*
 * Records and removes pre-sale item rows in TMP_PREVENDA_ITEM, and reads a coupon issued by the
 * other till so that its payments and customer can be applied to this till's payment. Every value
 * in a condition goes in as a quoted literal. Le_Cupom_Outro_Pdv reads the coupon header first. It
 * then uses the header's id1, id2 and coo as the key for the items, payments and instalments,
 * reusing one query that is closed between reads.
 */
#include "checkout/pre_venda.h"

#include "base/arredondamento.h"
#include "checkout/registro_item.h"
#include "data/consulta.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"

namespace {

const QString TABELA = QStringLiteral("TMP_PREVENDA_ITEM");

// Numbers go into conditions as quoted literals, like every other value.
QString Literal(qint64 numero) { return Aspas(QString::number(numero)); }

// The coupon's key in its payment, instalment and item rows.
QString Chave(const QString& prefixo, const CupomOutroPdv& c)
{
    // The result requires prefix_id_1, prefix_id_2 and prefix_coo each to equal the quoted id1,
    // id2 and coo, joined by "and".
    return prefixo + QStringLiteral("_id_1=") + Literal(c.id1) + QStringLiteral(" and ") + prefixo +
           QStringLiteral("_id_2=") + Literal(c.id2) + QStringLiteral(" and ") + prefixo + QStringLiteral("_coo=") +
           Literal(c.coo);
}

}  // namespace

qint64 Gravar_pre_venda(TdtmPDV& pdv, const VendaPdv& venda, const QDateTime& quando)
{
    // Only the sold items are recorded; with none, the database is not touched and 0 is returned.
    const std::vector<ItemVenda> itens = venda.itensVendidos();
    if (itens.empty())
        return 0;
    // Every item of this pre-sale is inserted under this single number.
    const qint64 numero = pdv.BuscaUltimo(TABELA, QStringLiteral("Pre_Id"));
    for (const ItemVenda& item : itens)
        Insere_Linha_Pre_Venda(pdv, numero, item, quando);
    // 0 also when the commit fails, so the caller cannot tell an empty sale from a failed write.
    return pdv.dtmPdvCommit() ? numero : 0;
}

bool Elimina_Pre_Venda(TdtmPDV& pdv, qint64 numero)
{
    pdv.DeleteRegistro(TABELA, QStringLiteral("pre_id=") + Literal(numero));
    return pdv.dtmPdvCommit();
}

// Till 1 maps to 2, and every other number maps to 1.
int Pdv_Outro(int numeroPdv) { return numeroPdv == 1 ? 2 : 1; }

// Till 1 needs ecfAtivo2; any other till is always allowed.
bool Reemissao_Permitida(int numeroPdv, bool ecfAtivo2) { return numeroPdv != 1 || ecfAtivo2; }

CupomOutroPdv Le_Cupom_Outro_Pdv(TdtmPDV& pdv, qint64 coo, int pdvOutro)
{
    CupomOutroPdv c;
    fb::Consulta q(pdv.ibtPDV);
    // When the header is not found, the default result is returned, with no items, payments or
    // customer.
    if (!pdv.SelectFileQry(q, QStringLiteral("ecf_Cupom"),
                           QStringLiteral("cup_coo=") + Literal(coo) + QStringLiteral(" and cup_nro_pdv=") +
                               Literal(pdvOutro),
                           QStringLiteral("cup_id_1, cup_id_2, cup_coo, cup_pes_cli, cup_bx_est"),
                           QStringLiteral("cup_coo")))
        return c;
    c.id1 = q.campo(QStringLiteral("cup_id_1")).asInteger();
    c.id2 = q.campo(QStringLiteral("cup_id_2")).asInteger();
    c.coo = q.campo(QStringLiteral("cup_coo")).asInteger();
    const qint64 cliente = q.campo(QStringLiteral("cup_pes_cli")).asInteger();
    const bool moveuEstoque = q.campo(QStringLiteral("cup_bx_est")).asString().trimmed() == QLatin1String("T");
    q.fecha();
    // A cup_bx_est other than "T" marks the coupon as already reprinted, and its items and
    // payments are not read.
    if (!moveuEstoque) {
        c.situacao = SituacaoCupomOutroPdv::JaReimpresso;
        return c;
    }
    c.situacao = SituacaoCupomOutroPdv::Localizado;

    // Items come in item-number order; a failed select leaves the list empty.
    if (pdv.SelectFileQry(q, QStringLiteral("ECF_ITEM"), Chave(QStringLiteral("ite"), c),
                          QStringLiteral("ite_pro_cod, ite_qtd, ite_vlr_uni"), QStringLiteral("ite_nro_item")))
        for (; !q.eof(); q.proximo())
            c.itens.push_back({q.campo(QStringLiteral("ite_pro_cod")).asInteger(),
                               q.campo(QStringLiteral("ite_qtd")).asFloat(),
                               q.campo(QStringLiteral("ite_vlr_uni")).asFloat()});
    q.fecha();

    if (pdv.SelectFileQry(q, QStringLiteral("ECF_pagamento"), Chave(QStringLiteral("pag"), c),
                          QStringLiteral("pag_cod_for, pag_vlr"), QStringLiteral("pag_coo")))
        for (; !q.eof(); q.proximo())
            c.pagamentos.push_back({int(q.campo(QStringLiteral("pag_cod_for")).asInteger()),
                                    q.campo(QStringLiteral("pag_vlr")).asFloat()});
    q.fecha();

    // The customer is set only when the instalment select succeeds. Its code comes from the coupon
    // header, and the other fields from the current instalment row.
    if (pdv.SelectFileQry(q, QStringLiteral("ECF_parcela"), Chave(QStringLiteral("par"), c),
                          QStringLiteral("par_nom_cli, par_cfp_cli, par_end1_cli, par_end2_cli"),
                          QStringLiteral("par_nro"))) {
        ClientePagamento p;
        p.codigo = cliente;
        p.nome = q.campo(QStringLiteral("par_nom_cli")).asString().trimmed();
        p.cpfCnpj = q.campo(QStringLiteral("par_cfp_cli")).asString().trimmed();
        p.endereco = q.campo(QStringLiteral("par_end1_cli")).asString().trimmed();
        p.cidade = q.campo(QStringLiteral("par_end2_cli")).asString().trimmed();
        c.cliente = p;
    }
    q.fecha();
    return c;
}

void Aplica_Pagamento_Cupom(PagamentoVenda& pagamento, const CupomOutroPdv& cupom)
{
    // All rows are cleared first. Each coupon payment is then added to the first row with the same
    // code, so repeated codes add up, rounded to cents, and codes with no row are dropped.
    for (FormaPagamentoVenda& f : pagamento.formas)
        f.Vlr_pago = 0;
    for (const PagamentoCupom& p : cupom.pagamentos)
        for (FormaPagamentoVenda& f : pagamento.formas)
            if (f.Codigo == p.codigo) {
                f.Vlr_pago = Arredonda_Decimal(f.Vlr_pago + p.valor, 2);
                break;
            }
    // The payment's customer is replaced only when the coupon had instalment data; otherwise the
    // current one stays.
    if (cupom.cliente)
        pagamento.cliente = *cupom.cliente;
}
