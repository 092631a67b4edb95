/*
 * Cuts a report text into blocks of `linhas` lines each, cutting at every `linhas`-th line feed
 * and dropping each block's final line break.
 */
#include "fiscal/blocos_relatorio.h"

namespace {

QString semQuebraFinal(QString bloco)
{
    if (bloco.endsWith(u'\n'))
        bloco.chop(1);
    if (bloco.endsWith(u'\r'))
        bloco.chop(1);
    return bloco;
}

}  // namespace

QStringList Blocos_Relatorio(const QString& texto, int linhas)
{
    QStringList blocos;
    QString bloco;
    int quebras = 0;
    for (const QChar c : texto) {
        bloco += c;
        // The count starts at 1, so a `linhas` of 0 or less never cuts, and the whole text becomes
        // one block.
        if (c == u'\n' && ++quebras == linhas) {
            blocos << semQuebraFinal(bloco);
            bloco.clear();
            quebras = 0;
        }
    }
    if (!bloco.isEmpty())
        blocos << semQuebraFinal(bloco);
    return blocos;
}
