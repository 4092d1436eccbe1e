/*
 * Checks the text colour list: a line holds three hex pairs and an optional comment, at fixed byte
 * positions. ReadTextList returns the colours in file order with duplicates, and keeps the
 * comments apart in a TComments store keyed by colour, so lines of the same colour share one
 * comment. WriteTextList takes both parts and puts the shared comment on each line of its colour.
 * Most tests read bytes, write them again or do both, and errors are compared by exact message.
 */
#include "list/TextListFile.h"

#include "ListFixtures.h"
#include "base/Error.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ListFixtures;

// Takes the raw bytes of a file, not lines, because decoding and line splitting belong to
// ReadTextList.
std::string ReadError(std::string_view Bytes)
{
    return TestSupport::ErrorMessage([&] { ReadTextList(Bytes); });
}

TEST(TextListFile, EveryByteOrderMarkAndLineEndReadsTheSame)
{
    // The four fixtures hold the same list with different encodings, byte order marks and line
    // ends, so one set of expectations fits them all.
    for (const char *Name : {"orange-utf8-crlf.txt", "orange-utf8-bom-lf.txt", "orange-utf16le-bom-crlf.txt",
                             "orange-utf16be-bom-cr.txt"}) {
        SCOPED_TRACE(Name);
        const TColorListData Data = ReadTextList(Bytes(Name));
        EXPECT_EQ(Data.Colors, (std::vector<TColor>{Orange, Blue}));
        EXPECT_EQ(Data.Comments.GetComment(Orange), "orange");
        EXPECT_EQ(Data.Comments.GetComment(Blue), "");
    }
}

TEST(TextListFile, WritingGivesUpperCaseDigitsAndCRLF)
{
    const TColorListData Data = ReadTextList(Bytes("orange-utf8-bom-lf.txt"));
    EXPECT_EQ(WriteTextList(Data.Colors, Data.Comments), Bytes("orange-saved.txt"));
}

TEST(TextListFile, ReaderIsLenientAboutSeparatorsAndSpaces)
{
    const TColorListData Data = ReadTextList(Bytes("lenient.txt"));
    EXPECT_EQ(Data.Colors, (std::vector<TColor>{Orange, 0x563412}));
    EXPECT_EQ(Data.Comments.GetComment(Orange), "spaced  comment");
    EXPECT_EQ(Data.Comments.GetComment(0x563412), "Tabbed");
}

struct TLineCase
{
    const char *Name;
    const char *Bytes;
    std::vector<TColor> Colors;
    const char *Comment; // of the first colour
};

// Pairs are taken from bytes 1-2, 4-5 and 7-8, and the comment is whatever follows, trimmed of
// blanks and controls at both ends. A line under eight bytes is skipped, not an error. The
// separator after the third pair is optional. In MixedCaseDigits the pairs fF, 0a and A0 become
// 0xA00AFF, with red in the low byte.
const TLineCase LineCases[] = {
    {"ShortLineIsSkipped", "FF 00\r\n", {}, ""},
    {"EmptyLinesAreSkipped", "\r\n\n\r", {}, ""},
    {"EightBytesAreAColour", "FF 00 00", {Red}, ""},
    {"MixedCaseDigits", "fF 0a A0", {0xA00AFF}, ""},
    {"OneSpaceBeforeTheComment", "00 00 FF x", {Blue}, "x"},
    {"NoSpaceBeforeTheComment", "00 00 FFx", {Blue}, "x"},
    {"ControlsAroundTheCommentGo", "00 00 FF \t x y \t\x01", {Blue}, "x y"},
    {"MultiByteCommentCountsInBytes", "00 00 FF\xC2\xB7x", {Blue}, "\xC2\xB7x"},
};

TEST(TextListFile, LinesAreMeasuredInBytes)
{
    for (const TLineCase &Row : LineCases) {
        SCOPED_TRACE(Row.Name);
        const TColorListData Data = ReadTextList(Row.Bytes);
        EXPECT_EQ(Data.Colors, Row.Colors);
        if (!Row.Colors.empty()) {
            // The comment is looked up by colour, so rows without a colour have nothing to check.
            EXPECT_EQ(Data.Comments.GetComment(Row.Colors[0]), Row.Comment);
        }
    }
}

struct TErrorCase
{
    const char *Name;
    const char *Bytes;
    const char *Message;
};

// A line of eight bytes or more must have hex digits in all three pairs, and the message shows the
// pair with a "$" in front. A leading space shifts the pairs by one byte, so the first becomes a
// space and F. In the last row the literals are split because a "0" right after \xB7 would be read
// as part of the escape.
constexpr TErrorCase ErrorCases[] = {
    {"LeadingSpace", "FF 00 00 first\r\n FF 00 00 second\r\n", "\"$ F\" is an invalid integer"},
    {"LetterOutsideHex", "FF 00 00\r\nFF G0 00\r\n", "\"$G0\" is an invalid integer"},
    {"BadBluePair", "FF 00 0x\r\n", "\"$0x\" is an invalid integer"},
    {"SignIsNoDigit", "+F 00 00\r\n", "\"$+F\" is an invalid integer"},
    // The middle dot takes bytes 3 and 4, so the green pair starts inside it.
    {"MultiByteSeparatorShiftsThePairs",
     "FF\xC2\xB7"
     "00 00 x",
     "\"$\xB7"
     "0\" is an invalid integer"},
};

TEST(TextListFile, APairThatIsNotHexFailsWithTheIntegerMessage)
{
    for (const TErrorCase &Row : ErrorCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ReadError(Row.Bytes), Row.Message);
    }
    EXPECT_EQ(ReadError(Bytes("leading-space.txt")), "\"$ F\" is an invalid integer");
    EXPECT_EQ(ReadError(Bytes("bad-pair.txt")), "\"$G0\" is an invalid integer");
}

TEST(TextListFile, OneColourOnSeveralLinesMergesItsComments)
{
    const TColorListData Data = ReadTextList(Bytes("merge.txt"));
    // Red comes back three times although its comments were merged into one; merging touches the
    // store, not the list of colours.
    EXPECT_EQ(Data.Colors, (std::vector<TColor>{Red, Green, Red, Red}));
    EXPECT_EQ(Data.Comments.GetComment(Red), "A; B");
    const std::string Saved = WriteTextList(Data.Colors, Data.Comments);
    // All three red lines carry the merged text. Reading them again adds nothing, because "A; B"
    // matches the whole stored comment; otherwise the comment would grow with every save.
    EXPECT_EQ(Saved, "FF 00 00 A; B\r\n00 FF 00\r\nFF 00 00 A; B\r\nFF 00 00 A; B\r\n");
    const TColorListData Again = ReadTextList(Saved);
    EXPECT_EQ(Again.Colors, Data.Colors);
    EXPECT_EQ(Again.Comments.GetComment(Red), "A; B");
}

// A list of many colours without names costs no comment store at all.
TEST(TextListFile, LinesWithoutCommentStoreNoComment)
{
    // The second line ends in two spaces, which trim to an empty comment. Merging an empty text
    // for a colour without entry stores nothing, so the count stays 0.
    const TColorListData Data = ReadTextList("00 00 FF\r\nFF 00 00  \r\n");
    EXPECT_EQ(Data.Comments.Count(), 0u);
    EXPECT_EQ(Data.Comments.GetComment(Blue), "");
}

TEST(TextListFile, LineBreaksInACommentAreWrittenAsSpaces)
{
    TComments Comments;
    // Stored with replace, so the breaks reach the store unchanged and it is the writer that has
    // to flatten them. A raw break would start a new line, and "lines" would then be read as a
    // line of its own.
    Comments.SetComment(Red, "two\r\nlines\nand\rmore", false);
    const std::string Saved = WriteTextList({Red, Blue}, Comments);
    EXPECT_EQ(Saved, "FF 00 00 two lines and more\r\n00 00 FF\r\n");
    const TColorListData Again = ReadTextList(Saved);
    EXPECT_EQ(Again.Colors, (std::vector<TColor>{Red, Blue}));
    EXPECT_EQ(Again.Comments.GetComment(Red), "two lines and more");
}

TEST(TextListFile, RoundTripKeepsOrderDuplicatesAndComments)
{
    TComments Comments;
    Comments.SetComment(Orange, "Orange – ß ✓", false);
    // The semicolon makes this look like two parts, but it must come back as the same single text.
    // Orange occurs twice in the list, so its comment is also merged with itself on reading.
    Comments.SetComment(Blue, "sky; sea", false);
    const std::vector<TColor> Colors = {Orange, Blue, Black, Orange, White};
    const TColorListData Again = ReadTextList(WriteTextList(Colors, Comments));
    EXPECT_EQ(Again.Colors, Colors);
    EXPECT_EQ(Again.Comments.GetComment(Orange), "Orange – ß ✓");
    EXPECT_EQ(Again.Comments.GetComment(Blue), "sky; sea");
    EXPECT_EQ(Again.Comments.GetComment(Black), "");
}

// The format has no header, so an empty list and an empty file stand for each other.
TEST(TextListFile, EmptyListWritesAnEmptyFile)
{
    EXPECT_EQ(WriteTextList({}, TComments()), "");
    EXPECT_TRUE(ReadTextList("").Colors.empty());
}

} // namespace
