#pragma once
// Windows-1252 (the code page of the databases and every exchange file) with
// a table of our own, so the conversion does not depend on iconv or on the
// codecs Qt was built with.
//
// - Decoding maps every byte to one character. The five bytes CP1252 leaves
//   undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081, U+008D, U+008F,
//   U+0090 and U+009D, so any byte string survives De_Cp1252 + Para_Cp1252.
// - Encoding writes '?' for a character with no CP1252 byte (a character
//   outside the Basic Multilingual Plane gives a single '?').
#include <QByteArray>
#include <QString>

QByteArray Para_Cp1252(const QString& texto);
QString De_Cp1252(const QByteArray& bytes);
QString De_Cp1252(const char* bytes, qsizetype tamanho);

// The character a CP1252 byte stands for.
char16_t Cp1252_Caractere(unsigned char byte);
// The CP1252 byte of a character, or -1 when it has none.
int Cp1252_Byte(char16_t caractere);
