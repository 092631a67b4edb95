#pragma once
// What differs between receipt-printer brands on the wire: paper columns,
// QR module size, the drawer command and the code-page number of CP850.
#include <QByteArray>
#include <QString>

struct PerfilImpressora {
    QString marca;              // "BEMATECH", "EPSON", "DARUMA", "GENERICA"
    int colunas = 48;           // characters per line in the normal font
    int colunasCondensado = 64; // characters per line in the condensed font
    int moduloQr = 4;           // QR module size in dots
    QByteArray comandoGaveta;   // bytes of the drawer pulse
    quint8 paginaCp850 = 2;     // n of ESC t n selecting CP850
    bool qrNativo = true;       // false: the QR code goes as a raster image
};

PerfilImpressora Perfil_Bematech();
PerfilImpressora Perfil_Epson();
PerfilImpressora Perfil_Daruma();
PerfilImpressora Perfil_Generico();
// The profile of a brand name ("BEMATECH", "EPSON", "DARUMA"; others generic).
PerfilImpressora Perfil_Da_Marca(const QString& marca);
