/*
 * Trims and compares text through views and converts bytes to and from hexadecimal; a trimmed
 * result points into the caller's own bytes, so those must outlive it.
 */
#include "base/AsciiText.h"

#include <algorithm>

namespace AsciiText {

std::string_view TrimLeadingBlanks(std::string_view Text)
{
    while (!Text.empty() && IsBlank(Text.front())) {
        Text.remove_prefix(1);
    }
    return Text;
}

std::string_view TrimBlanks(std::string_view Text)
{
    Text = TrimLeadingBlanks(Text);
    while (!Text.empty() && IsBlank(Text.back())) {
        Text.remove_suffix(1);
    }
    return Text;
}

bool EqualIgnoringCase(std::string_view Left, std::string_view Right)
{
    // The size test comes first because std::equal reads as many characters from Right as Left
    // has.
    return Left.size() == Right.size() &&
           std::equal(Left.begin(), Left.end(), Right.begin(),
                      [](char A, char B) { return FoldCase(A) == FoldCase(B); });
}

bool EndsWithIgnoringCase(std::string_view Text, std::string_view Ending)
{
    // Without the size test the subtraction would wrap for an Ending longer than Text.
    return Text.size() >= Ending.size() &&
           EqualIgnoringCase(Text.substr(Text.size() - Ending.size()), Ending);
}

void AppendHexByte(std::string &Text, unsigned Byte)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    Text.push_back(Digits[(Byte >> 4) & 0xF]);
    Text.push_back(Digits[Byte & 0xF]);
}

std::optional<unsigned> HexDigitValue(char Character)
{
    if (Character >= '0' && Character <= '9') {
        return static_cast<unsigned>(Character - '0');
    }
    // Folding first lets one range serve both cases: 'C' becomes 'c' and gives 12.
    const char Folded = FoldCase(Character);
    if (Folded >= 'a' && Folded <= 'f') {
        return static_cast<unsigned>(Folded - 'a' + 10);
    }
    return std::nullopt;
}

} // namespace AsciiText
