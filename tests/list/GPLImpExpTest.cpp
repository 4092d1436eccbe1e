/*
 * Checks the reading and writing of GPL palettes, a text format with header lines and then one
 * line per colour: three decimal numbers, a tab and a name. Reading works line by line on text
 * that TextFile::DecodeLines has already split, and a line is either a colour, skipped, or an
 * error that fails the whole read. The tables mark the border between these three outcomes. The
 * writing tests make sure that a name cannot break the line structure and that a written list
 * reads back unchanged.
 */
#include "list/GPLImpExp.h"

#include "ListFixtures.h"
#include "base/Error.h"
#include "base/TextFile.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ListFixtures;

// Gives the message with which reading Lines fails; the colours themselves are discarded.
std::string ReadError(const std::vector<std::string> &Lines)
{
    return TestSupport::ErrorMessage([&] { TGPLReadWrite::ReadColors(Lines); });
}

TEST(GPLImpExp, WritesTheFiveLinePalette)
{
    // Bottom entry first: red without comment, then blue with A.
    EXPECT_EQ(TGPLReadWrite::WritePalette({{"", Red}, {"A", Blue}}, "colours"), Bytes("colours.gpl"));
}

TEST(GPLImpExp, ReadsTheFiveLinePalette)
{
    EXPECT_EQ(TGPLReadWrite::ReadColors(TextFile::DecodeLines(Bytes("colours.gpl"))),
              (TNamedColorList{{"", Red}, {"A", Blue}}));
}

TEST(GPLImpExp, ColourLinesFollowTheScanRule)
{
    const TNamedColorList Pairs = TGPLReadWrite::ReadColors(TextFile::DecodeLines(Bytes("aligned.gpl")));
    EXPECT_EQ(Pairs, (TNamedColorList{{"Blue", Blue}, {"Wrapped", 0x00FF2C}, {"Tail\t with tab", 0x0C0B0A}}));
}

// Color and PairName count only when IsColour is true; the other rows fill them with placeholders.
struct TLineCase
{
    const char *Name;
    const char *Line;
    bool IsColour;
    TColor Color;
    const char *PairName;
};

// The text before the first tab is split at spaces and needs at least three pieces that look like
// numbers; the name is everything after that tab, untrimmed. Tabs between the numbers therefore
// leave one number and the line is skipped. Values keep their low byte: 300 gives 44 (0x2C), -1
// gives 255 and 256 gives 0, hence 0x00FF2C. The last row holds a number too large to convert, but
// with two pieces the line is skipped before that matters.
constexpr TLineCase LineCases[] = {
    {"Plain", "255 0 0\tRed", true, Red, "Red"},
    {"RightAligned", "   0   0 255\tBlue", true, Blue, "Blue"},
    {"LeadingControlsGo", "\x01\t 1 2 3\tx", true, 0x030201, "x"},
    {"NameKeepsItsSpacesAndTabs", "1 2 3\t  two\twords  ", true, 0x030201, "  two\twords  "},
    {"EmptyName", "1 2 3\t", true, 0x030201, ""},
    {"WrapsToTheLowByte", "300 -1 256\tw", true, 0x00FF2C, "w"},
    {"PlusSign", "+1 +2 +3\tp", true, 0x030201, "p"},
    {"TextAfterTheThirdIsIgnored", "1 2 3 4 five\tn", true, 0x030201, "n"},
    {"LowestInteger", "-2147483648 0 0\tmin", true, 0x000000, "min"},
    {"HighestInteger", "2147483647 0 0\tmax", true, 0x0000FF, "max"},
    {"LongLeadingZeros", "00000000000000000001 0 0\tz", true, 0x000001, "z"},
    {"SpacesOnly", "1 2 3 name", false, 0, ""},
    {"NoTab", "1 2 3", false, 0, ""},
    {"TabsBetweenNumbers", "1\t2\t3\tname", false, 0, ""},
    {"TwoNumbers", "1 2\tname", false, 0, ""},
    {"Header", "GIMP Palette", false, 0, ""},
    {"HeaderWithTab", "Name:\tpalette", false, 0, ""},
    {"SignAloneFirst", "-\tname", false, 0, ""},
    {"TooLongButOnlyTwoTexts", "99999999999 0\tname", false, 0, ""},
};

TEST(GPLImpExp, LinesAreColourLinesOrSkipped)
{
    for (const TLineCase &Row : LineCases) {
        SCOPED_TRACE(Row.Name);
        const TNamedColorList Pairs = TGPLReadWrite::ReadColors({Row.Line});
        if (!Row.IsColour) {
            EXPECT_TRUE(Pairs.empty());
            // A skipped line has no pair to look at, so the checks on Pairs[0] must not run.
            continue;
        }
        ASSERT_EQ(Pairs.size(), 1u);
        EXPECT_EQ(Pairs[0].Color, Row.Color);
        EXPECT_EQ(Pairs[0].Name, Row.PairName);
    }
}

struct TErrorCase
{
    const char *Name;
    const char *Line;
    const char *Message;
};

// These lines have three number-like pieces, so they count as colour lines, and a piece that does
// not convert is an error instead of a reason to skip. A bare sign is enough to look like a
// number. The limits are those of a signed 32-bit integer: 2147483647 passes in the table above,
// 2147483648 fails here.
constexpr TErrorCase ErrorCases[] = {
    {"BareSignThird", "1 2 -\tname", "\"-\" is an invalid integer"},
    {"BareSignFirst", "+ 2 3\tname", "\"+\" is an invalid integer"},
    {"AboveThirtyTwoBits", "1 2147483648 3\tname", "\"2147483648\" is an invalid integer"},
    {"BelowThirtyTwoBits", "-2147483649 2 3\tname", "\"-2147483649\" is an invalid integer"},
    {"HugeNumber", "1 2 99999999999999999999999\tname", "\"99999999999999999999999\" is an invalid integer"},
};

TEST(GPLImpExp, IntegersThatDoNotConvertFailTheWholeRead)
{
    for (const TErrorCase &Row : ErrorCases) {
        SCOPED_TRACE(Row.Name);
        // The good line comes first to show that colours already read do not save the call.
        EXPECT_EQ(ReadError({"1 2 3\tgood", Row.Line}), Row.Message);
    }
    EXPECT_EQ(ReadError(TextFile::DecodeLines(Bytes("bare-sign.gpl"))), "\"-\" is an invalid integer");
    EXPECT_EQ(ReadError(TextFile::DecodeLines(Bytes("out-of-range.gpl"))),
              "\"2147483648\" is an invalid integer");
}

TEST(GPLImpExp, AnyHeaderOpens)
{
    EXPECT_EQ(TGPLReadWrite::ReadColors(TextFile::DecodeLines(Bytes("other-header.gpl"))),
              (TNamedColorList{{"First", 0x302010}}));
}

TEST(GPLImpExp, LineBreaksInANameAreWrittenAsSpaces)
{
    const std::vector<std::string> Lines = TGPLReadWrite::WriteColors({{"one\r\ntwo\nthree\rfour", Red}});
    EXPECT_EQ(Lines, (std::vector<std::string>{"255 0 0\tone two three four"}));
}

TEST(GPLImpExp, LineBreaksInThePaletteNameAreWrittenAsSpaces)
{
    // Left as it is, the line feed in the path would put "1 2 3", a tab and "x" on a line of their
    // own, which reads back as an extra colour. Written as a space it stays inside the "Name:"
    // line, which is skipped because it does not start with numbers.
    const std::string Bytes =
        TGPLReadWrite::WritePalette({{"x", Red}}, TGPLReadWrite::BaseName("/tmp/p\n1 2 3\tx.gpl"));
    EXPECT_EQ(Bytes, "GIMP Palette\r\nName: p 1 2 3\tx\r\n#\r\n255 0 0\tx\r\n");
    EXPECT_EQ(TGPLReadWrite::ReadColors(TextFile::DecodeLines(Bytes)), (TNamedColorList{{"x", Red}}));
}

TEST(GPLImpExp, RoundTripKeepsColoursNamesAndDuplicates)
{
    // Orange appears twice with different names, and one name has outer spaces and a tab. A reader
    // that merged equal colours, trimmed names or split at a later tab would change the list.
    const TNamedColorList List = {
        {"", Black}, {"Orange – ß ✓", Orange}, {"", Orange}, {" spaced\tname ", Blue}, {"White", White}};
    const std::string Bytes = TGPLReadWrite::WritePalette(List, "p");
    EXPECT_EQ(TGPLReadWrite::ReadColors(TextFile::DecodeLines(Bytes)), List);
}

struct TBaseNameCase
{
    const char *Name;
    const char *Path;
    const char *BaseName;
};

// The folder goes first and the extension second, so a dot in a folder name is not taken for an
// extension. A file name that is nothing but an extension leaves an empty palette name.
constexpr TBaseNameCase BaseNameCases[] = {
    {"FolderAndExtensionGo", "/home/u/colours.gpl", "colours"},
    {"OnlyTheLastExtensionGoes", "/tmp/my.colours.gpl", "my.colours"},
    {"NoExtension", "/tmp/palette", "palette"},
    {"OnlyADot", "/tmp/.gpl", ""},
    {"DotInAFolder", "/tmp/a.b/palette", "palette"},
    {"RelativeName", "name.gpl", "name"},
};

TEST(GPLImpExp, PaletteNameIsTheBaseName)
{
    for (const TBaseNameCase &Row : BaseNameCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TGPLReadWrite::BaseName(Row.Path), Row.BaseName);
    }
}

} // namespace
