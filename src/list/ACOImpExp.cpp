/*
 * Converts between the bytes of an ACO swatch file and a list of named colours. Reading walks the
 * sections with one TBigEndianReader, turns the four component words of each record into a colour
 * through RecordColor, and starts the list afresh at each section, so the last one decides the
 * result. Writing converts the names first, then appends the same colours twice, as a version 1
 * and a version 2 section. The order of reads and appends is the file layout itself, so moving one
 * shifts everything after it.
 */
#include "list/ACOImpExp.h"

#include "base/Error.h"
#include "base/Format.h"
#include "base/Unicode.h"
#include "list/BigEndian.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

enum TColorSpace : unsigned
{
    csRGB = 0,
    csHSB = 1,
    csCMYK = 2,
    csGrayscale = 8
};

std::uint8_t ClampedChannel(double Value)
{
    const double Rounded = RoundHalfEven(Value);
    // The clamp must come before the cast, because a double such as 256.0 has no defined
    // conversion to a uint8_t; here it becomes 255.
    return static_cast<std::uint8_t>(std::clamp(Rounded, 0.0, 255.0));
}

// The component scales are those of the ACO format: hue in 1/182.04 degree, saturation
// and brightness in 1/655.35 percent, CMYK as 65535 minus the ink, grey 0 (white) to
// 10000 (black).
TColor RecordColor(unsigned Space, unsigned W, unsigned X, unsigned Y, unsigned Z)
{
    switch (Space) {
    case csRGB:
        return JoinColor(MakeRGB(static_cast<std::uint8_t>(W >> 8), static_cast<std::uint8_t>(X >> 8),
                                 static_cast<std::uint8_t>(Y >> 8)));
    case csHSB:
        return JoinColor(HSVToRGB(THSV{W / 182.04, X / 655.35, Y / 655.35}));
    case csCMYK: {
        // Z is the black component and scales all three channels: W = 65535 with Z = 32768 gives
        // 255 * 0.50001 = 127.502, so 128.
        const double Black = Z / 65535.0;
        return JoinColor(MakeRGB(ClampedChannel((W / 65535.0 * 255) * Black),
                                 ClampedChannel((X / 65535.0 * 255) * Black),
                                 ClampedChannel((Y / 65535.0 * 255) * Black)));
    }
    // Only grayscale gets here, since ReadColors rejects other spaces first. W = 5000 gives 128
    // and so grey 127; W = 10000 gives 256, clamped to 255, and so black.
    default: {
        const std::uint8_t Grey = static_cast<std::uint8_t>(255 - ClampedChannel(W / 39.0625));
        return JoinColor(MakeRGB(Grey, Grey, Grey));
    }
    }
}

} // namespace

TNamedColorList TACOReadWrite::ReadColors(std::string_view Bytes)
{
    // Not even the version word: an empty list from it would replace the user's list with
    // nothing, without a word, while every swatch program writes at least one section.
    if (Bytes.empty()) {
        throw THueloftError("The file is empty");
    }
    // Nothing in the file is trusted beyond its length.
    TBigEndianReader Reader(Bytes, "Stream read error");
    TNamedColorList List;
    // Where each colour first stands in List, so that a long section stays linear.
    std::unordered_map<TColor, std::size_t> FirstPair;
    std::u16string Units;
    while (!Reader.AtEnd()) {
        // FirstPair holds indexes into List, so the two must be cleared together.
        List.clear();
        FirstPair.clear();
        const unsigned Version = Reader.ReadWord();
        if (Version != 1 && Version != 2) {
            throw THueloftError(Format::Format("Unsupported version: %u", {Version}));
        }
        const unsigned Count = Reader.ReadWord();
        for (unsigned Record = 0; Record < Count; ++Record) {
            const unsigned Space = Reader.ReadWord();
            if (Space != csRGB && Space != csHSB && Space != csCMYK && Space != csGrayscale) {
                throw THueloftError(Format::Format("Unsupported color space: %u", {Space}));
            }
            const unsigned W = Reader.ReadWord();
            const unsigned X = Reader.ReadWord();
            const unsigned Y = Reader.ReadWord();
            const unsigned Z = Reader.ReadWord();
            std::string Name;
            if (Version == 2) {
                Reader.ReadWord(); // reserved: the high word of a 32-bit length
                // A length word of 0 asks for 65535 units, as the 16-bit subtraction gives.
                const unsigned UnitCount = (Reader.ReadWord() - 1) & 0xFFFF;
                // Checked before the resize, so that a length the bytes cannot back throws without
                // filling a buffer: 65535 units need 131070 bytes.
                Reader.Require(std::size_t{UnitCount} * 2);
                Units.resize(UnitCount);
                for (unsigned K = 0; K < UnitCount; ++K) {
                    Units[K] = static_cast<char16_t>(Reader.ReadWord());
                }
                Reader.ReadWord(); // terminator
                Name = Unicode::UTF16ToUTF8(Units);
            }
            const TColor Color = RecordColor(Space, W, X, Y, Z);
            // Red without a name and then red named "Brand" become one pair; red "A" and then red
            // "B" stay two. FirstPair keeps the first index, which stays valid because List only
            // grows within a section.
            const auto Found = FirstPair.find(Color);
            if (Found == FirstPair.end()) {
                FirstPair.emplace(Color, List.size());
            } else if (List[Found->second].Name.empty() && !Name.empty()) {
                List[Found->second].Name = std::move(Name);
                continue;
            }
            List.push_back({std::move(Name), Color});
        }
    }
    return List;
}

std::string TACOReadWrite::WriteColors(const TNamedColorList &List)
{
    if (List.size() > MaxColors) {
        throw THueloftError(Format::Format("An ACO file holds at most %u colours; this list has %u.",
                                           {static_cast<unsigned>(MaxColors), List.size()}));
    }
    std::vector<std::u16string> Names;
    Names.reserve(List.size());
    std::size_t NameUnits = 0;
    for (const TNamedColor &Pair : List) {
        std::u16string Units = BigEndian::UTF16Name(Pair.Name, MaxNameUnits);
        NameUnits += Units.size();
        Names.push_back(std::move(Units));
    }

    std::string Bytes;
    // Two section heads take 8 bytes; a colour takes 10 in version 1 and 16 plus its name in
    // version 2, so 28 each covers both.
    Bytes.reserve(8 + List.size() * 28 + NameUnits * 2);
    for (const unsigned Version : {1u, 2u}) {
        BigEndian::AppendWord(Bytes, Version);
        BigEndian::AppendWord(Bytes, static_cast<unsigned>(List.size()));
        for (std::size_t I = 0; I < List.size(); ++I) {
            const TRGB RGB = SplitColor(List[I].Color);
            BigEndian::AppendWord(Bytes, csRGB);
            // 255 is written as 0xFF00, and the shift by 8 in RecordColor gives 255 back.
            BigEndian::AppendWord(Bytes, unsigned{RGB.R} << 8);
            BigEndian::AppendWord(Bytes, unsigned{RGB.G} << 8);
            BigEndian::AppendWord(Bytes, unsigned{RGB.B} << 8);
            BigEndian::AppendWord(Bytes, 0);
            if (Version == 2) {
                BigEndian::AppendWord(Bytes, 0);
                // The terminator counts, so "Red" is written as 4; with MaxNameUnits the sum is
                // 65535, the most a word holds.
                BigEndian::AppendWord(Bytes, static_cast<unsigned>(Names[I].size() + 1));
                for (const char16_t Unit : Names[I]) {
                    BigEndian::AppendWord(Bytes, Unit);
                }
                BigEndian::AppendWord(Bytes, 0);
            }
        }
    }
    return Bytes;
}
