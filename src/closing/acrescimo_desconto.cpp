/*
 * Applies the payment screen's exit rules for surcharge and discount. Each exit passes its own
 * kind's percentage and amount to one of two shared helpers, with the other kind's pair as the one
 * to clear, and then recomputes the total. The helpers see only references, so which pair is "own"
 * and which is "other" depends wholly on the argument order at each call.
 */
#include "closing/acrescimo_desconto.h"

#include "base/arredondamento.h"

namespace {

double Arredonda2(double valor) { return Arredonda_Decimal(valor, 2); }

// One kind typed as a percentage: a positive one clears the other kind.
void Percentual_Digitado(double subtotal, double& percentual, double& valor, double& outroPercentual,
                         double& outroValor)
{
    if (percentual > 0) {
        outroPercentual = 0;
        outroValor = 0;
        // Example: a subtotal of 33.33 at 3% gives 0.9999, which is stored as 1.00. A percentage
        // of 0 or less clears both fields of its kind and leaves the other kind untouched.
        valor = Arredonda2(subtotal * percentual / 100);
    } else {
        percentual = 0;
        valor = 0;
    }
}

void Valor_Digitado(double subtotal, double& percentual, double& valor, double& outroPercentual,
                    double& outroValor)
{
    if (valor > 0) {
        outroPercentual = 0;
        outroValor = 0;
        percentual = Arredonda2(Divide(valor * 100, subtotal));  // 0 for a subtotal of 0
    } else {
        percentual = 0;
        valor = 0;
    }
}

}  // namespace

void AcrescimoDesconto::recalculaTotal() { total = Arredonda2(subtotal + acrescimoValor - descontoValor); }

void AcrescimoDesconto::saidaAcrescimoPercentual()
{
    Percentual_Digitado(subtotal, acrescimoPercentual, acrescimoValor, descontoPercentual, descontoValor);
    recalculaTotal();
}

void AcrescimoDesconto::saidaAcrescimoValor()
{
    Valor_Digitado(subtotal, acrescimoPercentual, acrescimoValor, descontoPercentual, descontoValor);
    recalculaTotal();
}

void AcrescimoDesconto::saidaDescontoPercentual()
{
    Percentual_Digitado(subtotal, descontoPercentual, descontoValor, acrescimoPercentual, acrescimoValor);
    recalculaTotal();
}

void AcrescimoDesconto::saidaDescontoValor()
{
    Valor_Digitado(subtotal, descontoPercentual, descontoValor, acrescimoPercentual, acrescimoValor);
    recalculaTotal();
}
