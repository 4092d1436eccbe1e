#include "color/ColorModels.h"

#include "color/ColorRounding.h"

#include <algorithm>
#include <cmath>

// The conversions compute in plain double, in the order the formulas are written, so that
// every rounding tie lands exactly where the stored texts and palettes expect it.

double RoundHalfEven(double Value)
{
    if (!std::isfinite(Value)) {
        return Value;
    }
    // For |Value| >= 2^52 the double is already whole; below that, Value - Floor is exact.
    const double Lower = std::floor(Value);
    const double Fraction = Value - Lower;
    if (Fraction > 0.5) {
        return Lower + 1;
    }
    if (Fraction < 0.5) {
        return Lower;
    }
    return std::fmod(Lower, 2.0) == 0 ? Lower : Lower + 1;
}

namespace ColorRounding {

std::uint8_t RoundToByte(double Value)
{
    const double Rounded = RoundHalfEven(Value);
    if (!std::isfinite(Rounded)) {
        return 0;
    }
    // fmod is exact, so this is the low byte of the rounded integer for every finite value,
    // without converting an out-of-range double to an integer type.
    double LowBits = std::fmod(Rounded, 256.0);
    if (LowBits < 0) {
        LowBits += 256.0;
    }
    return static_cast<std::uint8_t>(LowBits);
}

long long RoundToInteger(double Value)
{
    const double Rounded = RoundHalfEven(Value);
    // 2^63 is exactly representable; anything at or beyond it (or NaN) has no integer.
    constexpr double Limit = 9223372036854775808.0;
    if (!(Rounded > -Limit && Rounded < Limit)) {
        return 0;
    }
    return static_cast<long long>(Rounded);
}

} // namespace ColorRounding

TRGB SplitColor(TColor Color)
{
    TRGB RGB;
    RGB.R = static_cast<std::uint8_t>(Color & 0xFF);
    RGB.G = static_cast<std::uint8_t>((Color >> 8) & 0xFF);
    RGB.B = static_cast<std::uint8_t>((Color >> 16) & 0xFF);
    return RGB;
}

TColor JoinColor(TRGB RGB)
{
    return TColor{RGB.R} + 256 * TColor{RGB.G} + 65536 * TColor{RGB.B};
}

TRGB MakeRGB(std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    TRGB RGB;
    RGB.R = R;
    RGB.G = G;
    RGB.B = B;
    return RGB;
}

TColor ContrastColor(TRGB RGB)
{
    // Green weighs most in perceived brightness, hence its lower threshold.
    if (RGB.G > 100 || RGB.B > 200 || RGB.R > 200) {
        return 0x000000;
    }
    return 0xFFFFFF;
}

THSV RGBToHSV(TRGB RGB)
{
    THSV HSV;
    const double R = RGB.R;
    const double G = RGB.G;
    const double B = RGB.B;
    const double Max = std::max({R, G, B});
    const double Min = std::min({R, G, B});
    const double Delta = Max - Min;

    double S = 0;
    if (Max != 0) {
        S = Delta / Max * 100;
    }
    double H = 0;
    if (S != 0) {
        // The order of the tests decides ties: a tie between red and green takes red.
        if (Max == R) {
            H = (G - B) * 60 / Delta;
        } else if (Max == G) {
            H = (B - R) * 60 / Delta + 120;
        } else {
            H = (R - G) * 60 / Delta + 240;
        }
    }
    if (H < 0) {
        H += 360;
    }
    if (H > 360) {
        H -= 360;
    }
    HSV.H = RoundHalfEven(H);
    HSV.S = RoundHalfEven(S);
    HSV.V = RoundHalfEven(Max / 255 * 100);
    return HSV;
}

TRGB HSVToRGB(THSV HSV)
{
    const double S = HSV.S / 100;
    const double V = HSV.V / 100;
    double R = V;
    double G = V;
    double B = V;
    if (S != 0) {
        const double H = HSV.H / 60;
        // The sector stays a double: a NaN or huge hue must not be converted to an integer.
        const double Sector = std::floor(H);
        const double F = H - Sector;
        const double P = (1 - S) * V;
        const double Q = (1 - F * S) * V;
        const double T = (1 - (1 - F) * S) * V;
        if (Sector == 1) {
            R = Q, G = V, B = P;
        } else if (Sector == 2) {
            R = P, G = V, B = T;
        } else if (Sector == 3) {
            R = P, G = Q, B = V;
        } else if (Sector == 4) {
            R = T, G = P, B = V;
        } else if (Sector == 5) {
            R = V, G = P, B = Q;
        } else {
            // Sector 0, and every hue outside 0..<360 (360 itself included).
            R = V, G = T, B = P;
        }
    }
    return MakeRGB(ColorRounding::RoundToByte(R * 255), ColorRounding::RoundToByte(G * 255),
                   ColorRounding::RoundToByte(B * 255));
}

THSL RGBToHSL(TRGB RGB)
{
    THSL HSL;
    const double R = RGB.R / 255.0;
    const double G = RGB.G / 255.0;
    const double B = RGB.B / 255.0;
    const double Max = std::max({R, G, B});
    const double Min = std::min({R, G, B});
    const double Delta = Max - Min;
    HSL.L = (Min + Max) * 0.5;
    if (Delta == 0) {
        return HSL;
    }
    if (Max == R) {
        HSL.H = ((G - B) / Delta + (G < B ? 6 : 0)) * 60;
    } else if (Max == G) {
        HSL.H = ((B - R) / Delta + 2) * 60;
    } else {
        HSL.H = ((R - G) / Delta + 4) * 60;
    }
    HSL.S = Delta / (1 - std::fabs(2 * HSL.L - 1));
    return HSL;
}

double HueToRGB(double P, double Q, double T)
{
    if (T < 0) {
        T += 1;
    }
    if (T > 1) {
        T -= 1;
    }
    if (T < 1.0 / 6) {
        return P + (Q - P) * 6 * T;
    }
    if (T < 1.0 / 2) {
        return Q;
    }
    if (T < 2.0 / 3) {
        return P + (Q - P) * (2.0 / 3 - T) * 6;
    }
    return P;
}

TRGB HSLToRGB(double H, double S, double L)
{
    const double Hue = H / 360;
    const double Saturation = S / 100;
    const double Lightness = L / 100;
    double R = Lightness;
    double G = Lightness;
    double B = Lightness;
    // A saturation within rounding noise of zero is grey: all three channels are the lightness.
    const bool Grey = std::fabs(Saturation) <= 1e-12;
    if (!Grey) {
        const double Q =
            Lightness < 0.5 ? Lightness * (1 + Saturation) : Lightness + Saturation - Lightness * Saturation;
        const double P = 2 * Lightness - Q;
        R = HueToRGB(P, Q, Hue + 1.0 / 3);
        G = HueToRGB(P, Q, Hue);
        B = HueToRGB(P, Q, Hue - 1.0 / 3);
    }
    return MakeRGB(ColorRounding::RoundToByte(R * 255), ColorRounding::RoundToByte(G * 255),
                   ColorRounding::RoundToByte(B * 255));
}

namespace {

// Saturation, lightness and hue in sixths shared by the two byte scales. The lightness
// threshold 128 and the divisor 511 (not 510) are what those scales have always used;
// changing them would shift stored values.
struct TBytesHSL
{
    bool Grey = true;
    double HueSixths = 0;
    double S = 0;
    double L = 0;
};

TBytesHSL ByteScaleHSL(TRGB RGB)
{
    TBytesHSL Result;
    const int R = RGB.R;
    const int G = RGB.G;
    const int B = RGB.B;
    const int Max = std::max({R, G, B});
    const int Min = std::min({R, G, B});
    Result.L = (Max + Min) * 0.5;
    if (Max == Min) {
        return Result;
    }
    Result.Grey = false;
    const double Delta = Max - Min;
    if (Result.L < 128) {
        Result.S = Delta * 255 / (Max + Min);
    } else {
        Result.S = Delta * 255 / (511 - Max - Min);
    }
    if (R == Max) {
        Result.HueSixths = (G - B) / Delta;
    } else if (G == Max) {
        Result.HueSixths = (B - R) / Delta + 2;
    } else {
        Result.HueSixths = (R - G) / Delta + 4;
    }
    return Result;
}

} // namespace

THSLBytes RGBToHSL255(TRGB RGB)
{
    const TBytesHSL Source = ByteScaleHSL(RGB);
    double H = 0;
    if (!Source.Grey) {
        H = Source.HueSixths * 42.5;
        if (H < 0) {
            H += 255;
        } else if (H > 255) {
            H -= 255;
        }
    }
    THSLBytes HSL;
    HSL.H = ColorRounding::RoundToByte(H);
    HSL.S = ColorRounding::RoundToByte(Source.S);
    HSL.L = ColorRounding::RoundToByte(Source.L);
    return HSL;
}

THSLBytes RGBToHSL240(TRGB RGB)
{
    const TBytesHSL Source = ByteScaleHSL(RGB);
    double H = 0;
    if (!Source.Grey) {
        H = Source.HueSixths * 40;
        if (H < 0) {
            H += 240;
        } else if (H > 240) {
            H -= 240;
        }
    }
    THSLBytes HSL;
    HSL.H = ColorRounding::RoundToByte(H);
    HSL.S = ColorRounding::RoundToByte(Source.S / 255 * 240);
    HSL.L = ColorRounding::RoundToByte(Source.L / 255 * 240);
    return HSL;
}

THWB RGBToHWB(TRGB RGB)
{
    const THSV HSV = RGBToHSV(RGB);
    THWB HWB;
    HWB.H = HSV.H / 360;
    HWB.W = (1 - HSV.S / 100) * (HSV.V / 100);
    HWB.B = 1 - HSV.V / 100;
    return HWB;
}

TCMY RGBToCMY(TRGB RGB)
{
    TCMY CMY;
    CMY.C = 1 - RGB.R / 255.0;
    CMY.M = 1 - RGB.G / 255.0;
    CMY.Y = 1 - RGB.B / 255.0;
    return CMY;
}

TCMYK RGBToCMYK(TRGB RGB)
{
    TCMYK CMYK;
    const double C = 1 - RGB.R / 255.0;
    const double M = 1 - RGB.G / 255.0;
    const double Y = 1 - RGB.B / 255.0;
    CMYK.K = std::min({1.0, C, M, Y});
    // Near-black colours (largest channel 2 or less) count as pure black: dividing by
    // 1 - K would blow their tiny differences up into full-strength inks. The comparison
    // is made in single precision, as it always has been; for byte channels both
    // precisions agree.
    if (std::fabs(static_cast<float>(CMYK.K) - 1.0f) <= 0.01f) {
        return CMYK;
    }
    CMYK.C = (C - CMYK.K) / (1 - CMYK.K);
    CMYK.M = (M - CMYK.K) / (1 - CMYK.K);
    CMYK.Y = (Y - CMYK.K) / (1 - CMYK.K);
    return CMYK;
}
