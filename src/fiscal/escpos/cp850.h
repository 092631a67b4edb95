#pragma once
// Code page 850 (the receipt printers' Latin-1 page) with a table of our own.
// Encoding writes '?' for a character with no CP850 byte; decoding maps every
// byte to one character.
#include <QByteArray>
#include <QString>

QByteArray Para_Cp850(const QString& texto);
QString De_Cp850(const QByteArray& bytes);

// The CP850 byte of a character, or -1 when it has none.
int Cp850_Byte(char16_t caractere);
// The character a CP850 byte stands for.
char16_t Cp850_Caractere(unsigned char byte);
