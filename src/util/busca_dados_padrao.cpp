/*
 * Keeps one look-up service for the whole process, held in a function-local static pointer. When
 * none is installed, a built-in default tells the operator the search is unavailable and returns
 * an empty code.
 */
#include "util/busca_dados_padrao.h"

#include "base/dialogos.h"

const char* const MENSAGEM_PESQUISA_INDISPONIVEL = "Pesquisa de clientes e produtos não disponível nesta versão.";

namespace {

class BuscaIndisponivel : public ServicoBuscaDadosPadrao {
public:
    QString Busca(const QString&) override
    {
        // The operator sees the notice on every call, whatever kind was asked for.
        Dialogos().Confirma(QString::fromUtf8(MENSAGEM_PESQUISA_INDISPONIVEL), QStringLiteral("Aviso"), 3);
        return {};
    }
};

ServicoBuscaDadosPadrao*& Instalado()
{
    static ServicoBuscaDadosPadrao* servico = nullptr;
    return servico;
}

}  // namespace

ServicoBuscaDadosPadrao& Busca_Dados_Padrao_Servico()
{
    static BuscaIndisponivel padrao;
    // The installed pointer is read on every call, so installing nullptr brings back the default.
    return Instalado() ? *Instalado() : padrao;
}

void Instala_Busca_Dados_Padrao(ServicoBuscaDadosPadrao* servico) { Instalado() = servico; }
