/*
 * Accepts an address only when it has at most 254 characters and matches one pattern, compiled
 * once and shared by every call.
 */
#include "nfce/email_valido.h"

#include <QRegularExpression>

bool Email_Valido(const QString& email)
{
    static const QRegularExpression padrao(
        QStringLiteral(R"(^[^@\s;,<>"\x00-\x1f]+@[^@\s;,<>"'\x00-\x1f.]+(\.[^@\s;,<>"'\x00-\x1f.]+)+$)"));
    return email.size() <= 254 && padrao.match(email).hasMatch();
}
