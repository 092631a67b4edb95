#pragma once
// The benchmarks' till database: a new local database brought to the current
// schema by the upgrade (whose dialogs are answered by a script of its own).
#include "base/dialogos.h"
#include "data/atualizacao_pdv.h"
#include "data/dtm_pdv.h"
#include "data/firebird.h"

#include <QString>
#include <stdexcept>

inline void Cria_Banco_Local_Bench(const QString& local)
{
    fb::Banco b;
    b.setNome(local);
    b.cria();
    b.desconecta();
    DialogosRoteirizados dialogosAtualizacao;
    Instala_Dialogos(&dialogosAtualizacao);
    TdtmPDV modelo(local);
    const bool ok = Executa_Passos_PDV(modelo).sucesso();
    Instala_Dialogos(nullptr);
    if (!ok)
        throw std::runtime_error("upgrade of the local database failed");
}
