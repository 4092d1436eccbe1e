/*
 * Reads and writes colour tables of fixed size, where a colour's position is its index and names
 * are lost. The reader settles the count from the file size or from the tail before it touches a
 * triple; the writer fills a full table and then appends the tail.
 */
#include "list/ACTImpExp.h"

#include "base/Error.h"
#include "base/Format.h"
#include "list/BigEndian.h"

namespace {

constexpr std::size_t TableBytes = 768;
constexpr std::size_t TableWithCountBytes = 772;
constexpr unsigned NoTransparentColor = 0xFFFF;

} // namespace

TNamedColorList TACTReadWrite::ReadColors(std::string_view Bytes)
{
    if (Bytes.size() != TableBytes && Bytes.size() != TableWithCountBytes) {
        throw THueloftError(
            Format::Format("An Adobe Color Table has 768 or 772 bytes, not %u", {Bytes.size()}));
    }
    TBigEndianReader Reader(Bytes, "Stream read error");
    std::size_t Count = MaxColors;
    if (Bytes.size() == TableWithCountBytes) {
        // A second reader takes the count from the tail, so that Reader still stands at the first
        // triple.
        TBigEndianReader Tail(Bytes.substr(TableBytes), "Stream read error");
        Count = Tail.ReadWord();
        if (Count > MaxColors) {
            throw THueloftError(Format::Format("The colour count %u is more than 256", {Count}));
        }
    }
    TNamedColorList List;
    List.reserve(Count);
    // Count is at most 256, so the loop reads at most 768 bytes and never reaches the tail; a
    // count of 0 gives an empty list.
    for (std::size_t Index = 0; Index < Count; ++Index) {
        const auto R = static_cast<std::uint8_t>(Reader.ReadByte());
        const auto G = static_cast<std::uint8_t>(Reader.ReadByte());
        const auto B = static_cast<std::uint8_t>(Reader.ReadByte());
        List.push_back({"", JoinColor(MakeRGB(R, G, B))});
    }
    return List;
}

std::string TACTReadWrite::WriteColors(const TNamedColorList &List)
{
    if (List.size() > MaxColors) {
        throw THueloftError(Format::Format("An ACT file holds at most %u colours; this list has %u.",
                                           {static_cast<unsigned>(MaxColors), List.size()}));
    }
    std::string Bytes(TableBytes, '\0');
    for (std::size_t Index = 0; Index < List.size(); ++Index) {
        const TRGB RGB = SplitColor(List[Index].Color);
        // Index 255 fills bytes 765 to 767, the last of the table; the size check above keeps the
        // writes inside it.
        Bytes[Index * 3] = static_cast<char>(RGB.R);
        Bytes[Index * 3 + 1] = static_cast<char>(RGB.G);
        Bytes[Index * 3 + 2] = static_cast<char>(RGB.B);
    }
    BigEndian::AppendWord(Bytes, static_cast<unsigned>(List.size()));
    BigEndian::AppendWord(Bytes, NoTransparentColor);
    return Bytes;
}
