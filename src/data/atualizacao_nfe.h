#pragma once
// The schema upgrade of the electronic-invoice database: 32 steps run in
// order at every program update, each asking the catalogue first and doing
// its work only for what is missing. A step that fails is reported (its step
// number and the database message), what it left uncommitted is rolled back
// and the run stops; the next run completes it. A data file that is missing
// is not a failure: its message is shown and the step's work waits for it.
#include "data/atualizacao.h"

class TdtmNFE;

// Runs the upgrade on the invoice database of `dtm` (connecting it when
// needed). `executados` gets the tags of the steps that did something.
ResultadoAtualizacao Executa_Atualizacao_NFE(TdtmNFE& dtm, ProgressoAtualizacao* progresso = nullptr);

// The upgrade, then "Atualizações NFE = \r\n" and the report shown to the
// operator (with the failing step when one failed).
ResultadoAtualizacao AlteraoesaseremExecutadas(TdtmNFE& dtm, ProgressoAtualizacao* progresso = nullptr);

// The catalogue tests of the upgrade (on slot "1" of the module).
bool Existe_Tabela_NFE(TdtmNFE& dtm, const QString& tabela);
bool Existe_Coluna_NFE(TdtmNFE& dtm, const QString& tabela, const QString& coluna);
