#include "color/PerceptualModels.h"

#include "color/ColorRounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

namespace {

// The sRGB transfer function (IEC 61966-2-1) of every 8-bit channel value, computed once:
// a table look-up is what keeps a notation far below a microsecond.
const std::array<double, 256> &LinearChannels()
{
    static const std::array<double, 256> Table = [] {
        std::array<double, 256> Values{};
        for (std::size_t Index = 0; Index < Values.size(); ++Index) {
            const double Encoded = static_cast<double>(Index) / 255.0;
            Values[Index] = Encoded <= 0.04045 ? Encoded / 12.92 : std::pow((Encoded + 0.055) / 1.055, 2.4);
        }
        return Values;
    }();
    return Table;
}

// The sRGB transfer curve from a linear value back to its encoded value; the sign is kept
// so that rounding noise just below zero stays a tiny number, never NaN.
double EncodeChannel(double Linear)
{
    const double Magnitude = std::abs(Linear);
    const double Encoded =
        Magnitude <= 0.0031308 ? Magnitude * 12.92 : 1.055 * std::pow(Magnitude, 1.0 / 2.4) - 0.055;
    return Linear < 0 ? -Encoded : Encoded;
}

// CIE 1976 lightness function, with the exact constants epsilon = 216/24389 and
// kappa = 24389/27 that CSS Color 4 uses.
double LabCompand(double Value)
{
    constexpr double Epsilon = 216.0 / 24389.0;
    constexpr double Kappa = 24389.0 / 27.0;
    return Value > Epsilon ? std::cbrt(Value) : (Kappa * Value + 16.0) / 116.0;
}

// The texts are CSS: a full stop as the decimal mark whatever the user's locale, and
// fixed decimals. Each number is rounded half to even to a whole count of its last decimal
// and printed from that integer, which gives exact digits, never "-0" (a sign that nothing
// in the colour has) and a fraction of the cost of a general formatter: the value box
// formats a colour at every pick tick.
class TCssText
{
public:
    explicit TCssText(std::string_view Name) { Append(Name); }

    void Append(std::string_view Piece)
    {
        for (const char Character : Piece) {
            FBuffer[FLength++] = Character;
        }
    }

    // Scaled / 10^Decimals with exactly Decimals digits after the full stop.
    void AppendFixed(long long Scaled, int Decimals)
    {
        if (Scaled < 0) {
            FBuffer[FLength++] = '-';
        }
        const unsigned long long Magnitude = Scaled < 0 ? 0ULL - static_cast<unsigned long long>(Scaled)
                                                        : static_cast<unsigned long long>(Scaled);
        unsigned long long Unit = 1;
        for (int Index = 0; Index < Decimals; ++Index) {
            Unit *= 10;
        }
        const auto [End, Error] = std::to_chars(FBuffer + FLength, FBuffer + Capacity, Magnitude / Unit);
        FLength = static_cast<std::size_t>(End - FBuffer);
        FBuffer[FLength++] = '.';
        unsigned long long Fraction = Magnitude % Unit;
        for (int Index = Decimals - 1; Index >= 0; --Index) {
            FBuffer[FLength + static_cast<std::size_t>(Index)] = static_cast<char>('0' + Fraction % 10);
            Fraction /= 10;
        }
        FLength += static_cast<std::size_t>(Decimals);
    }

    std::string Text() const { return std::string(FBuffer, FLength); }

private:
    // Far more than the longest text: three numbers whose integer parts never exceed a few
    // digits, even for values beyond any colour.
    static constexpr std::size_t Capacity = 128;
    char FBuffer[Capacity];
    std::size_t FLength = 0;
};

long long Scaled(double Value, int Decimals)
{
    double Scale = 1;
    for (int Index = 0; Index < Decimals; ++Index) {
        Scale *= 10;
    }
    return ColorRounding::RoundToInteger(Value * Scale);
}

// The hue in hundredths of a degree within [0, 360); 0 where the chroma prints as zero, so
// that greys never show a hue that is only rounding noise.
long long ScaledHue(const TLCH &LCH, int ChromaDecimals)
{
    if (Scaled(LCH.C, ChromaDecimals) == 0) {
        return 0;
    }
    const long long Hue = Scaled(LCH.H, 2) % 36000;
    return Hue < 0 ? Hue + 36000 : Hue;
}

// OKLab's axes and chroma need five decimals: with four, about one colour in four hundred
// would print the same as a neighbour and could not be told apart.
constexpr int OKDecimals = 5;

} // namespace

TOKLab RGBToOKLab(TRGB RGB)
{
    const std::array<double, 256> &Linear = LinearChannels();
    const double R = Linear[RGB.R];
    const double G = Linear[RGB.G];
    const double B = Linear[RGB.B];
    // Linear sRGB to cone responses, then the cube root and the opponent axes, by the
    // matrices of Björn Ottosson's OKLab.
    const double L = std::cbrt(0.4122214708 * R + 0.5363325363 * G + 0.0514459929 * B);
    const double M = std::cbrt(0.2119034982 * R + 0.6806995451 * G + 0.1073969566 * B);
    const double S = std::cbrt(0.0883024619 * R + 0.2817188376 * G + 0.6299787005 * B);
    TOKLab Lab;
    Lab.L = 0.2104542553 * L + 0.7936177850 * M - 0.0040720468 * S;
    Lab.A = 1.9779984951 * L - 2.4285922050 * M + 0.4505937099 * S;
    Lab.B = 0.0259040371 * L + 0.7827717662 * M - 0.8086757660 * S;
    return Lab;
}

TCIELab RGBToCIELab(TRGB RGB)
{
    const std::array<double, 256> &Linear = LinearChannels();
    const double R = Linear[RGB.R];
    const double G = Linear[RGB.G];
    const double B = Linear[RGB.B];
    // Linear sRGB to XYZ relative to D50: the product of CSS Color 4's sRGB-to-XYZ (D65)
    // matrix and its Bradford adaptation from D65 to D50, both exact from the sRGB
    // primaries and the white points x, y = 0.3127, 0.3290 (D65) and 0.3457, 0.3585 (D50).
    const double X = 0.43606574687426936 * R + 0.3851515095901596 * G + 0.14307841996513868 * B;
    const double Y = 0.22249317711056518 * R + 0.7168870130944824 * G + 0.06061980979495236 * B;
    const double Z = 0.013923921463169396 * R + 0.09708132423141017 * G + 0.7140993568158807 * B;
    constexpr double WhiteX = 0.3457 / 0.3585;
    constexpr double WhiteZ = (1.0 - 0.3457 - 0.3585) / 0.3585;
    const double FX = LabCompand(X / WhiteX);
    const double FY = LabCompand(Y);
    const double FZ = LabCompand(Z / WhiteZ);
    TCIELab Lab;
    Lab.L = 116.0 * FY - 16.0;
    Lab.A = 500.0 * (FX - FY);
    Lab.B = 200.0 * (FY - FZ);
    return Lab;
}

TRGB CIELabToRGB(TCIELab Lab)
{
    constexpr double Epsilon = 216.0 / 24389.0;
    constexpr double Kappa = 24389.0 / 27.0;
    const auto Uncompand = [&](double F) {
        const double Cube = F * F * F;
        return Cube > Epsilon ? Cube : (116.0 * F - 16.0) / Kappa;
    };
    const double FY = (Lab.L + 16.0) / 116.0;
    const double FX = FY + Lab.A / 500.0;
    const double FZ = FY - Lab.B / 200.0;
    constexpr double WhiteX = 0.3457 / 0.3585;
    constexpr double WhiteZ = (1.0 - 0.3457 - 0.3585) / 0.3585;
    const double X = Uncompand(FX) * WhiteX;
    const double Y = Lab.L > Kappa * Epsilon ? FY * FY * FY : Lab.L / Kappa;
    const double Z = Uncompand(FZ) * WhiteZ;
    // The inverse of RGBToCIELab's matrix, to double precision.
    const double Linear[3] = {
        3.1341358529001178 * X - 1.617385998018042 * Y - 0.4906622179110976 * Z,
        -0.9787954765557778 * X + 1.9162543773959886 * Y + 0.03344287339036693 * Z,
        0.07195539255794738 * X - 0.22897675981518206 * Y + 1.4053860351131182 * Z,
    };
    std::uint8_t Channels[3];
    for (int Index = 0; Index < 3; ++Index) {
        double Value = Linear[Index];
        if (!(Value > 0)) {
            Value = 0; // NaN as well
        }
        // The inverse of the sRGB transfer function (IEC 61966-2-1).
        const double Encoded = Value <= 0.0031308 ? 12.92 * Value : 1.055 * std::pow(Value, 1 / 2.4) - 0.055;
        Channels[Index] = ColorRounding::RoundToByte(std::min(Encoded, 1.0) * 255.0);
    }
    return MakeRGB(Channels[0], Channels[1], Channels[2]);
}

TDisplayP3 RGBToDisplayP3(TRGB RGB)
{
    const std::array<double, 256> &Linear = LinearChannels();
    const double R = Linear[RGB.R];
    const double G = Linear[RGB.G];
    const double B = Linear[RGB.B];
    // Linear sRGB to linear Display P3: the product of CSS Color 4's sRGB-to-XYZ and
    // XYZ-to-P3 matrices (both D65, so no adaptation). Each row sums to 1, so greys stay grey.
    TDisplayP3 P3;
    P3.R = EncodeChannel(0.8224619687143621 * R + 0.1775380312856376 * G);
    P3.G = EncodeChannel(0.033194198850961636 * R + 0.9668058011490382 * G);
    P3.B = EncodeChannel(0.017082630721120033 * R + 0.07239744066396339 * G + 0.9105199286149166 * B);
    return P3;
}

TLCH LabToLCH(double L, double A, double B)
{
    TLCH LCH;
    LCH.L = L;
    LCH.C = std::hypot(A, B);
    if (LCH.C > 0) {
        LCH.H = std::atan2(B, A) * (180.0 / std::numbers::pi);
        if (LCH.H < 0) {
            LCH.H += 360.0;
        }
    }
    return LCH;
}

std::string OKLCHToText(TLCH LCH)
{
    TCssText Text("oklch(");
    Text.AppendFixed(Scaled(LCH.L * 100, 2), 2);
    Text.Append("% ");
    Text.AppendFixed(Scaled(LCH.C, OKDecimals), OKDecimals);
    Text.Append(" ");
    Text.AppendFixed(ScaledHue(LCH, OKDecimals), 2);
    Text.Append(")");
    return Text.Text();
}

std::string OKLabToText(TOKLab Lab)
{
    TCssText Text("oklab(");
    Text.AppendFixed(Scaled(Lab.L * 100, 2), 2);
    Text.Append("% ");
    Text.AppendFixed(Scaled(Lab.A, OKDecimals), OKDecimals);
    Text.Append(" ");
    Text.AppendFixed(Scaled(Lab.B, OKDecimals), OKDecimals);
    Text.Append(")");
    return Text.Text();
}

std::string CIELabToText(TCIELab Lab)
{
    TCssText Text("lab(");
    Text.AppendFixed(Scaled(Lab.L, 2), 2);
    Text.Append(" ");
    Text.AppendFixed(Scaled(Lab.A, 2), 2);
    Text.Append(" ");
    Text.AppendFixed(Scaled(Lab.B, 2), 2);
    Text.Append(")");
    return Text.Text();
}

std::string CIELCHToText(TLCH LCH)
{
    TCssText Text("lch(");
    Text.AppendFixed(Scaled(LCH.L, 2), 2);
    Text.Append(" ");
    Text.AppendFixed(Scaled(LCH.C, 2), 2);
    Text.Append(" ");
    Text.AppendFixed(ScaledHue(LCH, 2), 2);
    Text.Append(")");
    return Text.Text();
}

std::string DisplayP3ToText(TDisplayP3 P3)
{
    TCssText Text("color(display-p3 ");
    Text.AppendFixed(Scaled(P3.R, 4), 4);
    Text.Append(" ");
    Text.AppendFixed(Scaled(P3.G, 4), 4);
    Text.Append(" ");
    Text.AppendFixed(Scaled(P3.B, 4), 4);
    Text.Append(")");
    return Text.Text();
}
