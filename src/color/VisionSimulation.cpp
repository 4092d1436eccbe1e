#include "color/VisionSimulation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using TMatrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for Simulation of
// Color Vision Deficiency", the matrices for severity 1.0; they act on linear sRGB.
constexpr TMatrix ProtanopiaMatrix = {{
    {0.152286, 1.052583, -0.204868},
    {0.114503, 0.786281, 0.099216},
    {-0.003882, -0.048116, 1.051998},
}};
constexpr TMatrix DeuteranopiaMatrix = {{
    {0.367322, 0.860646, -0.227968},
    {0.280085, 0.672501, 0.047413},
    {-0.011820, 0.042940, 0.968881},
}};
constexpr TMatrix TritanopiaMatrix = {{
    {1.255528, -0.076749, -0.178779},
    {-0.078411, 0.930809, 0.147602},
    {0.004733, 0.691367, 0.303900},
}};
// A reader without colour sees the relative luminance (ITU-R BT.709 weights) as grey.
constexpr TMatrix AchromatopsiaMatrix = {{
    {0.2126, 0.7152, 0.0722},
    {0.2126, 0.7152, 0.0722},
    {0.2126, 0.7152, 0.0722},
}};

const TMatrix &VisionMatrix(TVisionType Vision)
{
    switch (Vision) {
    case TVisionType::Protanopia:
        return ProtanopiaMatrix;
    case TVisionType::Deuteranopia:
        return DeuteranopiaMatrix;
    case TVisionType::Tritanopia:
        return TritanopiaMatrix;
    case TVisionType::Achromatopsia:
    case TVisionType::Normal:
        break;
    }
    return AchromatopsiaMatrix;
}

double Decode(double Encoded)
{
    return Encoded <= 0.04045 ? Encoded / 12.92 : std::pow((Encoded + 0.055) / 1.055, 2.4);
}

// The sRGB transfer function (IEC 61966-2-1) both ways, by tables: the linear value of
// each byte, and the linear value where rounding to the next byte begins. Finding a byte
// among those 255 boundaries gives exactly what rounding the encoded value would, at a
// small part of the cost of a power per channel, which a whole screen area needs.
struct TTransferTables
{
    static constexpr std::size_t GuessSteps = 4096;
    std::array<double, 256> Linear{};
    std::array<double, 255> RoundingBounds{};
    // The byte at the start of each of GuessSteps equal steps of linear light: the answer
    // lies at most a few bytes above it.
    std::array<std::uint8_t, GuessSteps + 1> Guess{};
};

const TTransferTables &TransferTables()
{
    static const TTransferTables Tables = [] {
        TTransferTables Result;
        for (std::size_t Index = 0; Index < Result.Linear.size(); ++Index) {
            Result.Linear[Index] = Decode(static_cast<double>(Index) / 255.0);
        }
        for (std::size_t Index = 0; Index < Result.RoundingBounds.size(); ++Index) {
            Result.RoundingBounds[Index] = Decode((static_cast<double>(Index) + 0.5) / 255.0);
        }
        for (std::size_t Step = 0; Step < Result.Guess.size(); ++Step) {
            const double Start = static_cast<double>(Step) / TTransferTables::GuessSteps;
            const auto Bound =
                std::upper_bound(Result.RoundingBounds.begin(), Result.RoundingBounds.end(), Start);
            Result.Guess[Step] = static_cast<std::uint8_t>(Bound - Result.RoundingBounds.begin());
        }
        return Result;
    }();
    return Tables;
}

std::uint8_t EncodeToByte(const TTransferTables &Tables, double Linear)
{
    if (!(Linear > 0)) {
        return 0;
    }
    if (Linear >= 1) {
        return 255;
    }
    std::size_t Byte = Tables.Guess[static_cast<std::size_t>(Linear * TTransferTables::GuessSteps)];
    while (Byte < Tables.RoundingBounds.size() && Linear >= Tables.RoundingBounds[Byte]) {
        ++Byte;
    }
    return static_cast<std::uint8_t>(Byte);
}

TRGB Simulate(const TTransferTables &Tables, const TMatrix &Matrix, TRGB RGB)
{
    const double R = Tables.Linear[RGB.R];
    const double G = Tables.Linear[RGB.G];
    const double B = Tables.Linear[RGB.B];
    std::uint8_t Out[3];
    for (std::size_t Row = 0; Row < 3; ++Row) {
        Out[Row] = EncodeToByte(Tables, Matrix[Row][0] * R + Matrix[Row][1] * G + Matrix[Row][2] * B);
    }
    return MakeRGB(Out[0], Out[1], Out[2]);
}

} // namespace

TColor SimulateVision(TColor Color, TVisionType Vision)
{
    if (Vision == TVisionType::Normal) {
        return Color & 0xFFFFFF;
    }
    return JoinColor(Simulate(TransferTables(), VisionMatrix(Vision), SplitColor(Color)));
}

void SimulateVisionPixels(std::uint32_t *Pixels, std::size_t Count, TVisionType Vision)
{
    if (Vision == TVisionType::Normal) {
        return;
    }
    const TTransferTables &Tables = TransferTables();
    const TMatrix &Matrix = VisionMatrix(Vision);
    // Screen areas are mostly runs of one colour: repeat the last answer for them.
    std::uint32_t LastIn = 0;
    std::uint32_t LastOut = 0;
    bool HaveLast = false;
    for (std::size_t Index = 0; Index < Count; ++Index) {
        const std::uint32_t Pixel = Pixels[Index];
        const std::uint32_t Colour = Pixel & 0xFFFFFF;
        if (!HaveLast || Colour != LastIn) {
            const TRGB Seen =
                Simulate(Tables, Matrix,
                         MakeRGB(static_cast<std::uint8_t>(Colour >> 16),
                                 static_cast<std::uint8_t>(Colour >> 8), static_cast<std::uint8_t>(Colour)));
            LastIn = Colour;
            LastOut = (static_cast<std::uint32_t>(Seen.R) << 16) | (static_cast<std::uint32_t>(Seen.G) << 8) |
                      Seen.B;
            HaveLast = true;
        }
        Pixels[Index] = (Pixel & 0xFF000000U) | LastOut;
    }
}

std::optional<TVisionType> VisionTypeFromName(std::string_view Name)
{
    struct TName
    {
        std::string_view Name;
        TVisionType Vision;
    };
    constexpr TName Names[] = {
        {"normal", TVisionType::Normal},         {"protan", TVisionType::Protanopia},
        {"deutan", TVisionType::Deuteranopia},   {"tritan", TVisionType::Tritanopia},
        {"achroma", TVisionType::Achromatopsia},
    };
    for (const TName &Entry : Names) {
        if (Entry.Name == Name) {
            return Entry.Vision;
        }
    }
    return std::nullopt;
}

const char *VisionTypeCaption(TVisionType Vision)
{
    switch (Vision) {
    case TVisionType::Protanopia:
        return "Protanopia";
    case TVisionType::Deuteranopia:
        return "Deuteranopia";
    case TVisionType::Tritanopia:
        return "Tritanopia";
    case TVisionType::Achromatopsia:
        return "Achromatopsia";
    case TVisionType::Normal:
        break;
    }
    return "Normal vision";
}
