#pragma once
// The closing of a sale, as the till's closing service: the payment screen
// and card dialog of each till, and the flow from a close key to the sale
// recorded (or left on the screen when it is not closed).
#include "checkout/servico_fechamento.h"

#include <QString>

class Tmov_PDV;
class Tmov_PDV_Fechamento;

class FechamentoVenda : public ServicoFechamento {
public:
    void preparaTelas(Tmov_PDV& t) override;
    void chama_Tela_Fechamento(Tmov_PDV& t, const QString& modo, int codigo) override;

    // The till's payment screen (made by preparaTelas), or nullptr.
    static Tmov_PDV_Fechamento* telaPagamento(Tmov_PDV& t);

private:
    static Tmov_PDV_Fechamento& tela(Tmov_PDV& t);
    void leDadosCartoes(Tmov_PDV& t, int cartoesDigitados);
    static bool documentoValido(const QString& documento);
    static void desfazPrecos(Tmov_PDV& t);
};
