#pragma once
// The import of data-update files into the local database. The store's
// program drops "Atualizacao.Txt" (the data, CP1252, one line per row; see
// linha_atualizacao.h) and then the trigger "AtualizarDados.txt" in the
// program folder; the periodic timers call AtualizarPrecos.
//
// The import is all or nothing: it runs in one transaction of its own (a
// second attachment to the module's database), so a failure at any line
// leaves the products, customers and operator passwords as they were, and
// what other screens commit meanwhile on the module's transaction never
// commits half an import. The screen still repaints every 500 lines.
//
// A failure writes "UltimaAtualizacao.Txt" with the line, the pending block
// of SQL and the error, shows it and returns false; "Atualizacao.Txt" stays
// and the trigger is gone, so only a new trigger runs it again.
#include <QString>
#include <functional>

class TdtmPDV;

// Called every 500 lines and at the end: line reached and lines in the file.
using ProgressoImportacao = std::function<void(int linha, int total)>;

// False when the import failed (already reported); true when there was no
// trigger file or the import was applied.
bool AtualizarPrecos(TdtmPDV& pdv, const ProgressoImportacao& progresso = {});

// Names of the files in the program folder.
inline const QString ARQUIVO_GATILHO_ATUALIZACAO = QStringLiteral("AtualizarDados.txt");
inline const QString ARQUIVO_ATUALIZACAO = QStringLiteral("Atualizacao.Txt");
inline const QString ARQUIVO_ULTIMA_ATUALIZACAO = QStringLiteral("UltimaAtualizacao.Txt");
