#include "color/HarmonicColors.h"

#include <cstdint>

namespace {

// Every rule works in floating point and truncates toward zero; the channel rules keep
// their results within 0..255, so the conversion to a byte is exact.
std::uint8_t Trunc(double Value)
{
    return static_cast<std::uint8_t>(Value);
}

template <typename TRule>
TColor PerChannel(TRGB RGB, TRule Rule)
{
    return JoinColor(MakeRGB(Trunc(Rule(RGB.R)), Trunc(Rule(RGB.G)), Trunc(Rule(RGB.B))));
}

// The variant that exchanges the dominant channel with another: blue with red where blue
// leads, red with green where red leads, otherwise green with blue (which leaves a grey
// as it is).
TRGB SwappedChannels(TRGB RGB)
{
    if (RGB.B > RGB.R && RGB.B >= RGB.G) {
        return MakeRGB(RGB.B, RGB.G, RGB.R);
    }
    if (RGB.R > RGB.G && RGB.R >= RGB.B) {
        return MakeRGB(RGB.G, RGB.R, RGB.B);
    }
    return MakeRGB(RGB.R, RGB.B, RGB.G);
}

} // namespace

std::array<TColor, HarmonicColorCount> MakeHarmonicColors(TColor Color)
{
    const TRGB RGB = SplitColor(Color);
    const TRGB Swapped = SwappedChannels(RGB);
    // The grey of the same luminance, in integers: in floating point the BT.709 weights of
    // a grey such as (55, 55, 55) add up to a hair below 55 and truncate one unit darker.
    const auto Grey = static_cast<std::uint8_t>(
        (2126 * unsigned{RGB.R} + 7152 * unsigned{RGB.G} + 722 * unsigned{RGB.B}) / 10000);
    return {
        PerChannel(RGB, [](double C) { return C - 2 * C / 3; }),
        PerChannel(RGB, [](double C) { return C - C / 3; }),
        Color,
        PerChannel(RGB, [](double C) { return C + (255 - C) / 3; }),
        PerChannel(RGB, [](double C) { return C + 2 * (255 - C) / 3; }),
        JoinColor(MakeRGB(Grey, Grey, Grey)),
        PerChannel(RGB, [](double C) { return (255 - C) * 0.5; }),
        PerChannel(RGB, [](double C) { return 255 - C; }),
        PerChannel(RGB, [](double C) { return 255 - C * 0.5; }),
        PerChannel(Swapped, [](double C) { return C - C * 0.5; }),
        JoinColor(Swapped),
        PerChannel(Swapped, [](double C) { return C + (255 - C) * 0.5; }),
    };
}
