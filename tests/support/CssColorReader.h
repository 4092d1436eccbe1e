#pragma once

// A small reader of the four CSS Color 4 texts the program writes (oklch(), oklab(),
// lab(), lch()), for tests only: it reads exactly the program's forms and takes each back
// to 8-bit sRGB, so a test can show that the printed digits identify the colour.

#include "color/ColorModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

namespace CssColorReader {

// One number as the program prints it: an optional "-", digits, an optional "." and
// digits. Advances Text past it.
inline std::optional<double> ReadNumber(std::string_view &Text)
{
    std::size_t Cursor = 0;
    const bool Negative = Cursor < Text.size() && Text[Cursor] == '-';
    if (Negative) {
        ++Cursor;
    }
    double Value = 0;
    std::size_t Digits = 0;
    for (; Cursor < Text.size() && Text[Cursor] >= '0' && Text[Cursor] <= '9'; ++Cursor, ++Digits) {
        Value = Value * 10 + (Text[Cursor] - '0');
    }
    if (Digits == 0) {
        return std::nullopt;
    }
    if (Cursor < Text.size() && Text[Cursor] == '.') {
        ++Cursor;
        double Scale = 1;
        std::size_t Decimals = 0;
        for (; Cursor < Text.size() && Text[Cursor] >= '0' && Text[Cursor] <= '9'; ++Cursor, ++Decimals) {
            Value = Value * 10 + (Text[Cursor] - '0');
            Scale *= 10;
        }
        if (Decimals == 0) {
            return std::nullopt;
        }
        Value /= Scale;
    }
    Text.remove_prefix(Cursor);
    return Negative ? -Value : Value;
}

inline bool Skip(std::string_view &Text, std::string_view Expected)
{
    if (!Text.starts_with(Expected)) {
        return false;
    }
    Text.remove_prefix(Expected.size());
    return true;
}

// "NAME(x[%] y z)" with the percent sign after the first number exactly where Percent says.
inline std::optional<std::array<double, 3>> ReadTriple(std::string_view Text, std::string_view Name,
                                                       bool Percent)
{
    std::array<double, 3> Values{};
    if (!Skip(Text, Name) || !Skip(Text, "(")) {
        return std::nullopt;
    }
    for (std::size_t Index = 0; Index < Values.size(); ++Index) {
        const std::optional<double> Value = ReadNumber(Text);
        if (!Value) {
            return std::nullopt;
        }
        Values[Index] = *Value;
        if (Index == 0 && Percent && !Skip(Text, "%")) {
            return std::nullopt;
        }
        if (!Skip(Text, Index + 1 < Values.size() ? " " : ")")) {
            return std::nullopt;
        }
    }
    if (!Text.empty()) {
        return std::nullopt;
    }
    return Values;
}

// The 8-bit value whose sRGB encoding lies nearest to a linear-light channel: the
// transfer function is monotonic, so comparing with the linear values of the half-way
// codes k + 0.5 is the same as encoding and rounding.
inline std::uint8_t EncodeChannel(double Linear)
{
    static const std::array<double, 255> Thresholds = [] {
        std::array<double, 255> Values{};
        for (std::size_t Index = 0; Index < Values.size(); ++Index) {
            const double Encoded = (static_cast<double>(Index) + 0.5) / 255.0;
            Values[Index] = Encoded <= 0.04045 ? Encoded / 12.92 : std::pow((Encoded + 0.055) / 1.055, 2.4);
        }
        return Values;
    }();
    return static_cast<std::uint8_t>(std::upper_bound(Thresholds.begin(), Thresholds.end(), Linear) -
                                     Thresholds.begin());
}

inline TRGB EncodeRGB(double R, double G, double B)
{
    return MakeRGB(EncodeChannel(R), EncodeChannel(G), EncodeChannel(B));
}

// OKLab back to linear sRGB by the inverse matrices Björn Ottosson publishes.
inline TRGB FromOKLab(double L, double A, double B)
{
    const auto Cube = [](double Value) { return Value * Value * Value; };
    const double LCone = Cube(L + 0.3963377774 * A + 0.2158037573 * B);
    const double MCone = Cube(L - 0.1055613458 * A - 0.0638541728 * B);
    const double SCone = Cube(L - 0.0894841775 * A - 1.2914855480 * B);
    return EncodeRGB(4.0767416621 * LCone - 3.3077115913 * MCone + 0.2309699292 * SCone,
                     -1.2684380046 * LCone + 2.6097574011 * MCone - 0.3413193965 * SCone,
                     -0.0041960863 * LCone - 0.7034186147 * MCone + 1.7076147010 * SCone);
}

// CIE Lab (D50) back to XYZ, then to linear sRGB by the inverse of the product of
// CSS Color 4's sRGB-to-XYZ (D65) and Bradford D65-to-D50 matrices.
inline TRGB FromCIELab(double L, double A, double B)
{
    constexpr double Epsilon = 216.0 / 24389.0;
    constexpr double Kappa = 24389.0 / 27.0;
    const auto Expand = [](double F) {
        const double Cube = F * F * F;
        return Cube > Epsilon ? Cube : (116.0 * F - 16.0) / Kappa;
    };
    const double FY = (L + 16.0) / 116.0;
    const double X = Expand(FY + A / 500.0) * (0.3457 / 0.3585);
    const double Y = L > Kappa * Epsilon ? FY * FY * FY : L / Kappa;
    const double Z = Expand(FY - B / 200.0) * ((1.0 - 0.3457 - 0.3585) / 0.3585);
    return EncodeRGB(3.1341358529001178 * X - 1.6173859980180423 * Y - 0.49066221791109754 * Z,
                     -0.9787954765557779 * X + 1.9162543773959886 * Y + 0.033442873390366924 * Z,
                     0.07195539255794738 * X - 0.2289767598151821 * Y + 1.4053860351131182 * Z);
}

inline double DegreesToRadians(double Degrees)
{
    return Degrees * (std::numbers::pi / 180.0);
}

/// The colour of one of the four texts, or nothing when Text is not in the program's form.
inline std::optional<TRGB> ReadCssColor(std::string_view Text)
{
    if (const auto OKLCH = ReadTriple(Text, "oklch", true)) {
        const auto [L, C, H] = *OKLCH;
        return FromOKLab(L / 100, C * std::cos(DegreesToRadians(H)), C * std::sin(DegreesToRadians(H)));
    }
    if (const auto OKLab = ReadTriple(Text, "oklab", true)) {
        const auto [L, A, B] = *OKLab;
        return FromOKLab(L / 100, A, B);
    }
    if (const auto Lab = ReadTriple(Text, "lab", false)) {
        const auto [L, A, B] = *Lab;
        return FromCIELab(L, A, B);
    }
    if (const auto LCH = ReadTriple(Text, "lch", false)) {
        const auto [L, C, H] = *LCH;
        return FromCIELab(L, C * std::cos(DegreesToRadians(H)), C * std::sin(DegreesToRadians(H)));
    }
    return std::nullopt;
}

} // namespace CssColorReader
