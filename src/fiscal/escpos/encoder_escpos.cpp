/*
 * Builds ESC/POS byte streams: EncoderEscPos appends one command per call to bytes_ and returns
 * itself so calls chain, and tira hands the stream over. Text passes through
 * Texto_Para_Impressora, which drops control characters and maps the rest to CP850 bytes. QR codes
 * go out either as the native GS ( k sequence or, when the profile lacks it, as a GS v 0 raster
 * drawn from libqrencode's module matrix. Brand differences come from the PerfilImpressora the
 * encoder holds: the code-page number, native or raster QR, and the drawer bytes.
 */
#include "fiscal/escpos/encoder_escpos.h"

#include "fiscal/escpos/cp850.h"

#include <qrencode.h>

#include <algorithm>

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;

// The most a QR code holds (numeric mode, version 40).
constexpr qsizetype k_maximoQr = 7089;
// Blank modules around a raster QR code, as readers expect.
constexpr int k_margemQr = 4;

// Out-of-range parameters saturate instead of wrapping: 300 becomes 255 and -1 becomes 0.
char byte(int v) { return static_cast<char>(std::clamp(v, 0, 255)); }

bool eControle(char16_t c, bool linhas)
{
    // C0 controls are dropped except LF and CR when lines are allowed. DEL and the C1 range
    // 0x80..0x9F are dropped as well.
    if (c < 0x20)
        return !(linhas && (c == u'\n' || c == u'\r'));
    return c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

// GS ( k with its little-endian length: cn 49 (QR code), function fn.
void funcaoQr(QByteArray& b, char fn, const QByteArray& dados)
{
    // pL pH count cn and fn plus the data. Example: the model data "2\0" gives n = 4, sent as 04
    // 00.
    const qsizetype n = dados.size() + 2;
    b.append(GS).append('(').append('k');
    b.append(static_cast<char>(n & 0xFF)).append(static_cast<char>((n >> 8) & 0xFF));
    b.append('1').append(fn).append(dados);
}

QRecLevel nivelQrencode(CorrecaoQr c)
{
    switch (c) {
    case CorrecaoQr::L: return QR_ECLEVEL_L;
    case CorrecaoQr::M: return QR_ECLEVEL_M;
    case CorrecaoQr::Q: return QR_ECLEVEL_Q;
    case CorrecaoQr::H: return QR_ECLEVEL_H;
    }
    // Reached only for a value outside the enum.
    return QR_ECLEVEL_M;
}

}  // namespace

QByteArray Texto_Para_Impressora(const QString& texto, bool linhas)
{
    const qsizetype n = texto.size();
    // Each UTF-16 unit gives at most one byte, so n bytes suffice before the final truncate.
    QByteArray r(n, Qt::Uninitialized);
    char* d = r.data();
    const char16_t* s = reinterpret_cast<const char16_t*>(texto.constData());
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (eControle(c, linhas))
            continue;
        // ASCII goes straight through without the CP850 lookup.
        if (c < 0x80) {
            d[j++] = static_cast<char>(c);
            continue;
        }
        // A surrogate pair is consumed whole and becomes a single '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i;
        const int b = Cp850_Byte(c);
        d[j++] = b < 0 ? '?' : static_cast<char>(b);
    }
    r.truncate(j);
    return r;
}

QByteArray Comando_Status_Impressora() { return QByteArray("\x10\x04\x01", 3); }
QByteArray Comando_Status_Papel() { return QByteArray("\x10\x04\x04", 3); }

EncoderEscPos::EncoderEscPos(PerfilImpressora perfil) : perfil_(std::move(perfil)) {}

EncoderEscPos& EncoderEscPos::inicializa()
{
    bytes_.append(ESC).append('@');
    return *this;
}

EncoderEscPos& EncoderEscPos::paginaCodigo()
{
    bytes_.append(ESC).append('t').append(static_cast<char>(perfil_.paginaCp850));
    return *this;
}

EncoderEscPos& EncoderEscPos::alinhamento(Alinhamento a)
{
    // 0 is left, 1 centre, 2 right.
    const char n = a == Alinhamento::Centro ? 1 : a == Alinhamento::Direita ? 2 : 0;
    bytes_.append(ESC).append('a').append(n);
    return *this;
}

EncoderEscPos& EncoderEscPos::negrito(bool ligado)
{
    bytes_.append(ESC).append('E').append(char(ligado ? 1 : 0));
    return *this;
}

EncoderEscPos& EncoderEscPos::condensado(bool ligado)
{
    bytes_.append(ESC).append('M').append(char(ligado ? 1 : 0));
    return *this;
}

EncoderEscPos& EncoderEscPos::expandido(bool ligado)
{
    // 0x11 doubles width and height together, and 0 restores normal size.
    bytes_.append(GS).append('!').append(char(ligado ? 0x11 : 0x00));
    return *this;
}

EncoderEscPos& EncoderEscPos::espacamento(int pontos)
{
    bytes_.append(ESC).append('3').append(byte(pontos));
    return *this;
}

EncoderEscPos& EncoderEscPos::larguraPapel(int milimetros)
{
    // Printable dots at 8 dots/mm: the printers' own figures for the two
    // usual rolls, about 5 mm of margin each side otherwise.
    int pontos = milimetros == 58 ? 384 : milimetros == 80 ? 576 : milimetros * 8 - 80;
    // Small or negative results, such as 5 mm giving -40, become 1; 72 mm gives 496. The value
    // goes out low byte first.
    pontos = std::clamp(pontos, 1, 0xFFFF);
    bytes_.append(GS).append('W').append(char(pontos & 0xFF)).append(char(pontos >> 8));
    return *this;
}

EncoderEscPos& EncoderEscPos::texto(const QString& texto)
{
    bytes_.append(Texto_Para_Impressora(texto, true));
    return *this;
}

EncoderEscPos& EncoderEscPos::linha(const QString& texto)
{
    // this-> is needed because the parameter hides the method.
    this->texto(texto);
    bytes_.append('\n');
    return *this;
}

EncoderEscPos& EncoderEscPos::avanca(int linhas)
{
    while (linhas > 0) {
        // ESC d takes one byte, so long feeds are split: 600 lines go out as 255, 255 and 90. Zero
        // or negative sends nothing.
        const int n = std::min(linhas, 255);
        bytes_.append(ESC).append('d').append(static_cast<char>(n));
        linhas -= n;
    }
    return *this;
}

EncoderEscPos& EncoderEscPos::qrCode(const QString& conteudo, int modulo, CorrecaoQr correcao)
{
    // The raster path does its own empty check; the size limit applies only here.
    if (!perfil_.qrNativo)
        return qrCodeRaster(conteudo, modulo, correcao);
    const QByteArray dados = conteudo.toUtf8();
    // More than a QR code holds: the printer would refuse it halfway.
    if (dados.isEmpty() || dados.size() > k_maximoQr)
        return *this;
    funcaoQr(bytes_, 'A', QByteArray("2\0", 2));  // model 2
    // Clamping happens before byte(), so the module size stays in 1..16.
    funcaoQr(bytes_, 'C', QByteArray(1, byte(std::clamp(modulo, 1, 16))));
    // The level is an ASCII digit in enum order, '0' for L through '3' for H.
    funcaoQr(bytes_, 'E', QByteArray(1, static_cast<char>('0' + static_cast<int>(correcao))));
    // The store data starts with m = '0' ahead of the content.
    funcaoQr(bytes_, 'P', '0' + dados);
    // Prints the symbol just stored.
    funcaoQr(bytes_, 'Q', "0");
    return *this;
}

EncoderEscPos& EncoderEscPos::qrCodeRaster(const QString& conteudo, int modulo, CorrecaoQr correcao)
{
    const QByteArray dados = conteudo.toUtf8();
    if (dados.isEmpty())
        return *this;
    // Version 0 lets libqrencode pick the smallest version that fits. A null result, such as for
    // content too long, sends nothing.
    QRcode* qr = QRcode_encodeData(static_cast<int>(dados.size()),
                                   reinterpret_cast<const unsigned char*>(dados.constData()), 0,
                                   nivelQrencode(correcao));
    if (!qr)
        return *this;
    modulo = std::clamp(modulo, 1, 16);
    // Example: a 21-module symbol with 4 quiet modules each side is 29 modules; at 4 dots each
    // that is 116 dots, rounded up to 15 bytes (120 dots, the last 4 white).
    const int modulos = qr->width + 2 * k_margemQr;
    const int pontos = modulos * modulo;
    const int larguraBytes = (pontos + 7) / 8;
    bytes_.append(GS).append('v').append('0').append('\0');
    bytes_.append(char(larguraBytes & 0xFF)).append(char(larguraBytes >> 8));
    // The height in dots equals the width in dots, so the image is square.
    bytes_.append(char(pontos & 0xFF)).append(char(pontos >> 8));

    QByteArray linha(larguraBytes, '\0');
    for (int my = 0; my < modulos; ++my) {
        // Cleared for each module row, so quiet-zone rows stay white.
        linha.fill('\0');
        const int y = my - k_margemQr;
        if (y >= 0 && y < qr->width) {
            for (int x = 0; x < qr->width; ++x) {
                // Bit 0 of each libqrencode cell marks a dark module.
                if (!(qr->data[y * qr->width + x] & 1))
                    continue;
                const int x0 = (x + k_margemQr) * modulo;
                for (int p = x0; p < x0 + modulo; ++p)
                    linha[p / 8] = static_cast<char>(linha[p / 8] | (0x80 >> (p % 8)));
            }
        }
        // Each module row is repeated modulo times, so modules come out square.
        for (int k = 0; k < modulo; ++k)
            bytes_.append(linha);
    }
    // The symbol is freed only after all its rows have been copied.
    QRcode_free(qr);
    return *this;
}

EncoderEscPos& EncoderEscPos::corte(bool parcial)
{
    // Neither variant feeds paper before cutting.
    bytes_.append(GS).append('V').append(char(parcial ? 1 : 0));
    return *this;
}

EncoderEscPos& EncoderEscPos::gaveta()
{
    // Appended as given, so a profile with an empty command sends nothing.
    bytes_.append(perfil_.comandoGaveta);
    return *this;
}

EncoderEscPos& EncoderEscPos::bruto(const QByteArray& bytes)
{
    bytes_.append(bytes);
    return *this;
}

QByteArray EncoderEscPos::tira()
{
    QByteArray r;
    // The swap hands over the buffer and leaves bytes_ empty without a copy.
    r.swap(bytes_);
    return r;
}
