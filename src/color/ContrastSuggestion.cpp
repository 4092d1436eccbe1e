#include "color/ContrastSuggestion.h"

#include "color/PerceptualModels.h"

#include <cmath>
#include <numbers>
#include <utility>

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

// Below this chroma a colour counts as grey (sRGB greys come out of OKLab with a chroma of
// about 1e-8, rounding noise; the faintest tint of 8-bit sRGB has about 1e-3).
constexpr double AchromaticChroma = 1e-5;

// The colour at lightness L with the hue kept: the full chroma where sRGB can show it,
// else the most chroma that stays inside the gamut.
TLinearRGB HueAtLightness(double L, double Chroma, double HueRadians)
{
    // A grey stays an exact grey: the rounded inverse matrices would tint it by a hair and
    // let its channels round apart.
    if (Chroma < AchromaticChroma) {
        const double Grey = L * L * L;
        return {Grey, Grey, Grey};
    }
    const double CosHue = std::cos(HueRadians);
    const double SinHue = std::sin(HueRadians);
    TLinearRGB RGB = OKLabToLinear(L, Chroma * CosHue, Chroma * SinHue);
    if (InGamut(RGB)) {
        return RGB;
    }
    double Inside = 0;
    double Outside = Chroma;
    for (int Step = 0; Step < 32; ++Step) {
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

int ChangedChannels(TColor First, TColor Second)
{
    const TColor Difference = First ^ Second;
    return ((Difference & 0xFF) != 0) + ((Difference & 0xFF00) != 0) + ((Difference & 0xFF0000) != 0);
}

// The 8-bit colours along one hue's lightness path, and the passing one nearest in
// lightness to the text.
struct TPathSearch
{
    TColor Background;
    TContrastLevel Level;
    double Chroma;
    double Hue;
    double StartL;
    std::optional<TCandidate> Best;

    TColor PathColor(double L) const { return ToColor(HueAtLightness(L, Chroma, Hue)); }

    void Consider(TColor Color)
    {
        const double Change = std::fabs(Lightness(Color) - StartL);
        if (Best && Change >= Best->LightnessChange) {
            return;
        }
        if (ReachesContrastLevel(MeasureContrast(Color, Background), Level)) {
            Best = TCandidate{Color, Change};
        }
    }

    // The colours between the path's colours at First and Second.
    void Between(double FirstL, TColor First, double SecondL, TColor Second, int Depth)
    {
        if (Depth == 0 || ChangedChannels(First, Second) <= 1) {
            return;
        }
        const double MiddleL = (FirstL + SecondL) / 2;
        const TColor Middle = PathColor(MiddleL);
        Consider(Middle);
        Between(FirstL, First, MiddleL, Middle, Depth - 1);
        Between(MiddleL, Middle, SecondL, Second, Depth - 1);
    }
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

    // The lightness where the path's (unrounded) luminance reaches Y, by bisection; the
    // luminance grows with the lightness along the path.
    const auto Reaching = [&](double Y) {
        double Near = StartL;
        double Far = Direction == TDirection::Lighter ? 1.0 : 0.0;
        for (int Step = 0; Step < 40; ++Step) {
            const double Middle = (Near + Far) / 2;
            const double PathY = WCAGLuminance(HueAtLightness(Middle, LCH.C, Hue));
            const bool Reaches = Direction == TDirection::Lighter ? PathY >= Y : PathY <= Y;
            (Reaches ? Far : Near) = Middle;
        }
        return Far;
    };
    // Rounding a channel to 8 bits moves the luminance by less than half a step at the
    // steepest point of the transfer function (0.5 / 255 x 2.4 / 1.055): only the path
    // between these two lightnesses can round to the nearest passing colour.
    constexpr double RoundingReach = 0.005;
    const double Sign = Direction == TDirection::Lighter ? 1.0 : -1.0;
    const double FirstL = Reaching(TargetY - Sign * RoundingReach);
    const double LastL = Reaching(TargetY + Sign * RoundingReach);

    // Every rounding the path takes is visited: samples finer than one 8-bit step, and
    // where two samples differ in more than one channel, the points between them where
    // the channels change one by one.
    TPathSearch Search{Background, Level, LCH.C, Hue, StartL, std::nullopt};
    constexpr double PathStep = 0.0002;
    const int Steps = static_cast<int>(std::ceil(std::fabs(LastL - FirstL) / PathStep)) + 2;
    std::optional<std::pair<double, TColor>> Previous;
    for (int Step = 0; Step <= Steps; ++Step) {
        double L = FirstL + Sign * Step * PathStep;
        L = L < 0 ? 0 : (L > 1 ? 1 : L);
        const TColor Color = Search.PathColor(L);
        if (Previous) {
            Search.Between(Previous->first, Previous->second, L, Color, 24);
        }
        Search.Consider(Color);
        Previous = {L, Color};
    }
    return Search.Best;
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
