/*
 * Keeps the payment sums of a sale in whole cents: each amount is converted once with Centavos,
 * the cents are added up, and the sums are turned back into money values. Calcula_totais is the
 * base step that every other method calls. It sets the total, the amount paid, the change, the
 * total on account and the on-account flag from the subtotal, surcharge, discount and row amounts.
 * Prepara_Total and Zera reset this state. Aprova_Cliente remembers the approved customer and
 * amount, so Verifica_Confirmacao skips a new credit check while the amount on account does not
 * grow.
 */
#include "checkout/pagamento_venda.h"

#include "base/arredondamento.h"

#include <cmath>

// Rounds to the nearest cent, so 0.1 + 0.2 gives 30 even though the double sum is not exact.
qint64 Centavos(double valor) { return std::llround(valor * 100.0); }

namespace {

double Reais(qint64 centavos) { return double(centavos) / 100.0; }

bool E_Cartao(const FormaPagamentoVenda& f)
{
    // A card form is any Tem_Tef other than empty or "N" in any case.
    return !f.Tem_Tef.isEmpty() && f.Tem_Tef.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

}  // namespace

void PagamentoVenda::Calcula_totais()
{
    temParcelado = false;
    // For example, a subtotal of 100,00 with a surcharge of 5,00 and a discount of 10,00 gives
    // 95,00.
    total = Arredonda_Decimal(subtotal + acrescimoValor - descontoValor, 2);
    qint64 pagoC = 0, parceladoC = 0;
    for (FormaPagamentoVenda& f : formas) {
        // Negative amounts are cleared in the row itself, not only left out of the sums.
        if (f.Vlr_pago < 0)
            f.Vlr_pago = 0;
        if (f.Vlr_pago <= 0)
            continue;
        pagoC += Centavos(f.Vlr_pago);
        // Only an exact "S" counts as on account.
        if (f.tem_parcelas == QLatin1String("S")) {
            parceladoC += Centavos(f.Vlr_pago);
            temParcelado = true;
        }
    }
    pago = Reais(pagoC);
    totalParcelado = Reais(parceladoC);
    // For example, with a total of 95,00 and 100,00 paid, the change is 5,00; with 90,00 paid it
    // is -5,00.
    troco = Reais(pagoC - Centavos(total));
}

void PagamentoVenda::Calcula_totais_desc_acres()
{
    Calcula_totais();
    // The difference is spread over the rows in order. With rows of 50 and 60 against a total of
    // 100, the change of 10 comes off the first row, leaving 40 and 60.
    qint64 troco_ = Centavos(troco);
    if (troco_ == 0)
        return;
    for (FormaPagamentoVenda& f : formas) {
        if (f.Vlr_pago <= 0)
            continue;
        const qint64 valor = Centavos(f.Vlr_pago);
        if (troco_ > 0) {
            const qint64 devolve = std::min(troco_, valor);
            f.Vlr_pago = Reais(valor - devolve);
            troco_ -= devolve;
        } else if (troco_ < 0) {
            // A shortfall, where the change is negative, is added in full to the first paid row
            // and then cleared. Totals are recalculated afterwards.
            f.Vlr_pago = Reais(valor - troco_);
            troco_ = 0;
        }
    }
    Calcula_totais();
}

void PagamentoVenda::Prepara_Total(double totalVenda, const QString& modo, int codigo)
{
    totalPreparado = Arredonda_Decimal(totalVenda, 2);
    if (!modo.isEmpty()) {
        for (FormaPagamentoVenda& f : formas)
            f.Vlr_pago = 0;
        int tecla = 0;
        // The named modes map to direct keys 1, 2 and 3, and "Outras_Teclas" uses `codigo`.
        // "Cartao" and unknown modes leave the key at 0.
        if (modo == QLatin1String("Dinheiro"))
            tecla = 1;
        else if (modo == QLatin1String("Cheque"))
            tecla = 2;
        else if (modo == QLatin1String("Venda_a_Prazo"))
            tecla = 3;
        else if (modo == QLatin1String("Outras_Teclas"))
            tecla = codigo;
        for (FormaPagamentoVenda& f : formas) {
            const bool credito = f.nome_merkal.contains(QLatin1String("Credito"), Qt::CaseInsensitive)
                                 || f.nome_merkal.contains(QStringLiteral("Crédito"), Qt::CaseInsensitive);
            // "Cartao": one card row takes the total, not every credit row.
            if ((modo == QLatin1String("Cartao") && credito) || (tecla > 0 && f.Tecla_direta == tecla)) {
                f.Vlr_pago = totalPreparado;
                break;
            }
        }
    }
    subtotal = totalPreparado;
    // Discount, surcharge and approval are cleared before the totals, so the change becomes the
    // amount paid less the prepared total.
    acrescimoPercentual = acrescimoValor = descontoPercentual = descontoValor = 0;
    clienteAprovado = 0;
    valorAprovado = 0;
    Calcula_totais();
}

int PagamentoVenda::Primeira_Linha_Paga() const
{
    for (size_t i = 0; i < formas.size(); ++i)
        if (formas[i].Vlr_pago != 0)
            return int(i);
    return 0;
}

void PagamentoVenda::Zera()
{
    for (FormaPagamentoVenda& f : formas)
        f.Vlr_pago = 0;
    subtotal = acrescimoPercentual = acrescimoValor = descontoPercentual = descontoValor = 0;
    total = pago = troco = totalParcelado = 0;
    temParcelado = false;
    clienteAprovado = 0;
    valorAprovado = 0;
    cliente = {};
}

bool PagamentoVenda::Aprova_Cliente(qint64 codigo, const VerificaCredito& verificaCredito)
{
    Calcula_totais();
    // With nothing on account, the customer is accepted without a credit check, and no approved
    // amount is kept.
    if (!temParcelado) {
        // Nothing on account: the customer goes with the sale as it is.
        clienteAprovado = codigo;
        valorAprovado = 0;
        return true;
    }
    // The same customer with an amount on account at or below the approved one is accepted again.
    // For example, 150,00 after an approval of 200,00 passes.
    if (codigo == clienteAprovado && Centavos(totalParcelado) <= Centavos(valorAprovado))
        return true;
    // Approval is cleared before the check, so a refused customer leaves no one approved.
    clienteAprovado = 0;
    valorAprovado = 0;
    if (!verificaCredito(codigo, totalParcelado))
        return false;
    clienteAprovado = codigo;
    valorAprovado = totalParcelado;
    return true;
}

QString PagamentoVenda::Verifica_Confirmacao(const std::function<bool(qint64)>& selecionaCliente)
{
    Calcula_totais();
    QStringList erros;
    const qint64 totalC = Centavos(total);
    if (Centavos(troco) < 0)
        erros << QStringLiteral("Valor pago menor que o total");
    int cartoes = 0;
    qint64 somaCartoes = 0;
    // The card counts and the card sum are gathered only in this loop, which runs only when there
    // is change. A row reached after the earlier rows already cover the total is an error; with a
    // total of 100, rows of 100 and 20 fail on the second row.
    if (Centavos(troco) > 0) {
        qint64 soma = 0;
        for (const FormaPagamentoVenda& f : formas) {
            if (f.Vlr_pago <= 0)
                continue;
            if (soma >= totalC) {
                // Only the last form used may give change.
                erros << QStringLiteral("Forma de pagamento ") + f.nome_merkal + QStringLiteral(", superou os valores pagos");
                break;
            }
            soma += Centavos(f.Vlr_pago);
            // Only "B" and "C" rows count toward the single-TEF-card rule, while every card form
            // counts in the card sum.
            if (f.Tem_Tef == QLatin1String("B") || f.Tem_Tef == QLatin1String("C"))
                ++cartoes;
            if (E_Cartao(f))
                somaCartoes += Centavos(f.Vlr_pago);
        }
    }
    if (temParcelado) {
        // On account needs a customer. The customer is selected again only when it differs from
        // the approved one or the amount on account grew.
        if (cliente.codigo <= 0)
            erros << QStringLiteral("Cliente deve ser informado para forma de pagamento parcelada.");
        else if ((cliente.codigo != clienteAprovado || Centavos(totalParcelado) > Centavos(valorAprovado))
                 && !selecionaCliente(cliente.codigo))
            erros << QStringLiteral("Cliente com análise não liberada.");
    }
    if (cartoes > 1)
        erros << QStringLiteral("Foi selecionado mais de uma forma de pagamento com cartão TEF,\r\n"
                                "o sistema não possui habilitação de múltiplos cartões.");
    if (somaCartoes > totalC)
        erros << QStringLiteral("O valor de pagamento em TEF não pode ser maior que o valor total da venda.");
    // The messages are joined with CR LF; the result is empty only when no check failed.
    return erros.join(QStringLiteral("\r\n"));
}
