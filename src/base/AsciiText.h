#pragma once

#include <optional>
#include <string>
#include <string_view>

// Small text rules shared by every reader and writer: what a blank is, how letter case
// is folded in names and extensions, and how a byte is written in hexadecimal. Bytes of
// multi-byte UTF-8 are above 127, so none of these ever splits a character.
namespace AsciiText {

/// A blank is a space or any control character: every byte of code 32 or below.
constexpr bool IsBlank(char Character)
{
    return static_cast<unsigned char>(Character) <= 32;
}

/// Text without blanks at either end.
std::string_view TrimBlanks(std::string_view Text);

/// Text without blanks at its start.
std::string_view TrimLeadingBlanks(std::string_view Text);

/// A to Z as a to z; every other byte unchanged.
constexpr char FoldCase(char Character)
{
    return Character >= 'A' && Character <= 'Z' ? static_cast<char>(Character - 'A' + 'a') : Character;
}

/// Equal when ASCII letter case is ignored.
bool EqualIgnoringCase(std::string_view Left, std::string_view Right);

/// Text ends with Ending when ASCII letter case is ignored.
bool EndsWithIgnoringCase(std::string_view Text, std::string_view Ending);

/// Appends Byte's low eight bits as two upper-case hexadecimal digits ("%.2x").
void AppendHexByte(std::string &Text, unsigned Byte);

/// The value of one hexadecimal digit of either case; nothing for any other character.
std::optional<unsigned> HexDigitValue(char Character);

} // namespace AsciiText
