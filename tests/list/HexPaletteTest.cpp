/*
 * Checks the plain palette format of one RRGGBB colour per line: written in lower case with CRLF,
 * read in either case with an optional "#", and with blank lines and lines starting with ";"
 * skipped.
 */
#include "list/HexPalette.h"

#include "ListFixtures.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

namespace {

using namespace ListFixtures;

TEST(HexPalette, WritesAndReadsOneColourPerLine)
{
    const TNamedColorList List = {{"", Orange}, {"", Blue}};
    EXPECT_EQ(THexReadWrite::WriteColors(List), "ff8000\r\n0000ff\r\n");
    EXPECT_EQ(THexReadWrite::ReadColors("FF8000\n#0000ff\n\n; a note\n  ff8000  \r\n"),
              (TNamedColorList{{"", Orange}, {"", Blue}, {"", Orange}}));
}

TEST(HexPalette, ALineThatIsNoColourFailsTheWholeFile)
{
    // The good first line shows that a later bad one still fails the read.
    for (const char *File :
         {"ff8000\nff80\n", "ff8000\nff80001\n", "ff8000\nff80zz\n", "ff8000\n0xff8000\n"}) {
        SCOPED_TRACE(File);
        EXPECT_EQ(TestSupport::ErrorMessage([&] { THexReadWrite::ReadColors(File); }),
                  "Line 2 is not an RRGGBB colour");
    }
}

} // namespace
