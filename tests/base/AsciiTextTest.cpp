/*
 * Checks text helpers that work on single bytes and change or compare nothing outside ASCII by
 * letter case or blankness.
 */
#include "base/AsciiText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsciiText, TrimmingRemovesSpacesAndControlsOnly)
{
    EXPECT_EQ(AsciiText::TrimBlanks(" \t\x01 a b\r\n\x1F "), "a b");
    EXPECT_EQ(AsciiText::TrimBlanks("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0"); // UTF-8 is never cut
    EXPECT_EQ(AsciiText::TrimBlanks("   "), "");
    EXPECT_EQ(AsciiText::TrimLeadingBlanks("  a "), "a ");
}

TEST(AsciiText, CaseFoldingTouchesAsciiLettersOnly)
{
    EXPECT_TRUE(AsciiText::EqualIgnoringCase("Main", "mAIN"));
    // These are the UTF-8 forms of a capital and a small a with diaeresis, which stay different.
    EXPECT_FALSE(AsciiText::EqualIgnoringCase("\xC3\x84", "\xC3\xA4"));
    EXPECT_FALSE(AsciiText::EqualIgnoringCase("ab", "abc"));
    EXPECT_TRUE(AsciiText::EndsWithIgnoringCase("list.TXT", ".txt"));
    // The text is shorter than the ending, which must give false.
    EXPECT_FALSE(AsciiText::EndsWithIgnoringCase("txt", ".txt"));
}

TEST(AsciiText, HexBytesAreTwoUpperCaseDigits)
{
    std::string Text;
    // Only the low eight bits count: 0x1AB is written as AB.
    for (const unsigned Byte : {0x00u, 0x0Au, 0xFFu, 0x1ABu}) {
        AsciiText::AppendHexByte(Text, Byte);
    }
    EXPECT_EQ(Text, "000AFFAB");
    EXPECT_EQ(AsciiText::HexDigitValue('f'), 15u);
    EXPECT_EQ(AsciiText::HexDigitValue('G'), std::nullopt);
}

} // namespace
