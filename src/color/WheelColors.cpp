/*
 * Converts hues between the HSV circle and a red-yellow-blue circle, and builds a wheel's colours
 * by turning the hue of a base colour in equal steps. WheelSliceColors takes saturation and value
 * from the base once and reuses them for the turned slices. It does not ask ColorWheelRefusal
 * whether the base has a hue, so a caller has to do that first.
 */
#include "color/WheelColors.h"

double RGBHueToRYBHue(double Hue)
{
    if (Hue <= 60) {
        return 2 * Hue;
    }
    if (Hue <= 120) {
        return Hue + 60;
    }
    // Hue 200 gives 80 * 0.5 + 180 = 220. Neighbouring pieces agree at 60, 120 and 240, so the
    // mapping has no jumps.
    if (Hue <= 240) {
        return (Hue - 120) * 0.5 + 180;
    }
    return Hue;
}

double RYBHueToRGBHue(double Hue)
{
    if (Hue <= 120) {
        return Hue * 0.5;
    }
    if (Hue <= 180) {
        return Hue - 60;
    }
    if (Hue <= 240) {
        return (Hue - 180) * 2 + 120;
    }
    return Hue;
}

std::vector<TRGB> WheelSliceColors(TRGB Base, int NumberOfColors, TWheelType WheelType)
{
    std::vector<TRGB> Slices;
    if (NumberOfColors < 1) {
        return Slices;
    }
    Slices.reserve(static_cast<std::size_t>(NumberOfColors));
    Slices.push_back(Base);
    const double Step = 360.0 / NumberOfColors;
    const THSV HSV = RGBToHSV(Base);
    double PreviousHue = HSV.H;
    for (int Slice = 2; Slice <= NumberOfColors; ++Slice) {
        if (WheelType == TWheelType::RGB) {
            // Counts that divide by three put the triad under its spokes, exactly.
            if (NumberOfColors % 3 == 0 && Slice == NumberOfColors / 3 + 1) {
                // With 18 slices this is slice 7, 6 * 20 = 120 degrees round: pure red becomes
                // pure green.
                Slices.push_back(MakeRGB(Base.B, Base.R, Base.G));
                continue;
            }
            if (NumberOfColors % 3 == 0 && Slice == 2 * NumberOfColors / 3 + 1) {
                Slices.push_back(MakeRGB(Base.G, Base.B, Base.R));
                continue;
            }
            double Hue = HSV.H + (Slice - 1) * Step;
            if (Hue > 360) {
                Hue -= 360;
            }
            Slices.push_back(HSVToRGB({Hue, HSV.S, HSV.V}));
        } else {
            // The step is taken on the RYB circle: from red with 18 slices, 0 + 20 = 20 converts
            // back to HSV hue 10.
            double RYBHue = RGBHueToRYBHue(PreviousHue) + Step;
            if (RYBHue > 360) {
                RYBHue -= 360;
            }
            PreviousHue = RYBHueToRGBHue(RYBHue);
            Slices.push_back(HSVToRGB({PreviousHue, HSV.S, HSV.V}));
        }
    }
    return Slices;
}

std::optional<std::string_view> ColorWheelRefusal(TColor Color)
{
    const TRGB RGB = SplitColor(Color);
    if (RGB.R == RGB.G && RGB.G == RGB.B) {
        return "Colour wheel cannot be created for black, white and neutral greys (they do not contain "
               "colour), or if there is no colour picked by the user.";
    }
    return std::nullopt;
}
