#include "color/ContrastSuggestion.h"

#include "color/PerceptualModels.h"

#include <cmath>
#include <numbers>

namespace {

struct TLinearRGB
{
    double R = 0, G = 0, B = 0;
};

// Björn Ottosson's OKLab to linear sRGB, the inverse of the matrices RGBToOKLab uses.
TLinearRGB OKLabToLinear(double L, double A, double B)
{
    const double LCone = L + 0.3963377774 * A + 0.2158037573 * B;
    const double MCone = L - 0.1055613458 * A - 0.0638541728 * B;
    const double SCone = L - 0.0894841775 * A - 1.2914855480 * B;
    const double LLin = LCone * LCone * LCone;
    const double MLin = MCone * MCone * MCone;
    const double SLin = SCone * SCone * SCone;
    return {4.0767416621 * LLin - 3.3077115913 * MLin + 0.2309699292 * SLin,
            -1.2684380046 * LLin + 2.6097574011 * MLin - 0.3413193965 * SLin,
            -0.0041960863 * LLin - 0.7034186147 * MLin + 1.7076147010 * SLin};
}

bool InGamut(const TLinearRGB &RGB)
{
    constexpr double Slack = 1e-7;
    return RGB.R >= -Slack && RGB.R <= 1 + Slack && RGB.G >= -Slack && RGB.G <= 1 + Slack &&
           RGB.B >= -Slack && RGB.B <= 1 + Slack;
}

// The colour at lightness L with the hue kept: the full chroma where sRGB can show it,
// else the most chroma that stays inside the gamut.
TLinearRGB HueAtLightness(double L, double Chroma, double HueRadians)
{
    const double CosHue = std::cos(HueRadians);
    const double SinHue = std::sin(HueRadians);
    TLinearRGB RGB = OKLabToLinear(L, Chroma * CosHue, Chroma * SinHue);
    if (InGamut(RGB)) {
        return RGB;
    }
    double Inside = 0;
    double Outside = Chroma;
    for (int Step = 0; Step < 24; ++Step) {
        const double Middle = (Inside + Outside) / 2;
        if (InGamut(OKLabToLinear(L, Middle * CosHue, Middle * SinHue))) {
            Inside = Middle;
        } else {
            Outside = Middle;
        }
    }
    return OKLabToLinear(L, Inside * CosHue, Inside * SinHue);
}

double WCAGLuminance(const TLinearRGB &RGB)
{
    return 0.2126 * RGB.R + 0.7152 * RGB.G + 0.0722 * RGB.B;
}

std::uint8_t EncodeChannel(double Linear)
{
    const double Clipped = Linear < 0 ? 0 : (Linear > 1 ? 1 : Linear);
    const double Encoded =
        Clipped <= 0.0031308 ? 12.92 * Clipped : 1.055 * std::pow(Clipped, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(Encoded * 255));
}

TColor ToColor(const TLinearRGB &RGB)
{
    return JoinColor(MakeRGB(EncodeChannel(RGB.R), EncodeChannel(RGB.G), EncodeChannel(RGB.B)));
}

double Lightness(TColor Color)
{
    return RGBToOKLab(SplitColor(Color)).L;
}

double RequiredRatio(TContrastLevel Level)
{
    switch (Level) {
    case TContrastLevel::AAA:
        return 7;
    case TContrastLevel::AA:
    case TContrastLevel::AAALarge:
        return 4.5;
    case TContrastLevel::AALarge:
        break;
    }
    return 3;
}

enum class TDirection
{
    Lighter,
    Darker,
};

struct TCandidate
{
    TColor Color = 0;
    double LightnessChange = 0;
};

// The passing 8-bit colour nearest in lightness on one side of the text. The lightness
// where the continuous colour reaches the needed luminance is found by bisection; rounding
// to 8 bits can land a hair either side of it, so every rounding of the path near that
// point is tried, in steps finer than one 8-bit step.
std::optional<TCandidate> NearestOnOneSide(TColor Text, TColor Background, TContrastLevel Level,
                                           TDirection Direction)
{
    const double Ratio = RequiredRatio(Level);
    const double BackgroundY = RelativeLuminance(Background);
    const double TargetY = Direction == TDirection::Lighter ? Ratio * (BackgroundY + 0.05) - 0.05
                                                            : (BackgroundY + 0.05) / Ratio - 0.05;
    // A small allowance: the 8-bit check below decides.
    if (TargetY > 1 + 1e-3 || TargetY < -1e-3) {
        return std::nullopt;
    }
    const TOKLab Lab = RGBToOKLab(SplitColor(Text));
    const TLCH LCH = LabToLCH(Lab.L, Lab.A, Lab.B);
    const double Hue = LCH.H * std::numbers::pi / 180;
    const double StartL = Lab.L;

    double Near = StartL;
    double Far = Direction == TDirection::Lighter ? 1.0 : 0.0;
    for (int Step = 0; Step < 40; ++Step) {
        const double Middle = (Near + Far) / 2;
        const double Y = WCAGLuminance(HueAtLightness(Middle, LCH.C, Hue));
        const bool Reaches = Direction == TDirection::Lighter ? Y >= TargetY : Y <= TargetY;
        (Reaches ? Far : Near) = Middle;
    }

    const double Sign = Direction == TDirection::Lighter ? 1.0 : -1.0;
    constexpr double PathStep = 0.0002;
    constexpr double Before = 0.02;
    constexpr double After = 0.04;
    std::optional<TCandidate> Best;
    for (double Offset = -Before; Offset <= After; Offset += PathStep) {
        double L = Far + Sign * Offset;
        L = L < 0 ? 0 : (L > 1 ? 1 : L);
        if ((L - StartL) * Sign < 0) {
            continue;
        }
        const TColor Candidate = ToColor(HueAtLightness(L, LCH.C, Hue));
        const double Change = std::fabs(Lightness(Candidate) - StartL);
        if (Best && Change >= Best->LightnessChange) {
            continue;
        }
        if (ReachesContrastLevel(MeasureContrast(Candidate, Background), Level)) {
            Best = TCandidate{Candidate, Change};
        }
    }
    return Best;
}

} // namespace

std::optional<TContrastLevel> ContrastLevelFromName(std::string_view Name)
{
    constexpr TContrastLevel Levels[] = {TContrastLevel::AA, TContrastLevel::AAA, TContrastLevel::AALarge,
                                         TContrastLevel::AAALarge};
    for (const TContrastLevel Level : Levels) {
        if (Name == ContrastLevelName(Level)) {
            return Level;
        }
    }
    return std::nullopt;
}

const char *ContrastLevelName(TContrastLevel Level)
{
    switch (Level) {
    case TContrastLevel::AAA:
        return "AAA";
    case TContrastLevel::AALarge:
        return "AA-large";
    case TContrastLevel::AAALarge:
        return "AAA-large";
    case TContrastLevel::AA:
        break;
    }
    return "AA";
}

bool ReachesContrastLevel(const TContrast &Contrast, TContrastLevel Level)
{
    switch (Level) {
    case TContrastLevel::AAA:
        return Contrast.Normal == TContrastVerdict::AAA;
    case TContrastLevel::AALarge:
        return Contrast.Large != TContrastVerdict::Fail;
    case TContrastLevel::AAALarge:
        return Contrast.Large == TContrastVerdict::AAA;
    case TContrastLevel::AA:
        break;
    }
    return Contrast.Normal != TContrastVerdict::Fail;
}

bool PassesNonTextContrast(const TContrast &Contrast)
{
    // WCAG 2.2 success criterion 1.4.11.
    return Contrast.Ratio >= 3;
}

std::optional<TColor> NearestPassingColor(TColor Text, TColor Background, TContrastLevel Level)
{
    Text &= 0xFFFFFF;
    if (ReachesContrastLevel(MeasureContrast(Text, Background), Level)) {
        return Text;
    }
    const std::optional<TCandidate> Lighter = NearestOnOneSide(Text, Background, Level, TDirection::Lighter);
    const std::optional<TCandidate> Darker = NearestOnOneSide(Text, Background, Level, TDirection::Darker);
    if (Lighter && (!Darker || Lighter->LightnessChange <= Darker->LightnessChange)) {
        return Lighter->Color;
    }
    if (Darker) {
        return Darker->Color;
    }
    return std::nullopt;
}
