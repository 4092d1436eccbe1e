#include "list/ASEImpExp.h"

#include "base/Error.h"
#include "base/Format.h"
#include "base/Unicode.h"
#include "color/ColorRounding.h"
#include "color/PerceptualModels.h"
#include "list/BigEndian.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

enum TBlockType : unsigned
{
    btColor = 0x0001,
    btGroupStart = 0xC001,
    btGroupEnd = 0xC002
};

enum TSwatchType : unsigned
{
    stGlobal = 0,
    stSpot = 1,
    stNormal = 2
};

constexpr const char *PastEndMessage = "Block %u runs past the end of the file";

// Signature, version (two words) and block count.
constexpr std::size_t HeaderBytes = 12;
// The smallest block: its type and its length.
constexpr std::size_t BlockHeadBytes = 6;

// A component 0..1 as a channel: clipped, NaN as 0, rounded half to even.
std::uint8_t Channel(float Fraction)
{
    const double Value = Fraction > 0 ? std::min(static_cast<double>(Fraction), 1.0) : 0.0;
    return ColorRounding::RoundToByte(Value * 255.0);
}

// A model name as it can be shown: printable ASCII kept, any other byte as \xHH.
std::string ShownModel(std::string_view Model)
{
    std::string Shown;
    for (const char Byte : Model) {
        const auto Code = static_cast<unsigned char>(Byte);
        if (Code >= 0x20 && Code < 0x7F) {
            Shown.push_back(Byte);
        } else {
            Shown += Format::Format("\\x%.2x", {unsigned{Code}});
        }
    }
    return Shown;
}

TColor ReadModel(TBigEndianReader &Entry, std::string_view Model)
{
    if (Model == "RGB ") {
        const std::uint8_t R = Channel(Entry.ReadFloat());
        const std::uint8_t G = Channel(Entry.ReadFloat());
        return JoinColor(MakeRGB(R, G, Channel(Entry.ReadFloat())));
    }
    if (Model == "Gray") {
        const std::uint8_t Grey = Channel(Entry.ReadFloat());
        return JoinColor(MakeRGB(Grey, Grey, Grey));
    }
    if (Model == "CMYK") {
        // The CMYK notation's conversion run backwards: channel = (1 - ink) (1 - black).
        const float C = Entry.ReadFloat();
        const float M = Entry.ReadFloat();
        const float Y = Entry.ReadFloat();
        const float K = Entry.ReadFloat();
        const auto Ink = [K](float Amount) {
            const double Paper = 1.0 - std::clamp(static_cast<double>(Amount), 0.0, 1.0);
            const double Light = 1.0 - std::clamp(static_cast<double>(K), 0.0, 1.0);
            return Channel(static_cast<float>(Paper * Light));
        };
        return JoinColor(MakeRGB(Ink(C), Ink(M), Ink(Y)));
    }
    if (Model == "LAB ") {
        const float L = Entry.ReadFloat();
        const float A = Entry.ReadFloat();
        const float B = Entry.ReadFloat();
        return JoinColor(CIELabToRGB(TCIELab{L * 100.0, A, B}));
    }
    throw THueloftError("Unknown colour model \"" + ShownModel(Model) + "\"");
}

// The name that opens a colour or group block: a length in UTF-16 units with the
// terminator, then the units; the terminator is dropped.
std::string ReadName(TBigEndianReader &Block, unsigned BlockNumber)
{
    const unsigned Length = Block.ReadWord();
    if (Block.Remaining() < std::size_t{Length} * 2) {
        throw THueloftError(Format::Format("The name of block %u runs past the block", {BlockNumber}));
    }
    std::string_view Units = Block.ReadBytes(std::size_t{Length} * 2);
    if (Units.size() >= 2 && Units[Units.size() - 1] == 0 && Units[Units.size() - 2] == 0) {
        Units.remove_suffix(2);
    }
    return Unicode::UTF16BytesToUTF8(Units, true);
}

} // namespace

TNamedColorList TASEReadWrite::ReadColors(std::string_view Bytes)
{
    TBigEndianReader Reader(Bytes, "The file ends inside its header");
    if (Bytes.size() < 4 || Bytes.substr(0, 4) != "ASEF") {
        throw THueloftError("Bad signature: not an Adobe Swatch Exchange file");
    }
    Reader.ReadBytes(4);
    const unsigned Major = Reader.ReadWord();
    const unsigned Minor = Reader.ReadWord();
    if (Major != 1 || Minor != 0) {
        throw THueloftError(Format::Format("Unsupported version: %u.%u", {Major, Minor}));
    }
    const std::uint32_t Count = Reader.ReadLong();
    // Every block takes at least its type and length, so a count beyond that is a lie and
    // must not size anything.
    if (Count > (Bytes.size() - HeaderBytes) / BlockHeadBytes) {
        throw THueloftError(
            Format::Format("The block count %u is more than the file can hold", {unsigned{Count}}));
    }

    TNamedColorList List;
    std::vector<std::string> Groups;
    TNameBudget Budget(Bytes.size());
    for (std::uint32_t Number = 1; Number <= Count; ++Number) {
        if (Reader.Remaining() < BlockHeadBytes) {
            throw THueloftError(Format::Format(PastEndMessage, {unsigned{Number}}));
        }
        const unsigned Type = Reader.ReadWord();
        const std::uint32_t Length = Reader.ReadLong();
        if (Reader.Remaining() < Length) {
            throw THueloftError(Format::Format(PastEndMessage, {unsigned{Number}}));
        }
        TBigEndianReader Block(Reader.ReadBytes(Length), "Block %u is too short for its content", Number);
        switch (Type) {
        case btGroupStart:
            Groups.push_back(ReadName(Block, Number));
            break;
        case btGroupEnd:
            if (!Groups.empty()) {
                Groups.pop_back();
            }
            break;
        case btColor: {
            std::string Name = ReadName(Block, Number);
            const std::string_view Model = Block.ReadBytes(4);
            const TColor Color = ReadModel(Block, Model);
            // The swatch type (global, spot or normal) does not change the colour.
            if (!Groups.empty()) {
                Budget.Spend(Groups.back().size() + 2);
                Name = Name.empty() ? Groups.back() : Groups.back() + ": " + Name;
            }
            CheckRoomForEntry(List.size());
            List.push_back({std::move(Name), Color});
            break;
        }
        default:
            break; // a block of a later kind, skipped by its length
        }
    }
    // Bytes beyond the counted blocks mean the count is wrong, and which of the two to trust
    // cannot be told: listing fewer colours than the file holds would lose them silently.
    if (Reader.Remaining() > 0) {
        throw THueloftError(
            Format::Format("The file holds more than its block count of %u", {unsigned{Count}}));
    }
    return List;
}

std::string TASEReadWrite::WriteColors(const TNamedColorList &List)
{
    std::string Bytes = "ASEF";
    BigEndian::AppendWord(Bytes, 1);
    BigEndian::AppendWord(Bytes, 0);
    BigEndian::AppendLong(Bytes, static_cast<std::uint32_t>(List.size()));
    for (const TNamedColor &Pair : List) {
        const std::u16string Units = BigEndian::UTF16Name(Pair.Name, MaxNameUnits);
        const TRGB RGB = SplitColor(Pair.Color);
        BigEndian::AppendWord(Bytes, btColor);
        // Name length, the units and their terminator, the model, three floats, the type.
        BigEndian::AppendLong(Bytes, static_cast<std::uint32_t>(2 + (Units.size() + 1) * 2 + 4 + 12 + 2));
        BigEndian::AppendWord(Bytes, static_cast<unsigned>(Units.size() + 1));
        for (const char16_t Unit : Units) {
            BigEndian::AppendWord(Bytes, Unit);
        }
        BigEndian::AppendWord(Bytes, 0);
        Bytes += "RGB ";
        BigEndian::AppendFloat(Bytes, static_cast<float>(RGB.R / 255.0));
        BigEndian::AppendFloat(Bytes, static_cast<float>(RGB.G / 255.0));
        BigEndian::AppendFloat(Bytes, static_cast<float>(RGB.B / 255.0));
        BigEndian::AppendWord(Bytes, stNormal);
    }
    return Bytes;
}
