/*
 * Maps a model number, spaces trimmed, to a document kind; an empty or unknown model falls back to
 * NFE.
 */
#include "nfce/tipo_documento.h"

QString Tipo_Documento(const QString& modelo)
{
    const QString m = modelo.trimmed();
    if (m == QLatin1String("65"))
        return QStringLiteral("NFCE");
    if (m == QLatin1String("99"))
        return QStringLiteral("NFSE");
    return QStringLiteral("NFE");
}
