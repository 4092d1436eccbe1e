/*
 * Reads and writes colour lists as text, one colour per line with an optional comment. Colours
 * keep their order and duplicates, while comments are stored by colour, so lines that repeat a
 * colour share one comment and writing puts it on each of them.
 */
#include "list/TextListFile.h"

#include "base/AsciiText.h"
#include "base/Error.h"
#include "base/TextFile.h"

#include <optional>

namespace {

// A line's bytes up to here hold the colour; the comment starts after them.
constexpr std::size_t ColorBytes = 8;

// Needs Offset + 1 to lie inside Line. The caller's length check ensures this: the last pair
// starts at 6 and ends at byte 7.
unsigned ReadPair(std::string_view Line, std::size_t Offset)
{
    const std::optional<unsigned> High = AsciiText::HexDigitValue(Line[Offset]);
    const std::optional<unsigned> Low = AsciiText::HexDigitValue(Line[Offset + 1]);
    if (!High || !Low) {
        throw THueloftError("\"$" + std::string(Line.substr(Offset, 2)) + "\" is an invalid integer");
    }
    return *High * 16 + *Low;
}

} // namespace

TColorListData ReadTextList(std::string_view Bytes)
{
    TColorListData Data;
    // The decoded text is a temporary that lasts until this call ends, so no view of a line may be
    // kept in Data.
    TextFile::ForEachLine(TextFile::DecodeText(Bytes), [&Data](std::string_view Line) {
        if (Line.size() < ColorBytes) {
            return;
        }
        const unsigned Red = ReadPair(Line, 0);
        const unsigned Green = ReadPair(Line, 3);
        const unsigned Blue = ReadPair(Line, 6);
        const TColor Color = Red | (Green << 8) | (Blue << 16);
        CheckRoomForEntry(Data.Colors.size());
        Data.Colors.push_back(Color);
        Data.Comments.SetComment(Color, AsciiText::TrimBlanks(Line.substr(ColorBytes)), true);
    });
    return Data;
}

std::string WriteTextList(const std::vector<TColor> &Colors, const TComments &Comments)
{
    std::vector<std::string> Lines;
    Lines.reserve(Colors.size());
    for (const TColor Color : Colors) {
        std::string Line;
        // Bytes go out from the lowest up, so 0x0080FF is written as FF 80 00.
        AsciiText::AppendHexByte(Line, Color & 0xFF);
        Line.push_back(' ');
        AsciiText::AppendHexByte(Line, (Color >> 8) & 0xFF);
        Line.push_back(' ');
        AsciiText::AppendHexByte(Line, (Color >> 16) & 0xFF);
        const std::string &Comment = Comments.GetComment(Color);
        if (!Comment.empty()) {
            // The format has no escape: a line break would start a new, broken entry.
            Line.append(" ").append(CommentOnOneLine(Comment));
        }
        Lines.push_back(std::move(Line));
    }
    return TextFile::EncodeLines(Lines);
}
