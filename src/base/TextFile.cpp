#include "base/TextFile.h"

#include "base/Error.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

void AppendCodePoint(std::string &Out, char32_t CodePoint)
{
    if (CodePoint < 0x80) {
        Out += static_cast<char>(CodePoint);
    } else if (CodePoint < 0x800) {
        Out += static_cast<char>(0xC0 | (CodePoint >> 6));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Out += static_cast<char>(0xE0 | (CodePoint >> 12));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (CodePoint >> 18));
        Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at Index, or 0 when it is ill-formed; then
// Bad receives the length of the maximal ill-formed subpart, which becomes one U+FFFD
// (the replacement practice the Unicode standard recommends).
std::size_t SequenceLength(std::string_view Bytes, std::size_t Index, std::size_t &Bad)
{
    const auto Byte = [&](std::size_t Offset) { return static_cast<unsigned char>(Bytes[Index + Offset]); };
    const unsigned char Lead = Byte(0);
    std::size_t Length = 0;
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
    Bad = Offset;
    return 0;
}

std::string ValidUtf8(std::string_view Bytes)
{
    std::string Out;
    Out.reserve(Bytes.size());
    std::size_t Index = 0;
    while (Index < Bytes.size()) {
        std::size_t Bad = 0;
        const std::size_t Length = SequenceLength(Bytes, Index, Bad);
        if (Length > 0) {
            Out.append(Bytes.substr(Index, Length));
            Index += Length;
        } else {
            Out += ReplacementCharacter;
            Index += Bad;
        }
    }
    return Out;
}

std::string Utf16ToUtf8(std::string_view Bytes, bool BigEndian)
{
    const auto Unit = [&](std::size_t Index) -> char16_t {
        const auto First = static_cast<unsigned char>(Bytes[Index]);
        const auto Second = static_cast<unsigned char>(Bytes[Index + 1]);
        return static_cast<char16_t>(BigEndian ? (First << 8) | Second : (Second << 8) | First);
    };
    std::string Out;
    Out.reserve(Bytes.size());
    const std::size_t Units = Bytes.size() / 2;
    for (std::size_t Index = 0; Index < Units; ++Index) {
        const char16_t Current = Unit(Index * 2);
        if (Current >= 0xD800 && Current <= 0xDBFF && Index + 1 < Units) {
            const char16_t Next = Unit(Index * 2 + 2);
            if (Next >= 0xDC00 && Next <= 0xDFFF) {
                AppendCodePoint(Out,
                                0x10000 + ((char32_t(Current) - 0xD800) << 10) + (char32_t(Next) - 0xDC00));
                ++Index;
                continue;
            }
        }
        if (Current >= 0xD800 && Current <= 0xDFFF) {
            Out += ReplacementCharacter; // a surrogate without its partner
        } else {
            AppendCodePoint(Out, Current);
        }
    }
    if (Bytes.size() % 2 != 0) {
        Out += ReplacementCharacter; // half a code unit at the end
    }
    return Out;
}

std::string DecodeText(std::string_view Bytes)
{
    if (Bytes.starts_with("\xEF\xBB\xBF")) {
        return ValidUtf8(Bytes.substr(3));
    }
    if (Bytes.starts_with("\xFF\xFE")) {
        return Utf16ToUtf8(Bytes.substr(2), false);
    }
    if (Bytes.starts_with("\xFE\xFF")) {
        return Utf16ToUtf8(Bytes.substr(2), true);
    }
    return ValidUtf8(Bytes);
}

QString QtPath(const std::string &Path)
{
    return QString::fromUtf8(Path.data(), static_cast<qsizetype>(Path.size()));
}

} // namespace

namespace TextFile {

std::vector<std::string> DecodeLines(std::string_view Bytes)
{
    const std::string Text = DecodeText(Bytes);
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    for (std::size_t Index = 0; Index < Text.size(); ++Index) {
        if (Text[Index] == '\r' || Text[Index] == '\n') {
            Lines.emplace_back(Text, Start, Index - Start);
            if (Text[Index] == '\r' && Index + 1 < Text.size() && Text[Index + 1] == '\n') {
                ++Index;
            }
            Start = Index + 1;
        }
    }
    if (Start < Text.size()) {
        Lines.emplace_back(Text, Start);
    }
    return Lines;
}

std::string EncodeLines(const std::vector<std::string> &Lines)
{
    std::size_t Size = 0;
    for (const std::string &Line : Lines) {
        Size += Line.size() + 2;
    }
    std::string Bytes;
    Bytes.reserve(Size);
    for (const std::string &Line : Lines) {
        Bytes += Line;
        Bytes += "\r\n";
    }
    return Bytes;
}

std::string ReadFileBytes(const std::string &Path)
{
    QFile File(QtPath(Path));
    if (!File.open(QIODevice::ReadOnly)) {
        throw THueloftError("Cannot open " + Path + ": " + File.errorString().toStdString());
    }
    const QByteArray Bytes = File.readAll();
    if (File.error() != QFileDevice::NoError) {
        throw THueloftError("Cannot read " + Path + ": " + File.errorString().toStdString());
    }
    return Bytes.toStdString();
}

std::vector<std::string> ReadLines(const std::string &Path)
{
    return DecodeLines(ReadFileBytes(Path));
}

} // namespace TextFile
