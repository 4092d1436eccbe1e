#include "color/ColorModels.h"

#include "base/Format.h"
#include "color/ColorRounding.h"
#include "color/PerceptualModels.h"

// The texts of the notations. Every number is rounded half to even before it is
// printed, except the "RGB [0,1]" fractions, which the formatter rounds to two decimals
// (no channel value lies on a tie there). "\xC2\xB0" is the degree sign U+00B0 in UTF-8.
// Each text is built by one Format call, so a row
// of the colour list costs one string and nothing more.

namespace {

long long Whole(double Value)
{
    return ColorRounding::RoundToInteger(Value);
}

long long Percent(double Fraction)
{
    return ColorRounding::RoundToInteger(Fraction * 100);
}

} // namespace

std::string RGBToText(TRGB RGB, bool Css)
{
    const unsigned R = RGB.R;
    const unsigned G = RGB.G;
    const unsigned B = RGB.B;
    return Format::Format(Css ? "rgb(%u, %u, %u)" : "%u, %u, %u", {R, G, B});
}

std::string HSVToText(THSV HSV)
{
    return Format::Format("%u\xC2\xB0 %u%% %u%%", {Whole(HSV.H), Whole(HSV.S), Whole(HSV.V)});
}

std::string HSLToText(THSL HSL, bool Css)
{
    return Format::Format(Css ? "hsl(%u, %u%%, %u%%)" : "%u\xC2\xB0, %u%%, %u%%",
                          {Whole(HSL.H), Percent(HSL.S), Percent(HSL.L)});
}

std::string HSL255ToText(THSLBytes HSL)
{
    return Format::Format("%u, %u, %u", {unsigned{HSL.H}, unsigned{HSL.S}, unsigned{HSL.L}});
}

std::string HSL240ToText(THSLBytes HSL)
{
    return Format::Format("%u, %u, %u", {unsigned{HSL.H}, unsigned{HSL.S}, unsigned{HSL.L}});
}

std::string HWBToText(THWB HWB, bool Css)
{
    return Format::Format(Css ? "hwb(%u %u%% %u%%)" : "%u\xC2\xB0 %u%% %u%%",
                          {Whole(HWB.H * 360), Percent(HWB.W), Percent(HWB.B)});
}

std::string CMYToText(TCMY CMY)
{
    return Format::Format("%d %d %d", {Percent(CMY.C), Percent(CMY.M), Percent(CMY.Y)});
}

std::string CMYKToText(TCMYK CMYK, bool Css)
{
    return Format::Format(Css ? "cmyk(%u%%, %u%%, %u%%, %u%%)" : "%d %d %d %d",
                          {Percent(CMYK.C), Percent(CMYK.M), Percent(CMYK.Y), Percent(CMYK.K)});
}

std::string FormatColor(TColor Color, TDisplayType DisplayType, bool Css, std::string_view DecimalSeparator)
{
    const TRGB RGB = SplitColor(Color);
    const unsigned R = RGB.R;
    const unsigned G = RGB.G;
    const unsigned B = RGB.B;
    switch (DisplayType) {
    case TDisplayType::HTML:
        return Format::Format(Css ? "#%.2x%.2x%.2x" : "%.2x%.2x%.2x", {R, G, B});
    case TDisplayType::RGB:
        return RGBToText(RGB, Css);
    case TDisplayType::RGBFraction:
        return Format::Format("%.2f, %.2f, %.2f", {R / 255.0, G / 255.0, B / 255.0}, DecimalSeparator);
    case TDisplayType::RGBInteger: // Built from the channels, so bits above the colour never show.
        return Format::Format("%d", {JoinColor(RGB)});
    case TDisplayType::HEX:
        return Format::Format("0x%.2x%.2x%.2x", {R, G, B});
    case TDisplayType::HSV:
        return HSVToText(RGBToHSV(RGB));
    case TDisplayType::HSL:
        return HSLToText(RGBToHSL(RGB), Css);
    case TDisplayType::HSL255:
        return HSL255ToText(RGBToHSL255(RGB));
    case TDisplayType::HSL240:
        return HSL240ToText(RGBToHSL240(RGB));
    case TDisplayType::HWB:
        return HWBToText(RGBToHWB(RGB), Css);
    case TDisplayType::CMY:
        return CMYToText(RGBToCMY(RGB));
    case TDisplayType::CMYK:
        return CMYKToText(RGBToCMYK(RGB), Css);
    case TDisplayType::Delphi: // The whole value, blue first, every digit of a value above $FFFFFF.
        return Format::Format("$%.6x", {Color});
    case TDisplayType::OKLCH: {
        const TOKLab Lab = RGBToOKLab(RGB);
        return OKLCHToText(LabToLCH(Lab.L, Lab.A, Lab.B));
    }
    case TDisplayType::OKLab:
        return OKLabToText(RGBToOKLab(RGB));
    case TDisplayType::CIELab:
        return CIELabToText(RGBToCIELab(RGB));
    case TDisplayType::CIELCH: {
        const TCIELab Lab = RGBToCIELab(RGB);
        return CIELCHToText(LabToLCH(Lab.L, Lab.A, Lab.B));
    }
    case TDisplayType::DisplayP3:
        return DisplayP3ToText(RGBToDisplayP3(RGB));
    }
    return {};
}
