/*
 * Reads and writes one hexadecimal colour per line. Reading stops with an error at the first line
 * that is neither a colour nor skippable, and no partial list is returned; writing drops the
 * names.
 */
#include "list/HexPalette.h"

#include "base/AsciiText.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/TextFile.h"
#include "list/PaletteText.h"

TNamedColorList THexReadWrite::ReadColors(std::string_view Bytes)
{
    TNamedColorList List;
    unsigned Number = 0;
    TextFile::ForEachLine(TextFile::DecodeText(Bytes), [&](std::string_view Line) {
        // Counted before the skips, so blank and ";" lines are included and the number in the
        // error matches the line in the file.
        ++Number;
        std::string_view Text = AsciiText::TrimBlanks(Line);
        if (Text.empty() || Text.front() == ';') {
            return;
        }
        if (Text.front() == '#') {
            Text.remove_prefix(1);
        }
        const std::optional<TColor> Color = PaletteText::ParseHexRGB(Text);
        if (!Color) {
            throw THueloftError(Format::Format("Line %u is not an RRGGBB colour", {Number}));
        }
        CheckRoomForEntry(List.size());
        // The format has no names, so the name stays empty.
        List.push_back({"", *Color});
    });
    return List;
}

std::string THexReadWrite::WriteColors(const TNamedColorList &List)
{
    std::string Text;
    // Six digits and CR LF make eight bytes per colour.
    Text.reserve(List.size() * 8);
    for (const TNamedColor &Pair : List) {
        Text += PaletteText::LowerHexRGB(Pair.Color);
        Text += "\r\n";
    }
    return Text;
}
