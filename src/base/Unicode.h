#pragma once

#include <string>
#include <string_view>

// The one UTF-8 / UTF-16 codec of the program. Text inside the program is UTF-8; UTF-16
// appears only in files (byte-order-marked text, ACO names). Every conversion accepts
// any input: what is not well-formed becomes U+FFFD, never an error.
namespace Unicode {

/// Appends the UTF-8 form of CodePoint (at most U+10FFFF; surrogates are not checked).
void AppendUTF8(std::string &Text, char32_t CodePoint);

/// Bytes as well-formed UTF-8: each maximal ill-formed subpart becomes one U+FFFD, the
/// replacement practice the Unicode standard recommends.
std::string ValidUTF8(std::string_view Bytes);

/// True when Bytes are well-formed UTF-8 (no overlong forms, surrogates or values above
/// U+10FFFF).
bool IsValidUTF8(std::string_view Bytes);

/// UTF-16 code units as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string UTF16ToUTF8(std::u16string_view Units);

/// UTF-16 bytes (little- or big-endian) as UTF-8; an odd last byte becomes U+FFFD.
std::string UTF16BytesToUTF8(std::string_view Bytes, bool BigEndian);

/// UTF-8 text as UTF-16 code units; ill-formed parts become U+FFFD as in ValidUTF8.
std::u16string UTF8ToUTF16(std::string_view Text);

/// Text safe to show on a terminal: control characters (C0, DEL and C1) are written as
/// \xHH or \u00HH, the bidirectional controls and the line and paragraph separators
/// (U+061C, U+200E, U+200F, U+2028 to U+202E, U+2066 to U+2069) as \uHHHH, and every byte
/// that is not well-formed UTF-8 as \xHH, so outside input can neither cut a message,
/// reorder the text around it nor send the terminal an escape sequence. Other text is
/// unchanged.
std::string EscapeControls(std::string_view Text);

/// True when Unit is the first half of a surrogate pair.
constexpr bool IsHighSurrogate(char16_t Unit)
{
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}

} // namespace Unicode
