/*
 * Converts between UTF-16 text and code page 850 using one 128-entry table for the bytes
 * 0x80..0xFF, with ASCII passing through unchanged. Decoding indexes that table directly. Encoding
 * first tries a reverse table, built from it at compile time, for U+0080..U+00FF, and scans the
 * table for any other character. Para_Cp850 and De_Cp850 build whole strings on top of the two
 * single-character functions.
 */
#include "fiscal/escpos/cp850.h"

#include <array>

namespace {

// 0x80..0xFF; 0x00-0x7F are ASCII.
constexpr char16_t k_alta[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0-B7
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8-CF
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0-D7
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8-DF
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0-E7
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8-EF
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0-F7
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};

// The CP850 byte of each character U+0080..U+00FF (0 = none), so the common
// accents need no search.
constexpr std::array<unsigned char, 128> montaLatin1()
{
    // Slots left at 0 mean no byte; a real result is never 0, since every byte stored here is at
    // least 0x80.
    std::array<unsigned char, 128> t{};
    // Only table entries inside U+0080..U+00FF are indexed: an entry U+00XX at position i stores
    // 0x80+i at t[0xXX-0x80]. Entries at U+0100 or above are left to the scan in Cp850_Byte.
    for (int i = 0; i < 128; ++i)
        if (k_alta[i] >= 0x80 && k_alta[i] <= 0xFF)
            t[k_alta[i] - 0x80] = static_cast<unsigned char>(0x80 + i);
    return t;
}

constexpr std::array<unsigned char, 128> k_latin1 = montaLatin1();

}  // namespace

int Cp850_Byte(char16_t c)
{
    // ASCII maps to itself.
    if (c < 0x80)
        return c;
    // Latin-1 characters need one lookup, and a 0 slot means CP850 has no byte for them.
    if (c <= 0xFF) {
        const unsigned char b = k_latin1[c - 0x80];
        return b ? b : -1;
    }
    // Any other character costs a scan of at most 128 entries. Not found gives -1, as it does for
    // a surrogate half.
    for (int i = 0; i < 128; ++i)
        if (k_alta[i] == c)
            return 0x80 + i;
    return -1;
}

// Bytes below 0x80 are ASCII and the others index the table, so every byte yields a character.
char16_t Cp850_Caractere(unsigned char byte) { return byte < 0x80 ? char16_t(byte) : k_alta[byte - 0x80]; }

QByteArray Para_Cp850(const QString& texto)
{
    const qsizetype n = texto.size();
    // Each UTF-16 unit yields at most one byte, so n bytes always suffice; the array is cut to the
    // bytes actually written.
    QByteArray r(n, Qt::Uninitialized);
    char* d = r.data();
    const char16_t* s = reinterpret_cast<const char16_t*>(texto.constData());
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // A surrogate pair is one character: one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i;
        // A high surrogate has no CP850 byte, so the pair, or a lone surrogate, becomes '?'.
        const int b = Cp850_Byte(c);
        d[j++] = b < 0 ? '?' : static_cast<char>(b);
    }
    r.truncate(j);
    return r;
}

QString De_Cp850(const QByteArray& bytes)
{
    // One character per byte, so the result has exactly the input's length.
    QString r(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = Cp850_Caractere(s[i]);
    return r;
}
