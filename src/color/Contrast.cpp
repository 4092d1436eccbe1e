#include "color/Contrast.h"

#include <cmath>

namespace {

// sRGB transfer function inverted, as WCAG 2.x defines the linear channel. Its threshold
// 0.04045 (older texts print 0.03928) makes no difference for 8-bit channels: no byte
// value lies between the two.
double LinearChannel(std::uint8_t Channel)
{
    const double Value = Channel / 255.0;
    return Value <= 0.04045 ? Value / 12.92 : std::pow((Value + 0.055) / 1.055, 2.4);
}

TContrastVerdict Verdict(double Ratio, double AA, double AAA)
{
    if (Ratio >= AAA) {
        return TContrastVerdict::AAA;
    }
    return Ratio >= AA ? TContrastVerdict::AA : TContrastVerdict::Fail;
}

} // namespace

double RelativeLuminance(TColor Color)
{
    const TRGB RGB = SplitColor(Color);
    // ITU-R BT.709 weights of the linear channels.
    return 0.2126 * LinearChannel(RGB.R) + 0.7152 * LinearChannel(RGB.G) + 0.0722 * LinearChannel(RGB.B);
}

TContrast MeasureContrast(TColor Text, TColor Background)
{
    const double First = RelativeLuminance(Text);
    const double Second = RelativeLuminance(Background);
    const double Lighter = First > Second ? First : Second;
    const double Darker = First > Second ? Second : First;
    TContrast Result;
    Result.Ratio = (Lighter + 0.05) / (Darker + 0.05);
    Result.Normal = Verdict(Result.Ratio, 4.5, 7);
    Result.Large = Verdict(Result.Ratio, 3, 4.5);
    return Result;
}

int ContrastHundredths(double Ratio)
{
    // The small allowance keeps a ratio of an exact hundredth, which binary arithmetic may
    // hold a hair below, from showing one hundredth lower.
    return static_cast<int>(std::floor(Ratio * 100 + 1e-9));
}

std::string ContrastRatioText(double Ratio, std::string_view DecimalSeparator)
{
    const int Hundredths = ContrastHundredths(Ratio);
    const int Fraction = Hundredths % 100;
    std::string Text = std::to_string(Hundredths / 100);
    Text += DecimalSeparator;
    Text += static_cast<char>('0' + Fraction / 10);
    Text += static_cast<char>('0' + Fraction % 10);
    return Text;
}

const char *ContrastVerdictName(TContrastVerdict Verdict)
{
    switch (Verdict) {
    case TContrastVerdict::AAA:
        return "AAA";
    case TContrastVerdict::AA:
        return "AA";
    case TContrastVerdict::Fail:
        break;
    }
    return "Fail";
}
