/*
 * Checks the conversions between UTF-8 and UTF-16, and that broken input becomes U+FFFD instead of
 * failing. One table drives both the repairing and the testing function, so the two cannot
 * disagree on its rows.
 */
#include "base/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TUTF8Case
{
    const char *Name;
    std::string Bytes;
    std::string Valid;
    bool WellFormed;
};

// E2 82 is the valid start of a longer sequence and gives one replacement; bytes that could not
// start or continue one give one each, as C0 AF does.
const TUTF8Case UTF8Cases[] = {
    {"Ascii", "abc", "abc", true},
    {"EveryLength", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA8", true},
    {"LoneContinuationByte", "a\x80z", "a\xEF\xBF\xBDz", false},
    {"OverlongSlash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
    {"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
    {"TruncatedSequenceIsOneReplacement", "\xE2\x82z", "\xEF\xBF\xBDz", false},
    {"BeyondTheLastCodePoint", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
    {"InvalidFileNameByte", "in\xFF.txt", "in\xEF\xBF\xBD.txt", false},
};

TEST(Unicode, IllFormedUTF8BecomesReplacementCharacters)
{
    for (const TUTF8Case &Row : UTF8Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Unicode::ValidUTF8(Row.Bytes), Row.Valid);
        EXPECT_EQ(Unicode::IsValidUTF8(Row.Bytes), Row.WellFormed);
    }
}

TEST(Unicode, UTF16RoundTripKeepsEveryPlane)
{
    const std::string Text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA8";
    const std::u16string Units = Unicode::UTF8ToUTF16(Text);
    // U+1F3A8 lies above FFFF, so it takes two units, D83C and DFA8.
    EXPECT_EQ(Units, (std::u16string{u'a', 0xE9, 0x20AC, 0xD83C, 0xDFA8}));
    EXPECT_EQ(Unicode::UTF16ToUTF8(Units), Text);
}

TEST(Unicode, BrokenUTF16BecomesReplacementCharacters)
{
    EXPECT_EQ(Unicode::UTF16ToUTF8(std::u16string{0xD83C, u'a'}), "\xEF\xBF\xBD"
                                                                  "a");
    EXPECT_EQ(Unicode::UTF16ToUTF8(std::u16string{0xDFA8}), "\xEF\xBF\xBD");
    // With false the bytes are read low byte first: 61 00 is "a", and the odd last byte becomes
    // U+FFFD.
    EXPECT_EQ(Unicode::UTF16BytesToUTF8(std::string("a\0b", 3), false), "a\xEF\xBF\xBD");
    EXPECT_EQ(Unicode::UTF8ToUTF16("\xFF"), std::u16string{0xFFFD});
}

} // namespace
