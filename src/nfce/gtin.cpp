/*
 * Checks whether a bar code can serve as a GTIN: only digits, a length of 8, 12, 13 or 14, a
 * correct check digit, and a three-digit prefix inside one of the "ini;fim" ranges. The prefix is
 * taken as for a GTIN-13. Range entries that cannot be read are skipped, not rejected.
 */
#include "nfce/gtin.h"

QStringList Faixas_Gtin_Padrao()
{
    return {QStringLiteral("001;019"), QStringLiteral("030;039"), QStringLiteral("060;139"),
            QStringLiteral("300;379"), QStringLiteral("380;489"), QStringLiteral("490;499"),
            QStringLiteral("500;509"), QStringLiteral("520;629"), QStringLiteral("640;649"),
            QStringLiteral("690;699"), QStringLiteral("700;709"), QStringLiteral("729;899"),
            QStringLiteral("900;919"), QStringLiteral("930;969"), QStringLiteral("977;979")};
}

static bool Digito_Verificador_Ok(const QString& digitos)
{
    int soma = 0;
    const int ultimo = digitos.size() - 1;
    // Weights alternate 3 and 1 from the digit left of the check digit. For "96385074":
    // 7·3+0+5·3+8+3·3+6+9·3 = 86, and (10−6)%10 = 4 matches the last digit.
    for (int i = ultimo - 1, peso = 3; i >= 0; --i, peso = 4 - peso)
        soma += (digitos[i].unicode() - '0') * peso;
    return (10 - soma % 10) % 10 == digitos[ultimo].unicode() - '0';
}

bool Gtin_Valido(const QString& codigo, const QStringList& faixas)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return false;
    for (const QChar ch : c)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    QString prefixo;
    switch (c.size()) {
    case 8: prefixo = c.left(3); break;
    // A 12-digit code gets a leading zero: "012345678905" gives prefix "001".
    case 12: prefixo = QLatin1Char('0') + c.left(2); break;
    case 13: prefixo = c.left(3); break;
    // The first digit of a 14-digit code is skipped; the next three form the prefix.
    case 14: prefixo = c.mid(1, 3); break;
    default: return false;
    }
    if (!Digito_Verificador_Ok(c))
        return false;
    const int p = prefixo.toInt();
    for (const QString& faixa : faixas) {
        const QStringList partes = faixa.split(QLatin1Char(';'));
        // Entries without exactly one ";" are ignored, as are bounds that do not parse as numbers.
        if (partes.size() != 2)
            continue;
        bool ok1 = false, ok2 = false;
        const int ini = partes[0].trimmed().toInt(&ok1), fim = partes[1].trimmed().toInt(&ok2);
        if (ok1 && ok2 && p >= ini && p <= fim)
            return true;
    }
    return false;
}
