#pragma once
// Unpacking a downloaded archive (RAR or ZIP, read with libarchive) into a
// folder. Only regular files are written; an entry whose path would leave
// the folder (absolute, or with a ".." component) fails the whole unpacking.
#include <QString>
#include <QStringList>

// True when every file of `arquivo` is written under `pasta` (created when
// missing); `extraidos` gets their paths relative to `pasta`. On failure the
// reason is in `erro`.
bool Extrai_Arquivo_Compactado(const QString& arquivo, const QString& pasta, QStringList* extraidos = nullptr,
                               QString* erro = nullptr);
