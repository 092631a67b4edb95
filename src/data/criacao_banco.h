#pragma once
// New databases for an installation or the demo: an empty local checkout
// database and, beside it, the electronic-invoice database "Danfe_PDV.kzt" in
// its first form. The upgrade then brings both to the current schema.
#include "data/atualizacao_pdv.h"

#include <QString>

// Creates both files (dialect 3, WIN1252). Throws when either cannot be made
// (a file already there included: nothing is overwritten).
void Cria_Bancos_Novos(const QString& caminhoLocal);

// Creates both files and runs the whole upgrade on them.
ResultadoUpgrade Cria_E_Atualiza_Bancos(const QString& caminhoLocal, ProgressoAtualizacao* progresso = nullptr);

// Runs the whole upgrade on existing databases.
ResultadoUpgrade Atualiza_Bancos(const QString& caminhoLocal, ProgressoAtualizacao* progresso = nullptr);
