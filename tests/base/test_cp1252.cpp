/*
 * Tests for conversion between Windows-1252 bytes and QString. Every byte decodes to one character
 * and encodes back. The 0x80–0x9F range maps to its Windows characters. Characters that have no
 * byte become question marks.
 */
#include "base/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(static_cast<char>(i));
    // Decoding yields exactly one character per byte, which is why the size is 256.
    const QString texto = De_Cp1252(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(Para_Cp1252(texto), todos);
    // The five bytes undefined in Windows-1252 decode to the code point with the same value, and
    // that is what lets them round-trip.
    for (const int indefinido : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(texto.at(indefinido).unicode(), indefinido);
}

TEST(Cp1252, CharactersOfTheWindowsRange)
{
    struct Caso { char16_t caractere; unsigned char byte; };
    const Caso casos[] = {
        {u'€', 0x80}, {u'Š', 0x8A}, {u'œ', 0x9C}, {u'Ÿ', 0x9F}, {u'“', 0x93},
        {u'ç', 0xE7}, {u'Ã', 0xC3}, {u'º', 0xBA}, {u'A', 0x41}, {u'\0', 0x00},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(Para_Cp1252(QString(QChar(c.caractere))), QByteArray(1, static_cast<char>(c.byte)));
        EXPECT_EQ(De_Cp1252(QByteArray(1, static_cast<char>(c.byte))), QString(QChar(c.caractere)));
    }
    EXPECT_EQ(De_Cp1252(QByteArray("A\xe7\xe3o \x80 5")), QStringLiteral(u"Ação € 5"));
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks)
{
    // U+0080 has no byte (0x80 is the euro sign); a character outside the BMP is one '?'.
    EXPECT_EQ(Para_Cp1252(QStringLiteral(u"a\u0080b\u4e2dc\U0001F600d\u0101")), QByteArray("a?b?c?d?"));
    // A null string encodes to an empty array.
    EXPECT_EQ(Para_Cp1252(QString()), QByteArray());
}
