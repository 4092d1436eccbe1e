/*
 * Converts between palette text lines and named colours. Both readers pass their lines through the
 * same parser, which skips a line that does not have the shape of a colour line and throws when
 * such a line has a number that cannot be converted. Writing builds the colour lines first and
 * then puts the header in front of them.
 */
#include "list/GPLImpExp.h"

#include "base/AsciiText.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/TextFile.h"
#include "base/Unicode.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Compares with the ASCII digits directly, so neither the locale nor a negative char value can
// matter as they would with isdigit.
bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

// The three integer texts before the tab, scanned like "%d %d %d": spaces (not tabs) may
// precede each, then an optional sign and the digits that follow. A sign alone is still a
// text (it fails later, at conversion); fewer than three texts give nothing.
std::optional<std::array<std::string_view, 3>> ScanIntegerTexts(std::string_view Text)
{
    std::array<std::string_view, 3> Texts;
    std::size_t Position = 0;
    for (std::string_view &Found : Texts) {
        while (Position < Text.size() && Text[Position] == ' ') {
            ++Position;
        }
        const std::size_t Start = Position;
        if (Position < Text.size() && (Text[Position] == '+' || Text[Position] == '-')) {
            ++Position;
        }
        while (Position < Text.size() && IsDigit(Text[Position])) {
            ++Position;
        }
        // Neither sign nor digit was found, so the line is no colour line. Digits need no space
        // between texts: "12-3 4" gives "12", "-3" and "4", and whatever follows the third text is
        // ignored.
        if (Position == Start) {
            return std::nullopt;
        }
        Found = Text.substr(Start, Position - Start);
    }
    return Texts;
}

// Text must not be empty, which ScanIntegerTexts ensures. Throws for a lone sign and for values
// outside 32 bits.
std::int32_t ConvertInteger(std::string_view Text)
{
    std::size_t Position = 0;
    bool Negative = false;
    if (Text[0] == '+' || Text[0] == '-') {
        Negative = Text[0] == '-';
        ++Position;
    }
    // The negative limit is one larger, so "-2147483648" is accepted while "2147483648" is not.
    const std::int64_t Limit = Negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    std::int64_t Value = 0;
    bool Valid = Position < Text.size();
    for (; Valid && Position < Text.size(); ++Position) {
        Value = Value * 10 + (Text[Position] - '0');
        // Checking after each digit stops the loop at the first excess, so Value stays far below
        // the 64-bit limit however long the digit run is.
        Valid = Value <= Limit;
    }
    if (!Valid) {
        throw THueloftError("\"" + std::string(Text) + "\" is an invalid integer");
    }
    return static_cast<std::int32_t>(Negative ? -Value : Value);
}

// Wraps instead of clamping: 256 gives 0, 300 gives 44 and -1 gives 255. The cast to unsigned
// makes the result for negative numbers plain modular arithmetic.
unsigned LowByte(std::int32_t Value)
{
    return static_cast<std::uint32_t>(Value) & 0xFF;
}

// Appends the pair of one line to List when it is a colour line.
void ReadColorLine(std::string_view Line, TNamedColorList &List)
{
    const std::string_view Text = AsciiText::TrimLeadingBlanks(Line);
    const std::size_t Tab = Text.find('\t');
    // Header lines such as "GIMP Palette" leave here, having no tab.
    if (Tab == std::string_view::npos) {
        return;
    }
    const auto Integers = ScanIntegerTexts(Text.substr(0, Tab));
    if (!Integers) {
        return;
    }
    const unsigned Red = LowByte(ConvertInteger((*Integers)[0]));
    const unsigned Green = LowByte(ConvertInteger((*Integers)[1]));
    const unsigned Blue = LowByte(ConvertInteger((*Integers)[2]));
    CheckRoomForEntry(List.size());
    // Red sits in the lowest byte: 255, 128, 0 gives 0x0080FF. Later tabs stay part of the name.
    List.push_back({std::string(Text.substr(Tab + 1)), Red | (Green << 8) | (Blue << 16)});
}

} // namespace

TNamedColorList TGPLReadWrite::ReadColors(const std::vector<std::string> &Lines)
{
    TNamedColorList List;
    for (const std::string &Line : Lines) {
        ReadColorLine(Line, List);
    }
    return List;
}

TNamedColorList TGPLReadWrite::ReadColorsFromText(std::string_view Text)
{
    TNamedColorList List;
    TextFile::ForEachLine(Text, [&List](std::string_view Line) { ReadColorLine(Line, List); });
    return List;
}

std::vector<std::string> TGPLReadWrite::WriteColors(const TNamedColorList &List)
{
    std::vector<std::string> Lines;
    Lines.reserve(List.size());
    for (const TNamedColor &Pair : List) {
        const TRGB RGB = SplitColor(Pair.Color);
        Lines.push_back(Format::Format("%u %u %u\t", {unsigned{RGB.R}, unsigned{RGB.G}, unsigned{RGB.B}}) +
                        CommentOnOneLine(Pair.Name));
    }
    return Lines;
}

std::string TGPLReadWrite::WritePalette(const TNamedColorList &List, std::string_view PaletteName)
{
    std::vector<std::string> Lines = WriteColors(List);
    // A line break in the file name would end the header line and start a colour line.
    Lines.insert(Lines.begin(),
                 {"GIMP Palette", "Name: " + CommentOnOneLine(Unicode::ValidUTF8(PaletteName)), "#"});
    return TextFile::EncodeLines(Lines);
}

std::string TGPLReadWrite::BaseName(std::string_view Path)
{
    const std::size_t Slash = Path.rfind('/');
    std::string_view Name = Slash == std::string_view::npos ? Path : Path.substr(Slash + 1);
    // The dot is searched in the last component alone, so a dot in a folder name, as in
    // "v1.2/warm", cuts nothing.
    const std::size_t Dot = Name.rfind('.');
    if (Dot != std::string_view::npos) {
        Name = Name.substr(0, Dot);
    }
    return std::string(Name);
}
