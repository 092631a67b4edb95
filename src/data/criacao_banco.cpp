/*
 * Makes the local database and the invoice database beside it from one path, then upgrades both
 * through data modules opened on those same paths; creation disconnects the new local database
 * before the invoice file is made.
 */
#include "data/criacao_banco.h"

#include "data/banco_nfe_inicial.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"

void Cria_Bancos_Novos(const QString& caminhoLocal)
{
    fb::Banco local;
    local.setNome(caminhoLocal);
    local.cria();
    local.desconecta();
    Cria_Banco_NFE(Caminho_Banco_NFE(caminhoLocal));
}

ResultadoUpgrade Atualiza_Bancos(const QString& caminhoLocal, ProgressoAtualizacao* progresso)
{
    TdtmPDV pdv(caminhoLocal);
    TdtmNFE nfe(Caminho_Banco_NFE(caminhoLocal));
    return Executa_as_Atiualizacao(pdv, &nfe, 0, progresso);
}

ResultadoUpgrade Cria_E_Atualiza_Bancos(const QString& caminhoLocal, ProgressoAtualizacao* progresso)
{
    Cria_Bancos_Novos(caminhoLocal);
    return Atualiza_Bancos(caminhoLocal, progresso);
}
