#pragma once
// File services. Every path goes through Caminho_Local.
#include <QString>

// Copies a file keeping its modification time and permissions, so the copy's
// file age equals its source's. Fails (false) when the two paths are the same
// text or name the same file, when the source cannot be opened for reading,
// when the target cannot be created, and when a read or write fails midway,
// in which case the partly written target is removed. Copies in 2048-byte blocks.
bool Copia_Arquivo(const QString& origem, const QString& destino);

// True when the path names an existing file (not a folder), like Delphi's FileExists.
bool Existe_Arquivo(const QString& arquivo);

// Creates "C:\pelvacor" and "C:\pelvacor\TMP" (mapped) when missing, then
// returns Pasta_Programa().
QString Pasta_Auxiliar();
