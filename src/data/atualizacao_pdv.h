#pragma once
// The numbered upgrade of the local checkout database. The number of the last
// step applied lives in the generator Controla_Atualizacao_PDV; a run executes,
// in order, every step above it, then refreshes the quick-grid metadata and
// hands over to the electronic-invoice upgrade.
//
// A step that fails stops the run: it is reported with the database's message,
// what it left uncommitted is rolled back and the marker stays at the last step
// that succeeded, so the next run retries it. Every step tests the catalogue
// before it creates, so a retried step completes.
#include "data/atualizacao.h"

#include <vector>

class TdtmPDV;
class TdtmNFE;

// The steps, in the order they run (there are no steps 33, 45, 48 and 55).
const std::vector<int>& Numeros_Dos_Passos_PDV();

// The last step applied. A database without the marker generator is new: the
// generator (at 0) and the one-row table Gerador are created and 0 returned.
// Any other failure reaches the caller, so a database that cannot be read is
// never taken for a new one.
int BuscaUltimaAtualizacao(TdtmPDV& pdv);

// Sets the marker and commits.
void Set_Gerador_Atualizacao(TdtmPDV& pdv, int numero);

// Connects, runs the steps above the marker and refreshes the quick grids.
ResultadoAtualizacao Executa_Passos_PDV(TdtmPDV& pdv, ProgressoAtualizacao* progresso = nullptr);

struct ResultadoUpgrade {
    ResultadoAtualizacao local;
    ResultadoAtualizacao nfe;
    bool nfeExecutado = false;
    bool sucesso() const { return local.sucesso() && (!nfeExecutado || nfe.sucesso()); }
};

// The whole upgrade: local steps and grids, then (when the local part
// succeeded and an invoice module is given) the invoice database. Mode 1 (the
// operator's button) lets the invoice upgrade show its own report.
ResultadoUpgrade Executa_as_Atiualizacao(TdtmPDV& pdv, TdtmNFE* nfe, int modo,
                                         ProgressoAtualizacao* progresso = nullptr);

// The text the operator sees after a run: "Atualizacoes executadas = " and the
// list, plus the failure when there was one.
QString Texto_Resultado_Atualizacao(const ResultadoUpgrade& r);
