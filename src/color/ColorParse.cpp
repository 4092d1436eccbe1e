#include "color/ColorModels.h"

#include "base/AsciiText.h"

#include <cstddef>
#include <cstdint>

// Reading a typed colour value. The text comes from a 30-character edit box in the window
// but from anywhere on the command line, so everything here works on views of the input in
// one pass, allocates nothing and stops splitting as soon as the item count is known to be
// wrong.

namespace {

// Every control character and the space; bytes of multi-byte UTF-8 are above 127.
using AsciiText::IsBlank;
using AsciiText::TrimBlanks;

bool StartsWithHexMark(std::string_view Text)
{
    return Text.size() >= 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X');
}

int DigitValue(char Character)
{
    if (Character >= '0' && Character <= '9') {
        return Character - '0';
    }
    if (Character >= 'a' && Character <= 'f') {
        return Character - 'a' + 10;
    }
    if (Character >= 'A' && Character <= 'F') {
        return Character - 'A' + 10;
    }
    return 99; // Not a digit in any radix used here.
}

bool IsHexText(std::string_view Text)
{
    for (char Character : Text) {
        if (DigitValue(Character) >= 16) {
            return false;
        }
    }
    return true;
}

// The integer syntax of a typed number: an optional sign, an optional radix mark ("$",
// "x", "X", "0x", "0X" hexadecimal, "%" binary, "&" octal), then at least one digit of
// that radix and nothing else. Returns false for anything else or for a value outside
// 32-bit signed range.
bool ParseInteger(std::string_view Text, std::int64_t &Value)
{
    std::size_t Position = 0;
    bool Negative = false;
    if (Position < Text.size() && (Text[Position] == '+' || Text[Position] == '-')) {
        Negative = Text[Position] == '-';
        ++Position;
    }
    int Radix = 10;
    const std::string_view Rest = Text.substr(Position);
    if (StartsWithHexMark(Rest)) {
        Radix = 16;
        Position += 2;
    } else if (!Rest.empty() && (Rest[0] == '$' || Rest[0] == 'x' || Rest[0] == 'X')) {
        Radix = 16;
        ++Position;
    } else if (!Rest.empty() && Rest[0] == '%') {
        Radix = 2;
        ++Position;
    } else if (!Rest.empty() && Rest[0] == '&') {
        Radix = 8;
        ++Position;
    }
    if (Position >= Text.size()) {
        return false;
    }
    // Leading zeros never overflow; the magnitude is checked after every digit, so a long
    // run of digits cannot overflow the accumulator either.
    constexpr std::int64_t Limit = std::int64_t{1} << 31;
    std::int64_t Magnitude = 0;
    for (; Position < Text.size(); ++Position) {
        const int Digit = DigitValue(Text[Position]);
        if (Digit >= Radix) {
            return false;
        }
        Magnitude = Magnitude * Radix + Digit;
        if (Magnitude > Limit) {
            return false;
        }
    }
    if (!Negative && Magnitude == Limit) {
        return false;
    }
    Value = Negative ? -Magnitude : Magnitude;
    return true;
}

// Splits Text into items: separators are a comma with any blanks around it, or a run of
// blanks alone. Two commas with only blanks between them enclose an empty item, and a
// comma at the end leaves an empty last item. An item that starts with a double quote
// runs to the closing quote (a doubled quote stands for one quote, and a missing closing
// quote runs to the end); text right after the closing quote starts the next item.
// A quoted item is handed on as it stands between its quotes: a doubled quote inside
// would stand for a quote, which no number holds, so the item fails either way and never
// needs to be copied. Fills at most MaxItems items and returns how many there are,
// counting at most one more.
template <std::size_t MaxItems>
std::size_t SplitItems(std::string_view Text, std::string_view (&Items)[MaxItems])
{
    std::size_t Count = 0;
    std::size_t Position = 0;
    const std::size_t Size = Text.size();
    const auto SkipBlanks = [&] {
        while (Position < Size && IsBlank(Text[Position])) {
            ++Position;
        }
    };
    const auto Add = [&](std::string_view Item) {
        if (Count < MaxItems) {
            Items[Count] = Item;
        }
        ++Count;
    };

    SkipBlanks();
    while (Position < Size && Count <= MaxItems) {
        std::string_view Item;
        if (Text[Position] == '"') {
            const std::size_t Begin = ++Position;
            while (Position < Size) {
                if (Text[Position] == '"') {
                    if (Position + 1 < Size && Text[Position + 1] == '"') {
                        Position += 2;
                        continue;
                    }
                    break;
                }
                ++Position;
            }
            Item = Text.substr(Begin, Position - Begin);
            if (Position < Size) {
                ++Position; // The closing quote.
            }
        } else {
            const std::size_t Begin = Position;
            while (Position < Size && !IsBlank(Text[Position]) && Text[Position] != ',') {
                ++Position;
            }
            Item = Text.substr(Begin, Position - Begin);
        }
        Add(Item);

        SkipBlanks();
        if (Position < Size && Text[Position] == ',') {
            ++Position;
            SkipBlanks();
            if (Position == Size) {
                Add({});
            }
        }
    }
    return Count;
}

} // namespace

std::optional<TColor> ParseColorText(std::string_view Text)
{
    Text = TrimBlanks(Text);
    bool HadPrefix = false;
    if (!Text.empty() && Text.front() == '#') {
        Text.remove_prefix(1);
        HadPrefix = true;
    }
    if (StartsWithHexMark(Text)) {
        Text.remove_prefix(2);
        HadPrefix = true;
    }

    // RRGGBB, red first as in HTML; six decimal digits are read as hexadecimal too.
    if (Text.size() == 6 && IsHexText(Text)) {
        const auto Pair = [&](std::size_t Index) {
            return static_cast<TColor>(DigitValue(Text[Index]) * 16 + DigitValue(Text[Index + 1]));
        };
        return Pair(0) + 256 * Pair(2) + 65536 * Pair(4);
    }

    // Three numbers in R, G, B order. A prefix says the user meant a hexadecimal colour,
    // so "#255, 128, 0" is refused rather than guessed at.
    if (HadPrefix) {
        return std::nullopt;
    }
    std::string_view Items[3];
    if (SplitItems(Text, Items) != 3) {
        return std::nullopt;
    }
    TColor Color = 0;
    TColor Weight = 1;
    for (const std::string_view Item : Items) {
        std::int64_t Value = 0;
        if (!ParseInteger(TrimBlanks(Item), Value) || Value < 0 || Value > 255) {
            return std::nullopt;
        }
        Color += static_cast<TColor>(Value) * Weight;
        Weight *= 256;
    }
    return Color;
}
