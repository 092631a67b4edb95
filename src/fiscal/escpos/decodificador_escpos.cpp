/*
 * Turns an ESC/POS byte stream back into readable text with bracketed marks. It follows the
 * commands EncoderEscPos emits and skips the known parameters of some others. Decodificador walks
 * the stream once with the index i_: printable bytes collect in texto_ and are decoded from CP850
 * only when a line break or a mark flushes them. marca puts a mark inline, estilo does so only
 * when style marks were asked for, and bloco gives a mark its own line, using inicioLinha_ to know
 * whether the output already sits at a line start. A command cut off by the end of the stream ends
 * decoding, with its remaining bytes shown in hex.
 */
#include "fiscal/escpos/decodificador_escpos.h"

#include "fiscal/escpos/cp850.h"

namespace {

constexpr unsigned char LF = 0x0A, CR = 0x0D, ESC = 0x1B, GS = 0x1D, DLE = 0x10, FS = 0x1C;

// Parameter bytes of common commands the encoder does not emit, so an
// unknown command does not leave its parameter behind as text.
int parametrosEsc(unsigned char c)
{
    // Counts the bytes after ESC and the command byte. An unlisted command gets 0 and so consumes
    // only its two bytes.
    switch (c) {
    case '!': case '-': case 'G': case 'J': case 'R': case 'U': case 'V': case 'c':
    case 'e': case 'r': case ' ': case '{':
        return 1;
    case '$': case '\\':
        return 2;
    default:
        return 0;
    }
}

int parametrosGs(unsigned char c)
{
    // Same as parametrosEsc, for GS commands that gs() does not decode itself.
    switch (c) {
    case 'B': case 'H': case 'I': case 'a': case 'b': case 'f': case 'h': case 'r': case 'w':
        return 1;
    case 'L': case 'P':
        return 2;
    default:
        return 0;
    }
}

// Upper-case hex with bytes separated by spaces, the form used inside the marks for unknown bytes.
QString hex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

// Modules of a QR symbol drawn as a raster image, 0 when the image is not one:
// a quiet zone as wide as tall and the 7-module finder at its corner.
int modulosQr(const QByteArray& imagem, int larguraBytes, int altura)
{
    // Bit 7 of each byte is the leftmost dot of its eight, as in GS v 0 raster rows.
    auto preto = [&](int x, int y) {
        return (static_cast<unsigned char>(imagem[y * larguraBytes + x / 8]) & (0x80 >> (x % 8))) != 0;
    };
    const int largura = larguraBytes * 8;
    // The first black dot in row order must be the top-left corner of the top-left finder.
    for (int y = 0; y < altura; ++y) {
        for (int x = 0; x < largura; ++x) {
            if (!preto(x, y))
                continue;
            int corrida = 0;
            while (x + corrida < largura && preto(x + corrida, y))
                ++corrida;
            // The finder's top edge is 7 equal modules and the quiet zone must be as wide as tall,
            // so the run must be a multiple of 7 and the dot must lie on the diagonal.
            if (corrida % 7 || x != y)
                return 0;
            const int modulo = corrida / 7;
            if (x % modulo || altura % modulo)
                return 0;
            // The height holds the symbol plus a quiet zone of x/modulo modules above and below.
            // Example: 4-dot modules with a 4-module zone put the first dot at (16,16) with a run
            // of 28, so modulo is 4, and a height of 116 gives 116/4 - 2*4 = 21 modules.
            const int n = altura / modulo - 2 * (x / modulo);
            // Valid sizes are 21, 25, 29 and so on by fours, and the symbol must fit within the
            // row width.
            return n >= 21 && (n - 21) % 4 == 0 && x + n * modulo <= largura ? n : 0;
        }
    }
    // An all-white image is not taken as a QR code.
    return 0;
}

class Decodificador {
public:
    // Keeps a reference to the bytes, so the decoder must not outlive them; estilos decides
    // whether estilo marks appear.
    Decodificador(const QByteArray& b, bool estilos) : b_(b), estilos_(estilos) {}

    QString executa()
    {
        while (i_ < b_.size()) {
            const unsigned char c = byte(i_);
            // Printable ASCII and every byte from 0x80 up count as text, decoded later as CP850.
            if (c >= 0x20 && c != 0x7F) {
                texto_.append(static_cast<char>(c));
                ++i_;
            } else if (c == LF) {
                novaLinha();
                ++i_;
            } else if (c == CR) {
                ++i_;
            } else if (c == ESC) {
                esc();
            } else if (c == GS) {
                gs();
            } else if (c == DLE && ha(3) && byte(i_ + 1) == 0x04) {
                bloco(QStringLiteral("[STATUS %1]").arg(byte(i_ + 2)));
                i_ += 3;
            } else if (c == FS && ha(2)) {
                desconhecido(QStringLiteral("FS"), 2);
            } else {
                // Any other control byte becomes a hex mark, one byte at a time.
                marca(QStringLiteral("[%1]").arg(hex(b_.mid(i_, 1))), true);
                ++i_;
            }
        }
        // Flushes text left after the last line feed.
        descarrega();
        return saida_;
    }

private:
    unsigned char byte(qsizetype k) const { return static_cast<unsigned char>(b_[k]); }
    // True when n bytes, counting the one at i_, remain in the stream.
    bool ha(qsizetype n) const { return i_ + n <= b_.size(); }

    void esc()
    {
        if (!ha(2))
            return truncado();
        const unsigned char c = byte(i_ + 1);
        // The parameter is read lazily and is 0 when absent; it is used only after ha(3) has been
        // checked.
        auto n = [&] { return ha(3) ? byte(i_ + 2) : 0; };
        switch (c) {
        case '@':
            estilo(QStringLiteral("[INICIA]"));
            i_ += 2;
            return;
        case '2':
            estilo(QStringLiteral("[ESPACAMENTO PADRAO]"));
            i_ += 2;
            return;
        // These one-parameter commands share the read and the three-byte advance below.
        case 't': case 'a': case 'E': case 'M': case '3': case 'd': case 'v':
            if (!ha(3))
                return truncado();
            break;
        case 'p':
            // ESC p carries pin, on time and off time, five bytes in all.
            if (!ha(5))
                return truncado();
            bloco(QStringLiteral("[GAVETA]"));
            i_ += 5;
            return;
        default:
            // An unknown ESC skips its command byte plus the parameters parametrosEsc knows, and
            // shows them in hex.
            return desconhecido(QStringLiteral("ESC"), 2 + parametrosEsc(c));
        }
        const int v = n();
        i_ += 3;
        switch (c) {
        case 't': estilo(QStringLiteral("[PAGINA %1]").arg(v)); break;
        case 'a':
            // Both the binary and the ASCII digit forms count: 1 or '1' is centre, 2 or '2' is
            // right, and anything else reads as left.
            estilo(v == 1 || v == '1'   ? QStringLiteral("[CENTRO]")
                   : v == 2 || v == '2' ? QStringLiteral("[DIREITA]")
                                        : QStringLiteral("[ESQUERDA]"));
            break;
        // Only bit 0 of n switches bold, and the same holds for condensed below.
        case 'E': estilo(v & 1 ? QStringLiteral("[NEGRITO]") : QStringLiteral("[/NEGRITO]")); break;
        case 'M': estilo(v & 1 ? QStringLiteral("[CONDENSADO]") : QStringLiteral("[/CONDENSADO]")); break;
        case '3': estilo(QStringLiteral("[ESPACAMENTO %1]").arg(v)); break;
        case 'd':
            // ESC d n becomes n line breaks, so n = 0 adds none.
            for (int k = 0; k < v; ++k)
                novaLinha();
            break;
        case 'v': bloco(QStringLiteral("[GAVETA]")); break;  // Bematech's drawer pulse
        }
    }

    void gs()
    {
        if (!ha(2))
            return truncado();
        const unsigned char c = byte(i_ + 1);
        if (c == '!' && ha(3)) {
            // Any nonzero size byte reads as expanded, not only the 0x11 the encoder writes.
            estilo(byte(i_ + 2) ? QStringLiteral("[EXPANDIDO]") : QStringLiteral("[/EXPANDIDO]"));
            i_ += 3;
        } else if (c == 'V' && ha(3)) {
            const unsigned char m = byte(i_ + 2);
            // Modes 65 and 66 carry a feed byte after m, so they span four bytes.
            const bool comAvanco = m == 65 || m == 66;
            if (comAvanco && !ha(4))
                return truncado();
            // 1, '1' and 66 are partial cuts; every other m is shown as a full cut.
            const bool parcial = m == 1 || m == '1' || m == 66;
            bloco(parcial ? QStringLiteral("[CORTE PARCIAL]") : QStringLiteral("[CORTE]"));
            i_ += comAvanco ? 4 : 3;
        } else if (c == 'W' && ha(4)) {
            // The width is little-endian: nL + nH*256.
            estilo(QStringLiteral("[LARGURA %1]").arg(byte(i_ + 2) | (byte(i_ + 3) << 8)));
            i_ += 4;
        } else if (c == '(' && ha(5) && byte(i_ + 2) == 'k') {
            funcaoK();
        } else if (c == 'v' && ha(8) && byte(i_ + 2) == '0') {
            imagem();
        } else {
            desconhecido(QStringLiteral("GS"), 2 + parametrosGs(c));
        }
    }

    // GS ( k pL pH cn fn [data]
    void funcaoK()
    {
        // pL pH count the bytes from cn on, so the command spans 5+n bytes and the data after cn
        // and fn is n-2 bytes. An n below 2 cannot hold cn and fn.
        const int n = byte(i_ + 3) | (byte(i_ + 4) << 8);
        if (!ha(5 + n) || n < 2)
            return truncado();
        const unsigned char cn = byte(i_ + 5), fn = byte(i_ + 6);
        const QByteArray dados = b_.mid(i_ + 7, n - 2);
        if (cn != '1') {
            // Other function groups are skipped whole and shown in hex.
            desconhecido(QStringLiteral("GS"), 5 + n);
            return;
        }
        i_ += 5 + n;
        switch (fn) {
        // The model selection shows no mark.
        case 'A': break;  // model
        case 'C':
            if (!dados.isEmpty())
                estilo(QStringLiteral("[QR MODULO %1]").arg(static_cast<unsigned char>(dados[0])));
            break;
        case 'E':
            if (!dados.isEmpty())
                estilo(QStringLiteral("[QR CORRECAO %1]").arg(QChar(u"LMQH?"[qBound(0, dados[0] - '0', 4)])));
            break;
        // Store keeps the content without its first byte (the '0' the encoder puts ahead of it)
        // until Print shows it. A Print with nothing stored shows an empty content.
        case 'P': qr_ = dados.mid(1); break;
        case 'Q': bloco(QStringLiteral("[QR:%1]").arg(QString::fromUtf8(qr_))); break;
        // Unknown QR functions are shown inline with the function byte in hex.
        default: marca(QStringLiteral("[GS ( k %1]").arg(hex(QByteArray(1, char(fn)))), true);
        }
    }

    // GS v 0 m xL xH yL yH data
    void imagem()
    {
        // The width is in bytes of 8 dots and the height is in dots, both little-endian; the data
        // is their product in bytes.
        const int larguraBytes = byte(i_ + 4) | (byte(i_ + 5) << 8);
        const int altura = byte(i_ + 6) | (byte(i_ + 7) << 8);
        const qsizetype tamanho = qsizetype(larguraBytes) * altura;
        // A raster longer than what remains ends decoding as truncated.
        if (!ha(8 + tamanho))
            return truncado();
        const int n = modulosQr(b_.mid(i_ + 8, tamanho), larguraBytes, altura);
        // The reported width is in dots, padding bits included.
        bloco(n ? QStringLiteral("[QR-IMAGEM %1x%1]").arg(n)
                : QStringLiteral("[IMAGEM %1x%2]").arg(larguraBytes * 8).arg(altura));
        i_ += 8 + tamanho;
    }

    void desconhecido(const QString& prefixo, qsizetype tamanho)
    {
        // Clamped so that a command longer than the rest of the stream consumes only the rest. The
        // hex omits the prefix byte itself.
        tamanho = qMin(tamanho, b_.size() - i_);
        marca(QStringLiteral("[%1 %2]").arg(prefixo, hex(b_.mid(i_ + 1, tamanho - 1))), true);
        i_ += tamanho;
    }

    // A command cut short by the end of the stream.
    void truncado()
    {
        marca(QStringLiteral("[%1]").arg(hex(b_.mid(i_))), true);
        // Consuming everything makes executa stop.
        i_ = b_.size();
    }

    void descarrega()
    {
        // With no pending text inicioLinha_ stays as it is, so consecutive blocks add no empty
        // lines.
        if (texto_.isEmpty())
            return;
        saida_ += De_Cp850(texto_);
        texto_.clear();
        // Text now ends the output, so the next block needs a leading break.
        inicioLinha_ = false;
    }

    void novaLinha()
    {
        descarrega();
        saida_ += u'\n';
        inicioLinha_ = true;
    }

    void marca(const QString& m, bool mostra)
    {
        // A hidden mark does not flush either, so text around a hidden style stays one run.
        if (!mostra)
            return;
        descarrega();
        saida_ += m;
        inicioLinha_ = false;
    }

    void estilo(const QString& m) { marca(m, estilos_); }

    void bloco(const QString& m)
    {
        descarrega();
        // A block starts a fresh line only when the output is not already at one, and it always
        // ends with a line break.
        if (!inicioLinha_)
            saida_ += u'\n';
        saida_ += m;
        saida_ += u'\n';
        inicioLinha_ = true;
    }

    const QByteArray& b_;
    const bool estilos_;
    qsizetype i_ = 0;
    // Raw CP850 bytes not yet decoded; qr_ holds the last stored QR content, and inicioLinha_
    // starts true so a block at the very start adds no empty line.
    QByteArray texto_;
    QByteArray qr_;
    QString saida_;
    bool inicioLinha_ = true;
};

}  // namespace

// Each call decodes the whole stream with a fresh decoder.
QString Decodifica_EscPos(const QByteArray& bytes, bool estilos) { return Decodificador(bytes, estilos).executa(); }
