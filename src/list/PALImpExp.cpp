/*
 * Converts between a palette's bytes and a list of colours. Reading walks the decoded text twice:
 * the first walk keeps three header lines and counts all lines, the second turns the lines after
 * the header into colours. The header and its count are checked in between, so nothing is reserved
 * for colours the file has no lines for. Malformed input fails the whole read with an exception,
 * never a partial list.
 */
#include "list/PALImpExp.h"

#include "base/AsciiText.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/TextFile.h"

#include <optional>
#include <vector>

namespace {

// A decimal number of at most MaxDigits digits, nothing else.
std::optional<unsigned> ParseDecimal(std::string_view Text, std::size_t MaxDigits)
{
    // The digit limit also keeps Value from overflowing: nine digits give at most 999999999, which
    // fits 32 bits. Leading zeros count, so 0255 is refused where three digits are allowed.
    if (Text.empty() || Text.size() > MaxDigits) {
        return std::nullopt;
    }
    unsigned Value = 0;
    for (const char Digit : Text) {
        if (Digit < '0' || Digit > '9') {
            return std::nullopt;
        }
        Value = Value * 10 + static_cast<unsigned>(Digit - '0');
    }
    return Value;
}

// The blank-separated words of Line, up to Limit + 1 of them.
std::vector<std::string_view> Words(std::string_view Line, std::size_t Limit)
{
    std::vector<std::string_view> Found;
    std::size_t Position = 0;
    // One word beyond Limit is enough to show the caller that there are too many: with a limit of
    // 4, a line of ten words stops after the fifth.
    while (Found.size() <= Limit) {
        while (Position < Line.size() && AsciiText::IsBlank(Line[Position])) {
            ++Position;
        }
        if (Position == Line.size()) {
            break;
        }
        const std::size_t Start = Position;
        while (Position < Line.size() && !AsciiText::IsBlank(Line[Position])) {
            ++Position;
        }
        Found.push_back(Line.substr(Start, Position - Start));
    }
    return Found;
}

std::optional<TColor> ParseColorLine(std::string_view Line)
{
    const std::vector<std::string_view> Numbers = Words(Line, 4);
    if (Numbers.size() < 3 || Numbers.size() > 4) {
        return std::nullopt;
    }
    unsigned Channels[4] = {};
    // A fourth number must pass the same check although the result leaves it out: 1 2 3 300 is
    // refused.
    for (std::size_t Index = 0; Index < Numbers.size(); ++Index) {
        const std::optional<unsigned> Value = ParseDecimal(Numbers[Index], 3);
        if (!Value || *Value > 255) {
            return std::nullopt;
        }
        Channels[Index] = *Value;
    }
    // 255 128 0 becomes 0x0080FF, with red in the low byte.
    return Channels[0] | (Channels[1] << 8) | (Channels[2] << 16);
}

} // namespace

TNamedColorList TPALReadWrite::ReadColors(std::string_view Bytes)
{
    // The lines are visited in the decoded text, not copied: a file of nothing but line
    // ends would otherwise cost a string for every byte.
    const std::string Text = TextFile::DecodeText(Bytes);
    std::vector<std::string_view> Header;
    std::size_t LineCount = 0;
    TextFile::ForEachLine(Text, [&](std::string_view Line) {
        if (Header.size() < 3) {
            Header.push_back(Line);
        }
        ++LineCount;
    });
    if (Header.empty() || AsciiText::TrimBlanks(Header[0]) != "JASC-PAL") {
        throw THueloftError("Bad signature: the first line is not JASC-PAL");
    }
    if (Header.size() < 2 || AsciiText::TrimBlanks(Header[1]) != "0100") {
        throw THueloftError("Unsupported version: the second line is not 0100");
    }
    const std::optional<unsigned> Count =
        Header.size() < 3 ? std::nullopt : ParseDecimal(AsciiText::TrimBlanks(Header[2]), 9);
    if (!Count) {
        throw THueloftError("The colour count on the third line is not a number");
    }
    // A parsed count means at least three lines, so the unsigned subtraction cannot wrap. Five
    // lines have room for a count of 2, not 3.
    if (*Count > LineCount - 3) {
        throw THueloftError(Format::Format("The file ends before its %u colours", {*Count}));
    }
    // One check for the last entry, made before reserving; a count of 0 would wrap to a huge
    // index.
    if (*Count > 0) {
        CheckRoomForEntry(*Count - 1);
    }
    TNamedColorList List;
    List.reserve(*Count);
    std::size_t Number = 0;
    TextFile::ForEachLine(Text, [&](std::string_view Line) {
        ++Number;
        // Blank lines among the counted ones are not skipped: they hold no numbers and fail the
        // read.
        if (Number <= 3 || List.size() == *Count) {
            return;
        }
        const std::optional<TColor> Color = ParseColorLine(Line);
        if (!Color) {
            throw THueloftError(
                Format::Format("Line %u is not a colour of three numbers 0 to 255", {Number}));
        }
        List.push_back({"", *Color});
    });
    return List;
}

std::string TPALReadWrite::WriteColors(const TNamedColorList &List)
{
    std::vector<std::string> Lines = {"JASC-PAL", "0100", std::to_string(List.size())};
    Lines.reserve(List.size() + 3);
    for (const TNamedColor &Pair : List) {
        const TRGB RGB = SplitColor(Pair.Color);
        Lines.push_back(Format::Format("%u %u %u", {unsigned{RGB.R}, unsigned{RGB.G}, unsigned{RGB.B}}));
    }
    return TextFile::EncodeLines(Lines);
}
