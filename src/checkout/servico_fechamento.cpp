/*
 * Keeps one installed closing service in a function-local static pointer. When none is installed,
 * it falls back to a static instance whose close keys only show a message. Installing nullptr
 * brings that fallback back.
 */
#include "checkout/servico_fechamento.h"

#include "base/dialogos.h"

namespace {

class FechamentoIndisponivel : public ServicoFechamento {
public:
    void preparaTelas(Tmov_PDV&) override {}
    void chama_Tela_Fechamento(Tmov_PDV&, const QString&, int) override
    {
        Dialogos().Mensagem(QStringLiteral("Fechamento da venda não disponível nesta versão."));
    }
};

ServicoFechamento*& Instalado()
{
    static ServicoFechamento* servico = nullptr;
    return servico;
}

}  // namespace

ServicoFechamento& Servico_Fechamento()
{
    static FechamentoIndisponivel padrao;
    return Instalado() ? *Instalado() : padrao;
}

void Instala_Servico_Fechamento(ServicoFechamento* servico) { Instalado() = servico; }
