// Any comments, written by every writer: a comment stays inside its container. The markup
// of a page or sheet comes from the writer alone, each entry keeps its one line where the
// format has lines, and every format that can be read gives the names back as they went.
#include "FuzzCheck.h"

#include "base/Unicode.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <string>

namespace {

std::size_t Occurrences(std::string_view Text, std::string_view Part)
{
    std::size_t Count = 0;
    for (std::size_t At = Text.find(Part); At != std::string_view::npos; At = Text.find(Part, At + 1)) {
        ++Count;
    }
    return Count;
}

// The same list with every comment removed: what the writer's own template gives.
TComments NoComments(const TColorListData &List)
{
    TComments None;
    for (const TColor Color : List.Colors) {
        None.SetComment(Color, "", false);
    }
    return None;
}

void CheckHTML(const TColorListData &List, const TColorTextStyle &Style)
{
    const std::string Page = ColorListFileBytes(TListFileFormat::HTML, List.Colors, List.Comments, Style, "");
    const std::string Bare =
        ColorListFileBytes(TListFileFormat::HTML, List.Colors, NoComments(List), Style, "");
    for (const std::string_view Markup : {"<", ">", "\""}) {
        Fuzz::Check(Occurrences(Page, Markup) == Occurrences(Bare, Markup),
                    "HTML markup comes from the writer alone");
    }
    for (std::size_t Index = 0; Index < Page.size(); ++Index) {
        const auto Byte = static_cast<unsigned char>(Page[Index]);
        const bool Control =
            (Byte < 0x20 && Byte != '\t' && Byte != '\r' && Byte != '\n') || Byte == 0x7F ||
            (Byte == 0xC2 && Index + 1 < Page.size() && static_cast<unsigned char>(Page[Index + 1]) < 0xA0);
        Fuzz::Check(!Control, "the HTML page holds no raw control character");
    }
}

void CheckCode(const TColorListData &List)
{
    const TNamedColorList Pairs = NamedColorsFromList(List.Colors, List.Comments);
    const std::size_t Named = static_cast<std::size_t>(std::count_if(
        Pairs.begin(), Pairs.end(), [](const TNamedColor &Pair) { return !Pair.Name.empty(); }));
    const TColorTextStyle Style{TDisplayType::HTML, "."};
    const std::string CSS = ColorListFileBytes(TListFileFormat::CSS, List.Colors, List.Comments, Style, "");
    Fuzz::Check(Occurrences(CSS, "*/") == Named, "a CSS comment closes once per named colour, where it ends");
    Fuzz::Check(CSS.find("</") == std::string::npos, "the sheet cannot end a style element around it");
    Fuzz::Check(Occurrences(CSS, "\r\n") == Pairs.size() + 2 && Occurrences(CSS, "\n") == Pairs.size() + 2,
                "one CSS line per colour");
    const std::string SCSS = ColorListFileBytes(TListFileFormat::SCSS, List.Colors, List.Comments, Style, "");
    Fuzz::Check(Occurrences(SCSS, "\n") == Pairs.size() && Occurrences(SCSS, "\r") == Pairs.size() &&
                    SCSS.find('\f') == std::string::npos,
                "one SCSS line per colour");
}

void CheckLines(const TColorListData &List, const TColorTextStyle &Style)
{
    const std::string Text = ColorListFileBytes(TListFileFormat::Text, List.Colors, List.Comments, Style, "");
    Fuzz::Check(Occurrences(Text, "\n") == List.Colors.size() &&
                    Occurrences(Text, "\r") == List.Colors.size(),
                "one text line per entry");
    const std::string GPL =
        ColorListFileBytes(TListFileFormat::GPL, List.Colors, List.Comments, Style, "/t/p.gpl");
    Fuzz::Check(Occurrences(GPL, "\n") == List.Colors.size() + 3 &&
                    Occurrences(GPL, "\r") == List.Colors.size() + 3,
                "one GPL line per colour after the header");
}

void CheckJSON(const TColorListData &List, const TColorTextStyle &Style)
{
    const std::string Text = ColorListFileBytes(TListFileFormat::JSON, List.Colors, List.Comments, Style, "");
    QJsonParseError Error;
    QJsonDocument::fromJson(QByteArray::fromStdString(Text), &Error);
    Fuzz::Check(Error.error == QJsonParseError::NoError, "the design tokens are valid JSON");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *Data, std::size_t Size)
{
    // The start of the input is also the comment of one more colour (short enough that
    // reading keeps it whole).
    TColorListData List = Fuzz::ListFromInput(Data, Size);
    List.Colors.push_back(0x123456);
    List.Comments.SetComment(0x123456,
                             Unicode::ValidUTF8(Fuzz::Input(Data, std::min<std::size_t>(Size, 255))), false);

    const TColorTextStyle Style{TDisplayType::HSV, ","};
    CheckHTML(List, Style);
    CheckCode(List);
    CheckLines(List, Style);
    CheckJSON(List, Style);
    // The formats that keep a name whole, line breaks and all, give every name back.
    for (const TListFileFormat Format : {TListFileFormat::ASE, TListFileFormat::JSON}) {
        const std::string Written = ColorListFileBytes(Format, List.Colors, List.Comments, Style, "");
        const TColorListData Read = ReadColorList(Written, Format);
        Fuzz::Check(Read.Colors == List.Colors, "the colours come back in order");
        Fuzz::Check(Read.Comments == List.Comments, "the names come back as they went");
    }
    return 0;
}
