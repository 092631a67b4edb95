/*
 * Tests the CP850 conversion pair: Para_Cp850 turns text into CP850 bytes and De_Cp850 turns bytes
 * back into text one character per byte, so all 256 bytes must round-trip and a character with no
 * byte collapses to a single "?".
 */
#include "fiscal/escpos/cp850.h"

#include "support/impressao_qt.h"

#include <gtest/gtest.h>

TEST(Cp850, AccentsOfPortugueseTakeTheirBytes)
{
    EXPECT_EQ(Para_Cp850(QStringLiteral("Ação É ç")).toHex(' '), "41 87 c6 6f 20 90 20 87");
    EXPECT_EQ(Para_Cp850(QStringLiteral("ÇÃÕÁÍÓÚÂÊÔàèúüºª°")).toHex(),
              "80c7e5b5d6e0e9b6d2e2858aa381a7a6f8");
}

TEST(Cp850, EveryByteSurvivesDecodingAndEncoding)
{
    QByteArray todos;
    // The bytes are built in order, so position b of the decoded text is the character for byte b.
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    const QString texto = De_Cp850(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(texto.at(0xB3), QChar(0x2502));  // box drawing, not Latin-1
    EXPECT_EQ(texto.at(0xFF), QChar(0x00A0));
    EXPECT_EQ(Para_Cp850(texto), todos);
}

TEST(Cp850, CharactersWithoutAByteBecomeOneQuestionMark)
{
    // Euro sign, a C1 control, an emoji (surrogate pair), a CJK character.
    EXPECT_EQ(Para_Cp850(QStringLiteral("a€b") + QChar(0x85) + QStringLiteral("c😀d中")), "a?b?c?d?");
}
