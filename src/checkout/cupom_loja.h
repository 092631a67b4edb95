#pragma once
// The store's copy of a coupon, written by the sale recording and by the
// synchronisation of pending sales alike: the Cupom_fiscal row, its items with
// their stock write-off, the Scantech payment summary, and the customer's
// loyalty points in the receivables database; with the look-ups that tell
// whether the store already has them, so that nothing is written twice.
// Nothing here commits: the caller commits receivables, invoice and store.
#include "checkout/item_venda.h"

#include <QDate>
#include <QString>

class TdtmMerkal;
class TdtmPDV;
class TdtmReceber;

struct CupomLoja {
    qint64 coo = 0;
    qint64 numeroEcf = 0;      // NRO_CX: the device number of the till
    qint64 empresa = 0;
    qint64 cliente = 0;
    qint64 vendedor = 0;
    QDate data;
    QString hora;
    double subtotal = 0, acrescimo = 0, desconto = 0, total = 0, pago = 0, troco = 0;
    QString tipoVenda = QStringLiteral("V");  // "P" when a payment is on account
    QString formaPagamento;
    QString nome, endereco1, endereco2, cpf;
    QString modelo;
    QString baixaEstoque = QStringLiteral("T");
};

// The company a till sells for: "ecf_edtCodEmpresa1" for till 1,
// "ecf_edtCodEmpresa2" for the others, "codigo_da_empresa" when below 1.
qint64 Empresa_Do_Pdv(TdtmPDV& pdv, int numeroPdv);

// A payment's name as the coupon keeps it: a card payment's "TEF ..." name cut to 14.
QString Nome_Pagamento_Venda(const QString& nome);

// Month/day/year, as the databases take dates in statements.
QString Data_Sql(const QDate& data);

// True when the store has the coupon of that till and day.
bool Cupom_Na_Loja(TdtmMerkal& merkal, qint64 coo, qint64 numeroEcf, const QDate& data);

void Insere_Cupom_Fiscal(TdtmMerkal& merkal, const CupomLoja& c, bool scantech);
// A scantech_Delete row: the payment summary of a sale paid in several ways
// (SUB_TOT 0, sinc_scan 99), or a cancellation (the coupon's total, 1).
void Insere_Scantech_Delete(TdtmMerkal& merkal, const CupomLoja& c, double subTotal, const QString& memo,
                            const QString& sincScan);
// The ItensCupom row of a sold item.
void Insere_Item_Cupom(TdtmMerkal& merkal, const CupomLoja& c, const ItemVenda& item);
// The item's stock: "-" written off by the sale, "+" back by its cancellation.
// `empresaDaLoja` is the shop's own company for the stock ("0" + code).
void Baixa_Item_Cupom(TdtmMerkal& merkal, const CupomLoja& c, const ItemVenda& item, const QString& empresaDaLoja,
                      const QString& sinal);
// "0" + the shop's own company code ("codigo_da_empresa").
QString Empresa_Da_Loja(TdtmPDV& pdv);

// Points of a purchase: total x points / value unit, decimal rounding to 3
// places; 0 when either factor is 0.
double Pontos_Fidelidade(double total, double pontosPorUnidade, double valorUnidade);

// The points a sale with a loyalty card earns under the till's settings
// ("tem_Cartao_Fidelidade", "pontos_Cartao_Fidelidade", "valor_Cartao_Fidelidade"):
// 0 without a card, with the card off, or when the sale moves no stock.
double Pontos_Da_Venda(TdtmPDV& pdv, const QString& cartao, double total, const QString& baixaEstoque);

// Writes the sale's MOV_CARTAO_FIDELIDADE row unless the receivables
// database already has one for that coupon, till and day. True when written.
bool Grava_Pontos_Fidelidade(TdtmReceber& receber, const CupomLoja& c, double pontos);
