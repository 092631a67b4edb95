/*
 * Default screens for the main window: each screen-making method shows "<recurso> não disponível
 * nesta versão." through Avisa_Indisponivel and returns nullptr or false.
 */
#include "app/telas_principal.h"

#include "base/dialogos.h"

void TelasPrincipal::Avisa_Indisponivel(const QString& recurso)
{
    Dialogos().Mensagem(recurso + QStringLiteral(" não disponível nesta versão."));
}

QWidget* TelasPrincipal::CriaConfiguraGeral()
{
    Avisa_Indisponivel(QStringLiteral("Configurações gerais do sistema"));
    return nullptr;
}

QWidget* TelasPrincipal::CriaCaixaAberturaFechamento()
{
    Avisa_Indisponivel(QStringLiteral("Caixa - abertura e fechamento"));
    return nullptr;
}

QWidget* TelasPrincipal::CriaOpcoesFiscais()
{
    Avisa_Indisponivel(QStringLiteral("Opções fiscais"));
    return nullptr;
}

bool TelasPrincipal::EntraNoPdv(const QString& numero)
{
    Avisa_Indisponivel(QStringLiteral("Frente de caixa ") + numero);
    return false;
}

// Runs from the idle timer, so it returns false without showing a box.
bool TelasPrincipal::AtualizarPrecos() { return false; }

QString TelasPrincipal::ProcuraAtualizacaoWeb(const QString&, const QString&)
{
    // The returned line goes to the main window's log, not to a box.
    return QStringLiteral("Atualização web não disponível nesta versão.");
}
