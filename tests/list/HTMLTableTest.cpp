#include "list/HTMLTable.h"

#include "ListFixtures.h"
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ListFixtures;

TEST(HTMLTable, PageMatchesTheExpectedBytes)
{
    TComments Comments;
    Comments.SetComment(Blue, "<b> & \"blue\"", false);
    EXPECT_EQ(WriteHTMLTable({Orange, Blue}, Comments, TColorTextStyle{TDisplayType::HTML, "."}),
              Bytes("orange-blue.htm"));
}

TEST(HTMLTable, OneEntryGivesTwentyOneLines)
{
    const std::vector<std::string> Lines = TextFile::DecodeLines(
        WriteHTMLTable({Orange}, TComments(), TColorTextStyle{TDisplayType::HTML, "."}));
    // Must stop the test on a mismatch, since the lines below are read by fixed index.
    ASSERT_EQ(Lines.size(), 21u);
    EXPECT_EQ(Lines[10], "<th>HTML Colour Code</th>");
    EXPECT_EQ(Lines[14], "<td style=\"background-color:#FF8000\"></td>");
    EXPECT_EQ(Lines[15], "<td>FF8000</td>");
    EXPECT_EQ(Lines[16], "<td></td>");
}

TEST(HTMLTable, NotationsChangeOnlyTheHeaderAndTheValueCells)
{
    TComments Comments;
    Comments.SetComment(Orange, "warm", false);
    const std::vector<TColor> Colors = {Orange, Blue, Orange};
    const std::vector<std::string> Html =
        TextFile::DecodeLines(WriteHTMLTable(Colors, Comments, {TDisplayType::HTML, "."}));
    const std::vector<std::string> Hsv =
        TextFile::DecodeLines(WriteHTMLTable(Colors, Comments, {TDisplayType::HSV, "."}));
    ASSERT_EQ(Html.size(), Hsv.size());
    // Collects the line numbers that differ between two notations of the same list. The header at
    // 10 and the value cells at 15, 20 and 25 show that an entry takes five lines and that the
    // repeated Orange keeps its own row.
    std::vector<std::size_t> Differing;
    for (std::size_t I = 0; I < Html.size(); ++I) {
        if (Html[I] != Hsv[I]) {
            Differing.push_back(I);
        }
    }
    EXPECT_EQ(Differing, (std::vector<std::size_t>{10, 15, 20, 25}));
    EXPECT_EQ(Hsv[10], "<th>HSB/HSV Colour Code</th>");
    EXPECT_EQ(Hsv[15], "<td>" + FormatColor(Orange, TDisplayType::HSV, false) + "</td>");
}

TEST(HTMLTable, ValueCellsUseTheDecimalSeparatorAndNeverCss)
{
    const std::vector<std::string> Lines =
        TextFile::DecodeLines(WriteHTMLTable({Orange}, TComments(), {TDisplayType::RGBFraction, ","}));
    EXPECT_EQ(Lines[10], "<th>RGB [0,1] Colour Code</th>");
    EXPECT_EQ(Lines[15], "<td>" + FormatColor(Orange, TDisplayType::RGBFraction, false, ",") + "</td>");
    // The line above builds its expected text with FormatColor as well, so a separator ignored
    // there would go unnoticed. This check looks for the comma itself.
    EXPECT_NE(Lines[15].find("1,00"), std::string::npos);
}

// The style asks for a comma, yet these two notations are written as CSS colour functions, whose
// numbers need a full stop.
TEST(HTMLTable, CssColorFourValuesKeepTheirFullStop)
{
    const std::vector<std::string> Lines =
        TextFile::DecodeLines(WriteHTMLTable({Orange}, TComments(), {TDisplayType::CIELab, ","}));
    EXPECT_EQ(Lines[10], "<th>CIE Lab Colour Code</th>");
    EXPECT_EQ(Lines[15], "<td>lab(67.82 45.49 74.84)</td>");
    const std::vector<std::string> P3Lines =
        TextFile::DecodeLines(WriteHTMLTable({Orange}, TComments(), {TDisplayType::DisplayP3, ","}));
    EXPECT_EQ(P3Lines[10], "<th>Display P3 Colour Code</th>");
    EXPECT_EQ(P3Lines[15], "<td>color(display-p3 0.9361 0.5290 0.1987)</td>");
}

TEST(HTMLTable, NoDisplayTypeLeavesNameAndValuesEmpty)
{
    // Without a display type the page is still written: the header keeps its leading space and the
    // value cell is empty.
    const std::vector<std::string> Lines =
        TextFile::DecodeLines(WriteHTMLTable({Orange}, TComments(), {std::nullopt, "."}));
    EXPECT_EQ(Lines[10], "<th> Colour Code</th>");
    EXPECT_EQ(Lines[15], "<td></td>");
}

struct TEscapeCase
{
    const char *Name;
    const char *Text;
    const char *Html;
};

// Ampersands are escaped even when they already begin an entity, so a comment shows exactly as
// typed. Tab, CR and LF stay, other controls become the replacement character, and the two-byte
// control C2 9B gives one replacement, not two. C2 A0, a no-break space, is no control and stays.
// Literals are split where a following letter or digit would be read as part of the hex escape.
constexpr TEscapeCase EscapeCases[] = {
    {"Markup", "<i>x</i>", "&lt;i&gt;x&lt;/i&gt;"},
    {"Ampersand", "a & b", "a &amp; b"},
    {"Quotes", "\"q\" 'a'", "&quot;q&quot; 'a'"},
    {"EntityIsEscapedAgain", "&amp;", "&amp;amp;"},
    {"OtherTextUnchanged", "Grün ✓ \t\r\n", "Grün ✓ \t\r\n"},
    {"EscAndDelAreReplaced",
     "a\x01"
     "b\x1B[31mc\x7F",
     "a\xEF\xBF\xBD"
     "b\xEF\xBF\xBD[31mc\xEF\xBF\xBD"},
    {"C1ControlsAreReplaced",
     "a\xC2\x9B"
     "1m\xC2\xA0",
     "a\xEF\xBF\xBD"
     "1m\xC2\xA0"},
};

TEST(HTMLTable, CommentsAreWrittenAsText)
{
    for (const TEscapeCase &Row : EscapeCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(EscapeHTML(Row.Text), Row.Html);
    }
}

TEST(HTMLTable, ANulInACommentIsReplaced)
{
    // The explicit length is needed because a string built from the bare pointer would end at the
    // NUL, which is why this case is not in the table.
    EXPECT_EQ(EscapeHTML(std::string("a\0b", 3)), "a\xEF\xBF\xBD"
                                                  "b");
}

} // namespace
