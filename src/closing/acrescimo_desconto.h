#pragma once
// The sale's surcharge and discount as the payment screen gives them: each as
// a percentage of the subtotal or as an amount, never both kinds at once.
// Every exit rule leaves the values consistent: at most one kind non-zero,
// percentage and amount of a kind computed from each other, and
// total = subtotal + surcharge amount - discount amount, all rounded to 2
// places with Arredonda_Decimal. A value <= 0 clears its kind.
//
// With a subtotal of 0 a percentage computed from an amount is 0 (and the
// amount stays): there is nothing to take a percentage of.
struct AcrescimoDesconto {
    double subtotal = 0;
    double acrescimoPercentual = 0;
    double acrescimoValor = 0;
    double descontoPercentual = 0;
    double descontoValor = 0;
    double total = 0;

    // Leaving the surcharge percentage, the surcharge amount, the discount
    // percentage or the discount amount after it was typed.
    void saidaAcrescimoPercentual();
    void saidaAcrescimoValor();
    void saidaDescontoPercentual();
    void saidaDescontoValor();

    // Subtotal plus surcharge less discount, rounded.
    void recalculaTotal();
};
