/*
 * Checks the reading and writing of PAL palettes: a signature line, a version line, the number of
 * colours, then one line of channel numbers per colour. The format has no names, so the lists use
 * empty ones. Reading checks the header lines in that order, and the count decides how many colour
 * lines are looked at.
 */
#include "list/PALImpExp.h"

#include "ListFixtures.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

namespace {

using namespace ListFixtures;

TEST(PALImpExp, WritesAndReadsAJASCPalette)
{
    const TNamedColorList RedAndBlue = {{"", Red}, {"", Blue}};
    const std::string File = "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 0 255\r\n";
    EXPECT_EQ(TPALReadWrite::WriteColors(RedAndBlue), File);
    EXPECT_EQ(TPALReadWrite::ReadColors(File), RedAndBlue);
}

TEST(PALImpExp, ReadsLeniently)
{
    // LF line ends, blanks anywhere, an alpha column, lines after the counted colours.
    const std::string File = " JASC-PAL\n0100 \n 2\n  255\t0   0\n0 0 255 128\nnot a colour\n";
    EXPECT_EQ(TPALReadWrite::ReadColors(File), (TNamedColorList{{"", Red}, {"", Blue}}));
}

struct TMalformedCase
{
    const char *Name;
    const char *File;
    const char *Message;
};

const TMalformedCase MalformedCases[] = {
    {"Empty", "", "Bad signature: the first line is not JASC-PAL"},
    {"GIMPPalette", "GIMP Palette\n", "Bad signature: the first line is not JASC-PAL"},
    {"OtherVersion", "JASC-PAL\n0200\n0\n", "Unsupported version: the second line is not 0100"},
    {"NoCount", "JASC-PAL\n0100\n", "The colour count on the third line is not a number"},
    {"NegativeCount", "JASC-PAL\n0100\n-1\n", "The colour count on the third line is not a number"},
    {"HugeCount", "JASC-PAL\n0100\n999999999\n1 2 3\n", "The file ends before its 999999999 colours"},
    {"ChannelAbove255", "JASC-PAL\n0100\n1\n256 0 0\n", "Line 4 is not a colour of three numbers 0 to 255"},
    {"TwoNumbers", "JASC-PAL\n0100\n2\n1 2 3\n1 2\n", "Line 5 is not a colour of three numbers 0 to 255"},
};

TEST(PALImpExp, MalformedFilesFailWithTheirReason)
{
    for (const TMalformedCase &Row : MalformedCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TestSupport::ErrorMessage([&] { TPALReadWrite::ReadColors(Row.File); }), Row.Message);
    }
}

} // namespace
