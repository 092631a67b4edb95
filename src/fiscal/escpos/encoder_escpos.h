#pragma once
// One ESC/POS encoder for every receipt printer: each call appends the bytes
// of one operation. Text goes out in CP850 with every control byte removed
// (line feed and carriage return excepted), so text that came from data can
// never cut the paper, open the drawer or switch a mode.
#include "fiscal/escpos/perfil_impressora.h"

#include <QByteArray>
#include <QString>

enum class Alinhamento { Esquerda, Centro, Direita };
enum class CorrecaoQr { L, M, Q, H };

class EncoderEscPos {
public:
    explicit EncoderEscPos(PerfilImpressora perfil = Perfil_Generico());

    const PerfilImpressora& perfil() const { return perfil_; }

    EncoderEscPos& inicializa();                 // ESC @
    EncoderEscPos& paginaCodigo();               // ESC t n (CP850 of the profile)
    EncoderEscPos& alinhamento(Alinhamento a);   // ESC a n
    EncoderEscPos& negrito(bool ligado);         // ESC E n
    EncoderEscPos& condensado(bool ligado);      // ESC M n (font B)
    EncoderEscPos& expandido(bool ligado);       // GS ! (double width and height)
    EncoderEscPos& espacamento(int pontos);      // ESC 3 n
    EncoderEscPos& larguraPapel(int milimetros); // GS W: 58 -> 384 dots, 80 -> 576, else mm*8-80
    EncoderEscPos& texto(const QString& texto);  // CP850, control bytes removed
    EncoderEscPos& linha(const QString& texto);  // texto + LF
    EncoderEscPos& avanca(int linhas);           // ESC d n (prints the line, feeds n)
    // QR code of the content's UTF-8 bytes, any length a QR code holds (up to
    // 7089 bytes; longer content sends nothing, as the printer would stop
    // halfway): the native GS ( k commands (model 2, the given module size
    // 1-16 and correction level), or a raster image (GS v 0, a quiet zone of
    // 4 modules around) made with libqrencode when the profile has no native QR.
    EncoderEscPos& qrCode(const QString& conteudo, int modulo, CorrecaoQr correcao = CorrecaoQr::M);
    EncoderEscPos& qrCodeRaster(const QString& conteudo, int modulo, CorrecaoQr correcao = CorrecaoQr::M);
    EncoderEscPos& corte(bool parcial = false);  // GS V 0 / GS V 1 (no feed)
    EncoderEscPos& gaveta();                     // the profile's drawer pulse
    // Command bytes a caller composed itself (never text from data).
    EncoderEscPos& bruto(const QByteArray& bytes);

    const QByteArray& bytes() const { return bytes_; }
    // The bytes so far; the encoder starts empty again.
    QByteArray tira();

private:
    PerfilImpressora perfil_;
    QByteArray bytes_;
};

// Text for a device stream: CP850 bytes with control bytes removed (LF and CR
// kept when linhas is true).
QByteArray Texto_Para_Impressora(const QString& texto, bool linhas = true);

// Real-time status queries (DLE EOT n) and their answer bits.
QByteArray Comando_Status_Impressora();   // DLE EOT 1
QByteArray Comando_Status_Papel();        // DLE EOT 4
