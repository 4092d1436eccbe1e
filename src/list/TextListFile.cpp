#include "list/TextListFile.h"

#include "base/Error.h"
#include "base/TextFile.h"

#include <optional>

namespace {

// A line's bytes up to here hold the colour; the comment starts after them.
constexpr std::size_t ColorBytes = 8;

std::optional<unsigned> HexDigit(char C)
{
    if (C >= '0' && C <= '9') {
        return static_cast<unsigned>(C - '0');
    }
    if (C >= 'A' && C <= 'F') {
        return static_cast<unsigned>(C - 'A' + 10);
    }
    if (C >= 'a' && C <= 'f') {
        return static_cast<unsigned>(C - 'a' + 10);
    }
    return std::nullopt;
}

unsigned ReadPair(std::string_view Line, std::size_t Offset)
{
    const std::optional<unsigned> High = HexDigit(Line[Offset]);
    const std::optional<unsigned> Low = HexDigit(Line[Offset + 1]);
    if (!High || !Low) {
        throw THueloftError("\"$" + std::string(Line.substr(Offset, 2)) + "\" is an invalid integer");
    }
    return *High * 16 + *Low;
}

void AppendHexByte(std::string &Text, unsigned Byte)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    Text.push_back(Digits[(Byte >> 4) & 0xF]);
    Text.push_back(Digits[Byte & 0xF]);
}

} // namespace

TColorListData ReadTextList(std::string_view Bytes)
{
    TColorListData Data;
    for (const std::string &Line : TextFile::DecodeLines(Bytes)) {
        if (Line.size() < ColorBytes) {
            continue;
        }
        const unsigned Red = ReadPair(Line, 0);
        const unsigned Green = ReadPair(Line, 3);
        const unsigned Blue = ReadPair(Line, 6);
        const TColor Color = Red | (Green << 8) | (Blue << 16);
        Data.Colors.push_back(Color);
        Data.Comments.SetComment(Color, TrimControls(std::string_view(Line).substr(ColorBytes)), true);
    }
    return Data;
}

std::string WriteTextList(const std::vector<TColor> &Colors, const TComments &Comments)
{
    std::vector<std::string> Lines;
    Lines.reserve(Colors.size());
    for (const TColor Color : Colors) {
        std::string Line;
        AppendHexByte(Line, Color & 0xFF);
        Line.push_back(' ');
        AppendHexByte(Line, (Color >> 8) & 0xFF);
        Line.push_back(' ');
        AppendHexByte(Line, (Color >> 16) & 0xFF);
        const std::string &Comment = Comments.GetComment(Color);
        if (!Comment.empty()) {
            // The format has no escape: a line break would start a new, broken entry.
            Line.append(" ").append(CommentOnOneLine(Comment));
        }
        Lines.push_back(std::move(Line));
    }
    return TextFile::EncodeLines(Lines);
}
