/*
 * Converts between six hexadecimal digits in red, green, blue order and a colour value, whose
 * bytes run the other way.
 */
#include "list/PaletteText.h"

#include "base/AsciiText.h"

std::optional<TColor> PaletteText::ParseHexRGB(std::string_view Text)
{
    if (Text.size() != 6) {
        return std::nullopt;
    }
    // The digits ff8000 gather here as 0xFF8000 and are returned as 0x0080FF: the outer bytes
    // swap, green stays.
    TColor Value = 0;
    for (const char Digit : Text) {
        const std::optional<unsigned> Nibble = AsciiText::HexDigitValue(Digit);
        if (!Nibble) {
            return std::nullopt;
        }
        Value = (Value << 4) | *Nibble;
    }
    // The text is RRGGBB; a colour value keeps red in its low byte.
    return ((Value >> 16) & 0xFF) | (Value & 0xFF00) | ((Value & 0xFF) << 16);
}

std::string PaletteText::LowerHexRGB(TColor Color)
{
    static constexpr char Digits[] = "0123456789abcdef";
    const TRGB RGB = SplitColor(Color);
    std::string Text;
    for (const unsigned Byte : {unsigned{RGB.R}, unsigned{RGB.G}, unsigned{RGB.B}}) {
        // Both digits are written even for small bytes, so 10 gives 0a.
        Text.push_back(Digits[Byte >> 4]);
        Text.push_back(Digits[Byte & 0xF]);
    }
    return Text;
}
