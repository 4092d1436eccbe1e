#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Big-endian numbers in the binary palette formats (ACO, ASE, ACT). Nothing in a file is
// trusted beyond its length: a read past the end throws the message the reader was made
// with, which names the format's own reason; a "%u" in it shows Number. The message is a
// literal, formatted only when it is thrown, so a reader per block of a long file is cheap.
class TBigEndianReader
{
public:
    TBigEndianReader(std::string_view Bytes, std::string_view PastEndMessage, unsigned Number = 0)
        : FBytes(Bytes), FPastEndMessage(PastEndMessage), FNumber(Number)
    {}

    bool AtEnd() const { return FPosition >= FBytes.size(); }
    std::size_t Remaining() const { return FBytes.size() - FPosition; }

    /// Throws the reader's message unless Count more bytes are there.
    void Require(std::size_t Count) const
    {
        if (Remaining() < Count) {
            ThrowPastEnd();
        }
    }

    unsigned ReadByte()
    {
        Require(1);
        return static_cast<unsigned char>(FBytes[FPosition++]);
    }

    unsigned ReadWord()
    {
        Require(2);
        const unsigned High = static_cast<unsigned char>(FBytes[FPosition]);
        const unsigned Low = static_cast<unsigned char>(FBytes[FPosition + 1]);
        FPosition += 2;
        return (High << 8) | Low;
    }

    std::uint32_t ReadLong()
    {
        Require(4);
        const std::uint32_t High = ReadWord();
        return (High << 16) | ReadWord();
    }

    /// An IEEE 754 single-precision number.
    float ReadFloat() { return std::bit_cast<float>(ReadLong()); }

    /// The next Count bytes, skipped.
    std::string_view ReadBytes(std::size_t Count)
    {
        Require(Count);
        const std::string_view Piece = FBytes.substr(FPosition, Count);
        FPosition += Count;
        return Piece;
    }

private:
    [[noreturn]] void ThrowPastEnd() const;

    std::string_view FBytes;
    std::string_view FPastEndMessage;
    unsigned FNumber = 0;
    std::size_t FPosition = 0;
};

namespace BigEndian {

inline void AppendWord(std::string &Bytes, unsigned Word)
{
    Bytes.push_back(static_cast<char>((Word >> 8) & 0xFF));
    Bytes.push_back(static_cast<char>(Word & 0xFF));
}

inline void AppendLong(std::string &Bytes, std::uint32_t Long)
{
    AppendWord(Bytes, Long >> 16);
    AppendWord(Bytes, Long & 0xFFFF);
}

/// Name as UTF-16 code units for a 16-bit length field, cut at a character boundary after
/// MaxUnits units (never half of a surrogate pair).
std::u16string UTF16Name(std::string_view Name, std::size_t MaxUnits);

inline void AppendFloat(std::string &Bytes, float Value)
{
    AppendLong(Bytes, std::bit_cast<std::uint32_t>(Value));
}

} // namespace BigEndian
