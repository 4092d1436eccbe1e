/*
 * Converts between UTF-8 and UTF-16 and makes text fit to display. Every walk over UTF-8 asks
 * SequenceLength what stands at the current index, then moves on by the length it returns or, for
 * ill-formed input, by the Bad count. Because one function judges well-formedness, checking,
 * repairing, escaping and converting agree on where a bad part ends. Decoding relies on that check
 * having passed first.
 */
#include "base/Unicode.h"

#include "base/AsciiText.h"

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsLowSurrogate(char16_t Unit)
{
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

// One step of decoding at Index: the length of the well-formed sequence there, or 0 with
// Bad set to the length of the maximal ill-formed subpart.
std::size_t SequenceLength(std::string_view Bytes, std::size_t Index, std::size_t &Bad)
{
    // Goes through unsigned char because a plain char may be signed, and bytes from 0x80 up would
    // then compare as negative.
    const auto Byte = [&](std::size_t Offset) { return static_cast<unsigned char>(Bytes[Index + Offset]); };
    const unsigned char Lead = Byte(0);
    std::size_t Length = 0;
    // The range allowed for the second byte; some lead bytes narrow it below, while later bytes
    // keep the full 0x80 to 0xBF.
    unsigned char SecondLow = 0x80, SecondHigh = 0xBF;
    if (Lead < 0x80) {
        return 1;
    } else if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        if (Lead == 0xE0) {
            SecondLow = 0xA0; // overlong forms
        } else if (Lead == 0xED) {
            SecondHigh = 0x9F; // UTF-16 surrogates
        }
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        if (Lead == 0xF0) {
            SecondLow = 0x90; // overlong forms
        } else if (Lead == 0xF4) {
            SecondHigh = 0x8F; // beyond U+10FFFF
        }
    } else {
        // A stray continuation byte, C0, C1 or F5 and above cannot start a sequence, so it is bad
        // alone.
        Bad = 1;
        return 0;
    }
    std::size_t Offset = 1;
    for (; Offset < Length && Index + Offset < Bytes.size(); ++Offset) {
        const unsigned char Low = Offset == 1 ? SecondLow : 0x80;
        const unsigned char High = Offset == 1 ? SecondHigh : 0xBF;
        if (Byte(Offset) < Low || Byte(Offset) > High) {
            break;
        }
    }
    if (Offset == Length) {
        return Length;
    }
    // Counts the lead and the continuation bytes that fitted, not the byte that broke the
    // sequence. E2 82 41 gives 2, so the 41 is read next as "A"; E0 80 gives 1. It is at least 1,
    // which keeps the callers' loops moving.
    Bad = Offset;
    return 0;
}

// Length must come from SequenceLength for the same Index; nothing is checked again here.
char32_t DecodeSequence(std::string_view Bytes, std::size_t Index, std::size_t Length)
{
    const auto Lead = static_cast<unsigned char>(Bytes[Index]);
    if (Length == 1) {
        return Lead;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // starts with 2, becomes 0x82 and ends as 0x20AC.
    char32_t CodePoint = Lead & (0x7F >> Length);
    for (std::size_t Offset = 1; Offset < Length; ++Offset) {
        CodePoint = (CodePoint << 6) | (static_cast<unsigned char>(Bytes[Index + Offset]) & 0x3F);
    }
    return CodePoint;
}

void AppendEscapedByte(std::string &Text, const char *Prefix, unsigned char Byte)
{
    Text += Prefix;
    AsciiText::AppendHexByte(Text, Byte);
}

// Characters that reorder or break the text around them on a terminal: the bidirectional
// marks, embeddings, overrides and isolates, and the line and paragraph separators.
bool IsLayoutControl(char32_t CodePoint)
{
    return CodePoint == 0x061C || CodePoint == 0x200E || CodePoint == 0x200F ||
           (CodePoint >= 0x2028 && CodePoint <= 0x202E) || (CodePoint >= 0x2066 && CodePoint <= 0x2069);
}

} // namespace

namespace Unicode {

// The lead byte holds the highest bits and each following byte six more: U+00E9 becomes C3 A9.
void AppendUTF8(std::string &Text, char32_t CodePoint)
{
    if (CodePoint < 0x80) {
        Text += static_cast<char>(CodePoint);
    } else if (CodePoint < 0x800) {
        Text += static_cast<char>(0xC0 | (CodePoint >> 6));
        Text += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Text += static_cast<char>(0xE0 | (CodePoint >> 12));
        Text += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else {
        Text += static_cast<char>(0xF0 | (CodePoint >> 18));
        Text += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        Text += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

std::string ValidUTF8(std::string_view Bytes)
{
    std::string Text;
    // Enough for well-formed input; a replacement takes three bytes, so bad input can make the
    // string grow.
    Text.reserve(Bytes.size());
    std::size_t Index = 0;
    while (Index < Bytes.size()) {
        std::size_t Bad = 0;
        const std::size_t Length = SequenceLength(Bytes, Index, Bad);
        if (Length > 0) {
            Text.append(Bytes.substr(Index, Length));
            Index += Length;
        } else {
            AppendUTF8(Text, ReplacementCharacter);
            Index += Bad;
        }
    }
    return Text;
}

// Backslashes already in Text stay as they are, so the result is for display and cannot be
// reliably turned back.
std::string EscapeControls(std::string_view Text)
{
    std::string Escaped;
    Escaped.reserve(Text.size());
    std::size_t Index = 0;
    while (Index < Text.size()) {
        std::size_t Bad = 0;
        const std::size_t Length = SequenceLength(Text, Index, Bad);
        const auto Lead = static_cast<unsigned char>(Text[Index]);
        if (Length == 0) {
            // Shows the raw bytes instead of U+FFFD, so the reader can see what the input held.
            for (std::size_t Offset = 0; Offset < Bad; ++Offset) {
                AppendEscapedByte(Escaped, "\\x", static_cast<unsigned char>(Text[Index + Offset]));
            }
            Index += Bad;
            continue;
        }
        if (Length == 1 && (Lead < 0x20 || Lead == 0x7F)) {
            AppendEscapedByte(Escaped, "\\x", Lead);
        } else if (Length == 2 && Lead == 0xC2 && static_cast<unsigned char>(Text[Index + 1]) < 0xA0) {
            // For U+0080 to U+009F the second byte equals the code point: C2 85 is U+0085 and is
            // written with 85 as its last two digits.
            AppendEscapedByte(Escaped, "\\u00", static_cast<unsigned char>(Text[Index + 1]));
        } else if (const char32_t CodePoint = DecodeSequence(Text, Index, Length);
                   IsLayoutControl(CodePoint)) {
            // Layout controls all lie below U+10000, so two bytes hold the code point: U+202E is
            // written as 20 and then 2E.
            AppendEscapedByte(Escaped, "\\u", static_cast<unsigned char>(CodePoint >> 8));
            AsciiText::AppendHexByte(Escaped, CodePoint & 0xFF);
        } else {
            Escaped.append(Text.substr(Index, Length));
        }
        Index += Length;
    }
    return Escaped;
}

// Stops at the first ill-formed part; empty input is valid.
bool IsValidUTF8(std::string_view Bytes)
{
    std::size_t Index = 0;
    while (Index < Bytes.size()) {
        std::size_t Bad = 0;
        const std::size_t Length = SequenceLength(Bytes, Index, Bad);
        if (Length == 0) {
            return false;
        }
        Index += Length;
    }
    return true;
}

std::string UTF16ToUTF8(std::u16string_view Units)
{
    std::string Text;
    Text.reserve(Units.size());
    for (std::size_t Index = 0; Index < Units.size(); ++Index) {
        const char16_t Unit = Units[Index];
        if (IsHighSurrogate(Unit) && Index + 1 < Units.size() && IsLowSurrogate(Units[Index + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            AppendUTF8(Text,
                       0x10000 + ((char32_t(Unit) - 0xD800) << 10) + (char32_t(Units[Index + 1]) - 0xDC00));
            // The low half is used up too; without this step it would come round again as an
            // unpaired surrogate.
            ++Index;
        } else if (IsHighSurrogate(Unit) || IsLowSurrogate(Unit)) {
            // Uses up just this one unit, so an ordinary character after a lone high surrogate is
            // kept.
            AppendUTF8(Text, ReplacementCharacter);
        } else {
            AppendUTF8(Text, Unit);
        }
    }
    return Text;
}

std::string UTF16BytesToUTF8(std::string_view Bytes, bool BigEndian)
{
    // Rounds down, leaving an odd last byte for the check after the conversion.
    std::u16string Units(Bytes.size() / 2, u'\0');
    for (std::size_t Index = 0; Index < Units.size(); ++Index) {
        const auto First = static_cast<unsigned char>(Bytes[Index * 2]);
        const auto Second = static_cast<unsigned char>(Bytes[Index * 2 + 1]);
        // Built by shifts, so the result does not depend on the machine's byte order: 41 00 is
        // U+0041 when little-endian and U+4100 when big-endian.
        Units[Index] = static_cast<char16_t>(BigEndian ? (First << 8) | Second : (Second << 8) | First);
    }
    std::string Text = UTF16ToUTF8(Units);
    if (Bytes.size() % 2 != 0) {
        AppendUTF8(Text, ReplacementCharacter); // half a code unit at the end
    }
    return Text;
}

std::u16string UTF8ToUTF16(std::string_view Text)
{
    std::u16string Units;
    // An upper bound: four bytes give at most two units, and a bad part of one or more bytes gives
    // one.
    Units.reserve(Text.size());
    std::size_t Index = 0;
    while (Index < Text.size()) {
        std::size_t Bad = 0;
        const std::size_t Length = SequenceLength(Text, Index, Bad);
        char32_t CodePoint = ReplacementCharacter;
        if (Length > 0) {
            CodePoint = DecodeSequence(Text, Index, Length);
            Index += Length;
        } else {
            Index += Bad;
        }
        if (CodePoint >= 0x10000) {
            // The reverse of the pairing in UTF16ToUTF8: U+1F600 less 0x10000 is 0xF600, which
            // splits into 0x3D and 0x200, giving D83D DE00.
            Units.push_back(static_cast<char16_t>(0xD800 + ((CodePoint - 0x10000) >> 10)));
            Units.push_back(static_cast<char16_t>(0xDC00 + ((CodePoint - 0x10000) & 0x3FF)));
        } else {
            // Cannot be a lone surrogate, since SequenceLength rejects encoded ones.
            Units.push_back(static_cast<char16_t>(CodePoint));
        }
    }
    return Units;
}

} // namespace Unicode
