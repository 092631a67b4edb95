/*
 * Builds the brand profiles, which differ from the struct defaults only in name, QR module size
 * and drawer command, and picks one by brand name.
 */
#include "fiscal/escpos/perfil_impressora.h"

namespace {

// ESC p 0 25 250: pin 2, 50 ms on, 500 ms off.
const QByteArray k_gavetaEscP = QByteArray::fromHex("1b700019fa");

PerfilImpressora perfil(const char* marca, int moduloQr, QByteArray gaveta)
{
    // The other fields keep the struct defaults: 48 and 64 columns, page 2 for CP850 and native
    // QR.
    PerfilImpressora p;
    p.marca = QString::fromLatin1(marca);
    p.moduloQr = moduloQr;
    p.comandoGaveta = std::move(gaveta);
    return p;
}

}  // namespace

// Bematech's ESC/POS mode pulses the drawer with its own ESC v n.
PerfilImpressora Perfil_Bematech() { return perfil("BEMATECH", 5, QByteArray::fromHex("1b768c")); }
PerfilImpressora Perfil_Epson() { return perfil("EPSON", 4, k_gavetaEscP); }
PerfilImpressora Perfil_Daruma() { return perfil("DARUMA", 3, k_gavetaEscP); }
PerfilImpressora Perfil_Generico() { return perfil("GENERICA", 4, k_gavetaEscP); }

PerfilImpressora Perfil_Da_Marca(const QString& marca)
{
    // Case and surrounding spaces are ignored, so " epson " selects Epson; an empty or unknown
    // name gives the generic profile.
    const QString m = marca.trimmed().toUpper();
    if (m == QLatin1String("BEMATECH"))
        return Perfil_Bematech();
    if (m == QLatin1String("EPSON"))
        return Perfil_Epson();
    if (m == QLatin1String("DARUMA"))
        return Perfil_Daruma();
    return Perfil_Generico();
}
