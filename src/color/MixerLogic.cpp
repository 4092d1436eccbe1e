/*
 * Converts between a colour and three whole slider positions in RGB, HSV or HSL, and keeps
 * TMixer's sliders, labels and current colour in step. A mode change or UpdateMixingSliders turns
 * the colour into positions; a slider that moves runs MixingSliderChange, which turns the
 * positions back into the colour. SetCurrentColor alone moves no slider, so UpdateMixingSliders
 * has to follow it.
 */
#include "color/MixerLogic.h"

#include "color/ColorRounding.h"

#include <algorithm>

namespace {

int Whole(double Value)
{
    return static_cast<int>(ColorRounding::RoundToInteger(Value));
}

} // namespace

TColor MixedColor(TMixingMode Mode, int First, int Second, int Third)
{
    switch (Mode) {
    case TMixingMode::RGB:
        // The casts keep only the low eight bits, so 256 would become 0; the RGB maxima of 255
        // keep slider positions clear of that.
        return JoinColor(MakeRGB(static_cast<std::uint8_t>(First), static_cast<std::uint8_t>(Second),
                                 static_cast<std::uint8_t>(Third)));
    case TMixingMode::HSV:
        return JoinColor(
            HSVToRGB({static_cast<double>(First), static_cast<double>(Second), static_cast<double>(Third)}));
    case TMixingMode::HSL:
        return JoinColor(HSLToRGB(First, Second, Third));
    }
    return 0;
}

std::array<int, 3> MixingSliderMaxima(TMixingMode Mode)
{
    return Mode == TMixingMode::RGB ? std::array<int, 3>{255, 255, 255} : std::array<int, 3>{360, 100, 100};
}

std::array<int, 3> MixingSliderPositions(TMixingMode Mode, TColor Color)
{
    const TRGB RGB = SplitColor(Color);
    switch (Mode) {
    case TMixingMode::RGB:
        return {RGB.R, RGB.G, RGB.B};
    case TMixingMode::HSV: {
        const THSV HSV = RGBToHSV(RGB);
        return {Whole(HSV.H), Whole(HSV.S), Whole(HSV.V)};
    }
    case TMixingMode::HSL: {
        const THSL HSL = RGBToHSL(RGB);
        // Saturation and lightness are fractions in THSL, so 0.5 becomes position 50.
        return {Whole(HSL.H), Whole(HSL.S * 100), Whole(HSL.L * 100)};
    }
    }
    return {};
}

int MixingSliderPageStep(int Maximum)
{
    switch (Maximum) {
    case 255:
        return 16;
    case 360:
        return 15;
    case 100:
        return 10;
    default:
        // A maximum of 7 divides to 0, so the step is raised to 1.
        return std::max(1, Maximum / 10);
    }
}

std::string MixingSliderLabel(TMixingMode Mode, int Slider, int Position)
{
    // The rows follow the numeric order of TMixingMode; reordering the enum would give a mode
    // another one's letters.
    static constexpr const char *Letters[3][3] = {{"R", "G", "B"}, {"H", "S", "V"}, {"H", "S", "L"}};
    return std::string(Letters[static_cast<int>(Mode)][Slider]) + ": " + std::to_string(Position);
}

void TMixer::SetMode(std::optional<TMixingMode> Mode)
{
    if (Mode == FMode) {
        return;
    }
    FMode = Mode;
    rgMixingModeClick();
}

void TMixer::SetPosition(int Slider, int Position)
{
    TSlider &Target = FSliders[static_cast<std::size_t>(Slider)];
    const int Clamped = std::clamp(Position, 0, Target.Maximum);
    if (Clamped == Target.Position) {
        return;
    }
    Target.Position = Clamped;
    MixingSliderChange();
}

void TMixer::SetMaximum(int Slider, int Maximum)
{
    TSlider &Target = FSliders[static_cast<std::size_t>(Slider)];
    // Never below 0, because std::clamp in SetPosition needs an upper bound no smaller than its
    // lower one.
    Target.Maximum = std::max(Maximum, 0);
    // A new maximum below the position pulls it down, which is a change like any other.
    if (Target.Position > Target.Maximum) {
        Target.Position = Target.Maximum;
        MixingSliderChange();
    }
}

void TMixer::rgMixingModeClick()
{
    UpdateMixingSliders();
}

void TMixer::UpdateMixingSliders()
{
    if (!FMode) {
        return;
    }
    const std::array<int, 3> Maxima = MixingSliderMaxima(*FMode);
    // Read before any slider changes, since MixingSliderChange overwrites FCurrentColor with
    // mixtures of old and new positions on the way.
    const std::array<int, 3> Positions = MixingSliderPositions(*FMode, FCurrentColor);
    for (int Slider = 0; Slider < 3; ++Slider) {
        // Maxima go first, or SetPosition would clamp to the old range: from HSV to RGB, a green
        // of 200 would stop at 100.
        SetMaximum(Slider, Maxima[static_cast<std::size_t>(Slider)]);
    }
    for (int Slider = 0; Slider < 3; ++Slider) {
        SetPosition(Slider, Positions[static_cast<std::size_t>(Slider)]);
    }
}

void TMixer::MixingSliderChange()
{
    if (FMode) {
        for (int Slider = 0; Slider < 3; ++Slider) {
            FLabels[static_cast<std::size_t>(Slider)] =
                MixingSliderLabel(*FMode, Slider, FSliders[static_cast<std::size_t>(Slider)].Position);
        }
        FCurrentColor = MixedColor(*FMode, FSliders[0].Position, FSliders[1].Position, FSliders[2].Position);
    }
    ++FRepaintRequests;
}
