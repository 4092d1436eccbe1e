#include "color/APCA.h"

#include <array>
#include <cmath>

namespace {

// APCA-W3 0.0.98G-4g: the exponents of each polarity, the soft clamp of near-black, the
// scale, the offsets and the clip of very low contrasts.
constexpr double MainTRC = 2.4;
constexpr double NormalBackground = 0.56;
constexpr double NormalText = 0.57;
constexpr double ReverseText = 0.62;
constexpr double ReverseBackground = 0.65;
constexpr double BlackThreshold = 0.022;
constexpr double BlackClamp = 1.414;
constexpr double Scale = 1.14;
constexpr double LowOffset = 0.027;
constexpr double DeltaYMinimum = 0.0005;
constexpr double LowClip = 0.1;

// APCA's screen luminance: a plain 2.4 power of each channel (no linear toe, unlike WCAG),
// weighted by the sRGB coefficients APCA publishes.
double ScreenLuminance(TColor Color)
{
    static const std::array<double, 256> Channels = [] {
        std::array<double, 256> Values{};
        for (std::size_t Index = 0; Index < Values.size(); ++Index) {
            Values[Index] = std::pow(static_cast<double>(Index) / 255.0, MainTRC);
        }
        return Values;
    }();
    const TRGB RGB = SplitColor(Color);
    return 0.2126729 * Channels[RGB.R] + 0.7151522 * Channels[RGB.G] + 0.0721750 * Channels[RGB.B];
}

// Near-black is lifted softly: a display's flare keeps very dark colours from reading as
// dark as their values say.
double ClampBlack(double Y)
{
    return Y > BlackThreshold ? Y : Y + std::pow(BlackThreshold - Y, BlackClamp);
}

} // namespace

double APCAContrast(TColor Text, TColor Background)
{
    const double TextY = ClampBlack(ScreenLuminance(Text));
    const double BackgroundY = ClampBlack(ScreenLuminance(Background));
    if (std::fabs(BackgroundY - TextY) < DeltaYMinimum) {
        return 0;
    }
    double Contrast = 0;
    if (BackgroundY > TextY) {
        const double SAPC = (std::pow(BackgroundY, NormalBackground) - std::pow(TextY, NormalText)) * Scale;
        Contrast = SAPC < LowClip ? 0 : SAPC - LowOffset;
    } else {
        const double SAPC = (std::pow(BackgroundY, ReverseBackground) - std::pow(TextY, ReverseText)) * Scale;
        Contrast = SAPC > -LowClip ? 0 : SAPC + LowOffset;
    }
    return Contrast * 100;
}

std::string APCAContrastText(double Lc, std::string_view DecimalSeparator)
{
    const long long Tenths = std::llround(std::fabs(Lc) * 10);
    std::string Text = Lc < 0 && Tenths != 0 ? "-" : "";
    Text += std::to_string(Tenths / 10);
    Text += DecimalSeparator;
    Text += static_cast<char>('0' + Tenths % 10);
    return Text;
}
