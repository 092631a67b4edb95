#pragma once
// How the till reaches the closing of a sale, which lives above it: the
// closing installs its service at start-up; until then the close keys answer
// "not available".
#include <QString>

class Tmov_PDV;

class ServicoFechamento {
public:
    virtual ~ServicoFechamento() = default;
    // At the till's first activation: its payment screen and card dialog.
    virtual void preparaTelas(Tmov_PDV& tela) = 0;
    // From a close key to a recorded sale, or the sale left on the screen.
    virtual void chama_Tela_Fechamento(Tmov_PDV& tela, const QString& modo, int codigo) = 0;
};

// The installed service, or one that tells the operator the closing is not available.
ServicoFechamento& Servico_Fechamento();
// Installs a service (not owned); nullptr restores the default.
void Instala_Servico_Fechamento(ServicoFechamento* servico);
