#pragma once
// The receipt printers' management reports go out in blocks of lines: the
// text is cut after every `linhas`-th line feed, each block without its final
// line break (LF, then a CR before it). An empty remainder is no block.
#include <QString>
#include <QStringList>

QStringList Blocos_Relatorio(const QString& texto, int linhas = 10);
