/*
 * Chooses how the till opens the cash drawer from the printer model setting and the spooler and
 * NFC-e flags.
 */
#include "checkout/gaveta_pdv.h"

QString Familia_Da_Impressora(const QString& modelo)
{
    QString familia;
    for (const char* nome : {"daruma", "bematech", "epson", "spooler"})
        if (modelo.contains(QLatin1String(nome), Qt::CaseInsensitive))
            familia = QString::fromLatin1(nome).toUpper();
    return familia;
}

CaminhoGaveta Caminho_Da_Gaveta(const QString& modelo, bool spooler, bool nfce)
{
    // Only this exact model name, in any case, on the spooler sends the command to the spooler
    // itself, whatever brand the name holds.
    if (modelo.compare(QLatin1String("ecfnaofiscal"), Qt::CaseInsensitive) == 0 && spooler)
        return {false, QStringLiteral("SPOOLER")};
    if (spooler || nfce)
        return {false, Familia_Da_Impressora(modelo)};
    return {};
}
