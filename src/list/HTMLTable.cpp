#include "list/HTMLTable.h"

#include "base/AsciiText.h"
#include "base/Format.h"

namespace {

constexpr const char *ProductName = "Hueloft";
constexpr std::string_view LineEnd = "\r\n";

std::string DisplayTypeText(std::optional<TDisplayType> DisplayType)
{
    return DisplayType ? DisplayTypeName(*DisplayType) : "";
}

std::string ColorText(TColor Color, const TColorTextStyle &Style)
{
    return Style.DisplayType ? FormatColor(Color, *Style.DisplayType, false, Style.DecimalSeparator) : "";
}

} // namespace

std::string EscapeHTML(std::string_view Text)
{
    std::string Result;
    Result.reserve(Text.size());
    for (const char C : Text) {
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
    Page.reserve(600 + Colors.size() * 110);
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
        Page.append("<td>").append(EscapeHTML(Comments.GetComment(Color)));
        Line("</td>");
        Line("</tr>");
    }
    Line("</table>");
    Line("</body>");
    Line("</html>");
    return Page;
}
