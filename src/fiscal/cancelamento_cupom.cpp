/*
 * Supports cancelling a recorded sale in the till's database. The sale list's answer is parsed
 * into number, series and date. The sale and its payments are looked up by equipment, counter,
 * number and date. Marking the sale cancelled also reverses each payment out of the counter cash
 * and lowers the customer's balance. A helper picks which password guards the cancellation, and
 * another builds the discount club's purchase key. None of these functions commits.
 */
#include "fiscal/cancelamento_cupom.h"

#include "base/datas.h"
#include "base/numeros.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/senhas.h"
#include "data/sql_texto.h"
#include "util/lancamento_caixa.h"

#include <QStringList>

std::optional<VendaEscolhida> Le_Venda_Escolhida(const QString& resposta)
{
    // Parts after the third are ignored.
    const QStringList partes = resposta.split(QLatin1Char('^'));
    if (partes.size() < 3)
        return std::nullopt;
    bool numeroOk = false, serieOk = false;
    VendaEscolhida v;
    v.numero = partes[0].trimmed().toLongLong(&numeroOk);
    v.serie = partes[1].trimmed().toLongLong(&serieOk);
    v.data = QDate::fromString(partes[2].trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Series 0 is accepted; the number must be at least 1. Example: "0" gives a single part and
    // fails the size check, and "0^0^31/12/1899" fails on the number 0.
    if (!numeroOk || !serieOk || v.numero < 1 || !v.data.isValid())
        return std::nullopt;
    return v;
}

std::optional<VendaLocal> Localiza_Venda(TdtmPDV& pdv, qint64 equipamento, qint64 contador, qint64 numero,
                                         const QDate& data, bool nfce)
{
    fb::Consulta q(pdv.ibtPDV);
    // The date goes into the SQL text month first.
    QStringList sql{QStringLiteral("Select cup_id_1, cup_id_2, cup_coo, cup_pes_cli, cup_vlr_tro, cup_ativo, cup_sinc"),
                    QStringLiteral("from ecf_cupom"),
                    QStringLiteral("where cup_equ_id_equip=") + Inteiro_Sql(equipamento),
                    QStringLiteral("and cup_ccf_cvc=") + Inteiro_Sql(contador),
                    QStringLiteral("and cup_coo=") + Inteiro_Sql(numero),
                    QStringLiteral("and cup_data_emi=") + Aspas(Formata_Data(QStringLiteral("MM/DD/AAAA"), data))};
    // The model filter is added only for an NFC-e, so other searches match any model.
    if (nfce)
        sql << QStringLiteral("and cup_mod_ecf='NFC-E'");
    if (!Abre_Select(q, sql))
        return std::nullopt;
    // Only the first matching sale row is used.
    VendaLocal v;
    v.id1 = q.campo(QStringLiteral("cup_id_1")).asInteger();
    v.id2 = q.campo(QStringLiteral("cup_id_2")).asInteger();
    v.coo = q.campo(QStringLiteral("cup_coo")).asInteger();
    v.cliente = q.campo(QStringLiteral("cup_pes_cli")).asInteger();
    v.troco = q.campo(QStringLiteral("cup_vlr_tro")).asFloat();
    // Only an "F" marks the sale as cancelled; a blank or any other value reads as active.
    v.ativa = q.campo(QStringLiteral("cup_ativo")).asString().trimmed() != QLatin1String("F");
    v.sinc = int(q.campo(QStringLiteral("cup_sinc")).asInteger());
    q.fecha();
    // When no payment row comes back, the sale is returned with an empty payment list.
    if (Abre_Select(q, {QStringLiteral("Select pag_cod_for, pag_nom_for, pag_vlr, pag_parcela from ecf_pagamento"),
                        QStringLiteral("where pag_id_1=") + Inteiro_Sql(v.id1),
                        QStringLiteral("and pag_id_2=") + Inteiro_Sql(v.id2),
                        QStringLiteral("and pag_coo=") + Inteiro_Sql(v.coo)}))
        for (; !q.eof(); q.proximo())
            v.pagamentos.push_back({q.campo(QStringLiteral("pag_cod_for")).asInteger(),
                                    q.campo(QStringLiteral("pag_nom_for")).asString().trimmed(),
                                    q.campo(QStringLiteral("pag_vlr")).asFloat(),
                                    q.campo(QStringLiteral("pag_parcela")).asString().trimmed()});
    q.fecha();
    return v;
}

void Cancela_Venda_Local(TdtmPDV& pdv, const VendaLocal& venda)
{
    const QString daVenda = QStringLiteral("cup_id_1=") + Inteiro_Sql(venda.id1) + QStringLiteral(" and cup_id_2=") +
                            Inteiro_Sql(venda.id2) + QStringLiteral(" and cup_coo=") + Inteiro_Sql(venda.coo);
    // With cup_sinc 1 the items stay active and cup_sinc becomes 9; any other value marks the
    // items inactive and sets cup_sinc to 1.
    if (venda.sinc == 1) {
        pdv.UPDATEFILE_Matriz(QStringLiteral("ecf_cupom"), daVenda,
                              {QStringLiteral("cup_ativo"), QStringLiteral("F"), QStringLiteral("cup_sinc"),
                               QStringLiteral("9")});
    } else {
        pdv.UPDATEFILE_Matriz(QStringLiteral("ecf_cupom"), daVenda,
                              {QStringLiteral("cup_ativo"), QStringLiteral("F"), QStringLiteral("cup_sinc"),
                               QStringLiteral("1")});
        pdv.UPDATEFILE_Matriz(QStringLiteral("ecf_item"),
                              QStringLiteral("ite_id_1=") + Inteiro_Sql(venda.id1) + QStringLiteral(" and ite_id_2=") +
                                  Inteiro_Sql(venda.id2) + QStringLiteral(" and ite_coo=") + Inteiro_Sql(venda.coo),
                              {QStringLiteral("ite_ativo"), QStringLiteral("F")});
    }
    // The change is passed with the first payment only, so it is reversed once however many
    // payments there are.
    bool primeiro = true;
    for (const PagamentoVendaLocal& p : venda.pagamentos) {
        Lanca_mov_caixa(pdv,
                        {Inteiro_Sql(p.codigo), p.nome, Valor_Com_Ponto(p.valor), p.parcela, QStringLiteral("0")},
                        primeiro ? venda.troco : 0.0, QStringLiteral("S"), {});
        primeiro = false;
        // Only payments on account ("S") of a sale with a customer code above 0 touch the balance,
        // which is lowered by that payment's value.
        if (p.parcela == QLatin1String("S") && venda.cliente > 0)
            pdv.UPDATEFILE(QStringLiteral("pessoa"),
                           QStringLiteral("pes_saldo_total = pes_saldo_total - ") + Valor_Com_Ponto(p.valor),
                           QStringLiteral("pes_cod=") + Inteiro_Sql(venda.cliente));
    }
}

bool Pede_Senha_Cancelamento(TdtmPDV& pdv)
{
    const QString cancela = QStringLiteral("SENHA_CANCELA_CF");
    // A non-empty SENHA_CANCELA_CF setting takes precedence; otherwise the release password is
    // asked.
    if (!Busca_Valor_Referencia(pdv, cancela, QStringLiteral("S")).toString().isEmpty())
        return Pede_Senha_Operador(pdv, cancela, QStringLiteral("Senha para cancelar a venda"));
    return Pede_Senha_Operador(pdv, QStringLiteral("SENHA_LIBERACAO"), QStringLiteral("Senha de liberação para cancelar venda"));
}

QString Cupom_Clube(qint64 numero, const QString& numeroEcf, const QDate& data)
{
    // Example: number 123 and device "001" give "123_001_" followed by the date as AAAA-MM-DD.
    return QString::number(numero) + QLatin1Char('_') + numeroEcf + QLatin1Char('_') +
           Formata_Data(QStringLiteral("AAAA-MM-DD"), data);
}
