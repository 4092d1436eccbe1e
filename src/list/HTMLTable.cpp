/*
 * Builds a complete HTML page as one string, with a table row for each entry of the list in the
 * order given. The swatch is coloured from the channel bytes, independent of the notation chosen
 * for the text column. Comments are looked up by colour, so entries of equal colour show the same
 * comment, and they pass through the escaping function before they reach the page.
 */
#include "list/HTMLTable.h"

#include "base/AsciiText.h"
#include "base/Format.h"

namespace {

constexpr const char *ProductName = "Hueloft";
constexpr std::string_view LineEnd = "\r\n";

// Without a display type the header cell keeps just its fixed words.
std::string DisplayTypeText(std::optional<TDisplayType> DisplayType)
{
    return DisplayType ? DisplayTypeName(*DisplayType) : "";
}

std::string ColorText(TColor Color, const TColorTextStyle &Style)
{
    return Style.DisplayType ? FormatColor(Color, *Style.DisplayType, false, Style.DecimalSeparator) : "";
}

} // namespace

// Works in a single pass over the input, so the "&" of an inserted "&lt;" is not escaped again.
std::string EscapeHTML(std::string_view Text)
{
    // Control characters other than tab and line breaks are errors in an HTML document and
    // may reach a terminal or another program raw: they show as the replacement character.
    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    std::string Result;
    Result.reserve(Text.size());
    for (std::size_t Index = 0; Index < Text.size(); ++Index) {
        const char C = Text[Index];
        const auto Code = static_cast<unsigned char>(C);
        // The test uses the unsigned byte: where char is signed, the bytes of non-ASCII characters
        // would otherwise count as below 0x20 and be replaced.
        if ((Code < 0x20 && C != '\t' && C != '\n' && C != '\r') || Code == 0x7F) {
            Result.append(Replacement);
            continue;
        }
        // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
        if (Code == 0xC2 && Index + 1 < Text.size() && static_cast<unsigned char>(Text[Index + 1]) < 0xA0) {
            Result.append(Replacement);
            ++Index;
            continue;
        }
        switch (C) {
        case '&':
            Result.append("&amp;");
            break;
        case '<':
            Result.append("&lt;");
            break;
        case '>':
            Result.append("&gt;");
            break;
        case '"':
            Result.append("&quot;");
            break;
        default:
            Result.push_back(C);
        }
    }
    return Result;
}

std::string WriteHTMLTable(const std::vector<TColor> &Colors, const TComments &Comments,
                           const TColorTextStyle &Style)
{
    // One growing text rather than a list of lines: a long list gives five lines per entry.
    std::string Page;
    // An estimate that avoids repeated regrowth, not a limit: 1000 colours reserve 110600 bytes,
    // and long comments let the string grow beyond that.
    Page.reserve(600 + Colors.size() * 110);
    // Ends every line with CR LF. Cells are begun with Page.append and finished with Line, so that
    // markup adds no line break inside a cell.
    const auto Line = [&Page](std::string_view Text) { Page.append(Text).append(LineEnd); };
    Line("<!DOCTYPE html>");
    Line("<html lang=\"en\">");
    Line("<head>");
    Line("<meta charset=\"UTF-8\">");
    Line(Format::Format("<title>%s - Colour List</title>", {ProductName}));
    Line("</head>");
    Line("<body>");
    Line("<table style=\"text-align:left; font-family:Verdana, Courier, monospace; border-collapse:separate; "
         "border-spacing:2ex 0.5ex;\">");
    Line("<tr>");
    Line("<th>Colour Sample</th>");
    Line(Format::Format("<th>%s Colour Code</th>", {DisplayTypeText(Style.DisplayType)}));
    Line("<th>Comment</th>");
    Line("</tr>");
    for (const TColor Color : Colors) {
        const TRGB RGB = SplitColor(Color);
        Line("<tr>");
        Page.append("<td style=\"background-color:#");
        AsciiText::AppendHexByte(Page, RGB.R);
        AsciiText::AppendHexByte(Page, RGB.G);
        AsciiText::AppendHexByte(Page, RGB.B);
        Line("\"></td>");
        Page.append("<td>").append(ColorText(Color, Style));
        Line("</td>");
        // Line breaks in a comment survive the escaping, so such a cell spans several lines of
        // source, which a browser shows as spaces.
        Page.append("<td>").append(EscapeHTML(Comments.GetComment(Color)));
        Line("</td>");
        Line("</tr>");
    }
    Line("</table>");
    Line("</body>");
    Line("</html>");
    return Page;
}
