#pragma once

// Display values to sRGB computed the textbook way, from the published primaries, white
// points and transfer curves of each space: the independent answer that the colour
// management's results are held against. Both spaces here share the D65 white, so no
// chromatic adaptation enters.
#include "color/ColorModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace TestSupport {

using TMatrix3 = std::array<std::array<double, 3>, 3>;
using TVector3 = std::array<double, 3>;

struct TChromaticities
{
    double RX, RY, GX, GY, BX, BY, WX, WY;
};

// Published chromaticities (x, y) with the D65 white 0.3127, 0.3290.
inline constexpr TChromaticities SRGBSpace = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};
inline constexpr TChromaticities AdobeRGBSpace = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290};
inline constexpr TChromaticities DisplayP3Space = {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};

inline TVector3 Multiply(const TMatrix3 &M, const TVector3 &V)
{
    return {M[0][0] * V[0] + M[0][1] * V[1] + M[0][2] * V[2],
            M[1][0] * V[0] + M[1][1] * V[1] + M[1][2] * V[2],
            M[2][0] * V[0] + M[2][1] * V[1] + M[2][2] * V[2]};
}

inline TMatrix3 Inverse(const TMatrix3 &M)
{
    const double A = M[1][1] * M[2][2] - M[1][2] * M[2][1];
    const double B = M[1][2] * M[2][0] - M[1][0] * M[2][2];
    const double C = M[1][0] * M[2][1] - M[1][1] * M[2][0];
    const double Determinant = M[0][0] * A + M[0][1] * B + M[0][2] * C;
    TMatrix3 R;
    R[0] = {A / Determinant, (M[0][2] * M[2][1] - M[0][1] * M[2][2]) / Determinant,
            (M[0][1] * M[1][2] - M[0][2] * M[1][1]) / Determinant};
    R[1] = {B / Determinant, (M[0][0] * M[2][2] - M[0][2] * M[2][0]) / Determinant,
            (M[0][2] * M[1][0] - M[0][0] * M[1][2]) / Determinant};
    R[2] = {C / Determinant, (M[0][1] * M[2][0] - M[0][0] * M[2][1]) / Determinant,
            (M[0][0] * M[1][1] - M[0][1] * M[1][0]) / Determinant};
    return R;
}

// The linear RGB to XYZ matrix of a space: the primaries' XYZ, scaled so that RGB 1, 1, 1
// is the white with Y = 1.
inline TMatrix3 RGBToXYZ(const TChromaticities &Space)
{
    const auto Column = [](double X, double Y) { return TVector3{X / Y, 1.0, (1 - X - Y) / Y}; };
    const TVector3 R = Column(Space.RX, Space.RY);
    const TVector3 G = Column(Space.GX, Space.GY);
    const TVector3 B = Column(Space.BX, Space.BY);
    const TMatrix3 Primaries = {{{R[0], G[0], B[0]}, {R[1], G[1], B[1]}, {R[2], G[2], B[2]}}};
    const TVector3 Scale = Multiply(Inverse(Primaries), Column(Space.WX, Space.WY));
    TMatrix3 M;
    for (int Row = 0; Row < 3; ++Row)
        for (int Col = 0; Col < 3; ++Col)
            M[Row][Col] = Primaries[Row][Col] * Scale[Col];
    return M;
}

// IEC 61966-2-1.
inline double SRGBDecode(double V)
{
    return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
}
inline double SRGBEncode(double V)
{
    return V <= 0.0031308 ? V * 12.92 : 1.055 * std::pow(V, 1 / 2.4) - 0.055;
}
// Adobe RGB (1998): a pure power of 563/256.
inline double AdobeRGBDecode(double V)
{
    return std::pow(V, 563.0 / 256.0);
}

/// The unclipped sRGB channels (0..1 inside sRGB) of display colour Device (red in the low
/// byte) of Space with transfer curve Decode.
inline TVector3 ReferenceSRGB(TColor Device, const TChromaticities &Space, double (*Decode)(double))
{
    const TVector3 Linear = {Decode((Device & 0xFF) / 255.0), Decode(((Device >> 8) & 0xFF) / 255.0),
                             Decode(((Device >> 16) & 0xFF) / 255.0)};
    const TVector3 SRGBLinear = Multiply(Inverse(RGBToXYZ(SRGBSpace)), Multiply(RGBToXYZ(Space), Linear));
    TVector3 Result;
    for (int Index = 0; Index < 3; ++Index)
        Result[Index] =
            SRGBLinear[Index] < 0 ? -SRGBEncode(-SRGBLinear[Index]) : SRGBEncode(SRGBLinear[Index]);
    return Result;
}

/// True when the reference lies outside sRGB by more than half an 8-bit step.
inline bool OutsideSRGB(const TVector3 &Channels)
{
    for (const double Value : Channels)
        if (std::round(Value * 255) < 0 || std::round(Value * 255) > 255)
            return true;
    return false;
}

/// The reference clipped to 8-bit sRGB, red in the low byte.
inline TColor ClippedColor(const TVector3 &Channels)
{
    TColor Color = 0;
    for (int Index = 0; Index < 3; ++Index) {
        const double Value = std::clamp(std::round(Channels[Index] * 255), 0.0, 255.0);
        Color |= static_cast<TColor>(Value) << (8 * Index);
    }
    return Color;
}

/// The largest difference of one channel between two colours.
inline int ChannelDistance(TColor A, TColor B)
{
    int Largest = 0;
    for (int Shift = 0; Shift < 24; Shift += 8)
        Largest = std::max(Largest, std::abs(int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF)));
    return Largest;
}

} // namespace TestSupport
