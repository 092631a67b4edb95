/*
 * Converts between Windows-1252 bytes and UTF-16 through a 256-entry table built at compile time.
 * Every byte maps to the code unit of the same value, except 0x80-0x9F, which come from k_faixa80.
 * Encoding goes the other way: code units below 0x80 and 0xA0-0xFF are their own byte. The rest
 * are found by a linear search of the same 32 entries, so both directions rest on one table.
 */
#include "base/cp1252.h"

#include <array>

namespace {

// 0x80..0x9F; the undefined bytes stand for the C1 control of the same value.
constexpr char16_t k_faixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Starts from identity so 0x00-0x7F and 0xA0-0xFF need no entries of their own, then overwrites
// the 32 slots 0x80-0x9F; being constexpr, k_tabela is filled at compile time.
constexpr std::array<char16_t, 256> montaTabela()
{
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<char16_t>(i);
    for (int i = 0; i < 32; ++i)
        t[0x80 + i] = k_faixa80[i];
    return t;
}

constexpr std::array<char16_t, 256> k_tabela = montaTabela();

// The byte of a character outside 0x00-0x7F and 0xA0-0xFF, or -1.
int byteEspecial(char16_t c)
{
    for (int i = 0; i < 32; ++i)
        if (k_faixa80[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

char16_t Cp1252_Caractere(unsigned char byte) { return k_tabela[byte]; }

int Cp1252_Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    return byteEspecial(c);
}

QString De_Cp1252(const char* bytes, qsizetype tamanho)
{
    // One code unit per byte, so the result has exactly `tamanho` characters and can be written
    // straight through its buffer.
    QString r(tamanho, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    for (qsizetype i = 0; i < tamanho; ++i)
        d[i] = k_tabela[s[i]];
    return r;
}

QString De_Cp1252(const QByteArray& bytes) { return De_Cp1252(bytes.constData(), bytes.size()); }

QByteArray Para_Cp1252(const QString& texto)
{
    const qsizetype n = texto.size();
    QByteArray r(n, Qt::Uninitialized);
    char* d = r.data();
    const char16_t* s = reinterpret_cast<const char16_t*>(texto.constData());
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // Each code unit accepted here maps to the byte of equal value, which is why only the
        // 0x80-0x9F range needs the search below.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            d[j++] = static_cast<char>(c);
            continue;
        }
        // A surrogate pair is one character: one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i;
        const int b = byteEspecial(c);
        d[j++] = b < 0 ? '?' : static_cast<char>(b);
    }
    // j counts bytes written; a surrogate pair consumes two code units but writes one '?', so the
    // result can be shorter than the text.
    r.truncate(j);
    return r;
}
