#pragma once
// The QR picture of an NFC-e (the consultation address) for the spooler and
// the A4 report.
#include <QImage>
#include <QString>

// The symbol of `conteudo` (ISO/IEC 18004, its bytes exactly) with one module
// per pixel on a white bitmap of 100 x 100 (larger when the symbol and its
// quiet zone need more), drawn stretched by 2. A null image when the content
// cannot be encoded.
QImage Imagem_Qr_Code(const QString& conteudo);

// Writes the QR picture of `conteudo` to `arquivo` (a BMP; drive paths
// mapped). "DARUMA" has the printer framework make it; other kinds make it
// here. True when the file was written.
bool Gerar_qr_code_KZT(const QString& tipo, const QString& arquivo, const QString& conteudo);
