#pragma once
// The customer and product look-up window that Busca_dados_padrao opens. Until
// that window is built, the installed service answers "not available": it
// tells the operator and returns no code.
#include <QString>

class ServicoBuscaDadosPadrao {
public:
    virtual ~ServicoBuscaDadosPadrao() = default;
    // `tipo` "CLIENTE", "PRODUTO" or "SO_MONTA_PRODUTO": the code chosen, or
    // empty when nothing was chosen.
    virtual QString Busca(const QString& tipo) = 0;
};

// The service of the process (by default the "not available" one).
ServicoBuscaDadosPadrao& Busca_Dados_Padrao_Servico();
// Installs a service (not owned); nullptr restores the default.
void Instala_Busca_Dados_Padrao(ServicoBuscaDadosPadrao* servico);

// The message the default service shows.
extern const char* const MENSAGEM_PESQUISA_INDISPONIVEL;
