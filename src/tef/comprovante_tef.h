#pragma once
// Printing a card receipt on the counter printer through the device layer,
// with the paper and printer checks the operator answers.
#include <QString>

enum class TipoComprovanteTef { Gerencial = 0, Vinculado = 1 };

// The printer check: ready with paper → waits 0.5 s and answers 0 (ready at
// once) or 1 (ready after the operator retried); no paper or no answer →
// unlocks the keyboard and asks "Fim do papel. Tente imprimir novamente ?" or
// "Impressora não responde. Tente imprimir novamente ?"; "no" answers 2,
// "yes" locks the keyboard again and looks again.
int Testa_Fim_De_Papel_E_Ativa();

// Prints `texto` `vias` times (at least once) as a linked receipt of the
// payment or as a management report, with eight blank lines between copies
// and a 2 s pause after the first so that the cashier can tear it off. A
// printer trouble the operator retries starts the receipt again as a
// management report. 0 when every copy was printed, 1 otherwise.
int Imprime_Comprovante_Tef(const QString& texto, TipoComprovanteTef tipo, const QString& indicePagamento,
                            const QString& valor, const QString& documento, int vias);
