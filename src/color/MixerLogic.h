#pragma once

#include "color/ColorModels.h"

#include <array>
#include <optional>
#include <string>

/// The models the mixer's three sliders work in, in the order of its radio group.
enum class TMixingMode
{
    RGB,
    HSV,
    HSL,
};

/// The colour the three slider positions stand for in Mode: channels in RGB, H degrees and
/// S, V or L percent in HSV and HSL.
TColor MixedColor(TMixingMode Mode, int First, int Second, int Third);
/// The slider maxima of Mode: 255 each in RGB, 360, 100, 100 in HSV and HSL.
std::array<int, 3> MixingSliderMaxima(TMixingMode Mode);
/// The slider positions that show Color in Mode (rounded half to even).
std::array<int, 3> MixingSliderPositions(TMixingMode Mode, TColor Color);
/// The step of a slider with this Maximum for a click in its trough and the Page keys: a
/// sixteenth of a channel (16), 15 degrees of hue, 10 percent; a tenth of any other range.
int MixingSliderPageStep(int Maximum);
/// "L: N", with the mode's letter for Slider 0..2 ("R", "G", "B"; "H", "S", "V"; "H", "S", "L").
std::string MixingSliderLabel(TMixingMode Mode, int Slider, int Position);

/// The mixer without widgets: three sliders with the semantics of the window's scroll bars
/// (a position stays within 0 and the maximum; every change of position, also one caused
/// by a new maximum, runs the change handler once; an equal value runs nothing), their
/// labels, the mode, and the current colour they write.
class TMixer
{
public:
    struct TSlider
    {
        int Maximum = 255;
        int Position = 0;
    };

    /// The layout's state: no mode, maxima 255, positions 0, the design's label texts.
    explicit TMixer(TColor CurrentColor = clNone) : FCurrentColor(CurrentColor) {}

    /// Selecting a mode (or none) runs rgMixingModeClick when it changes, as a click would.
    void SetMode(std::optional<TMixingMode> Mode);
    std::optional<TMixingMode> Mode() const { return FMode; }

    /// A slider moved by the user or the program: clamped to 0..maximum; a change runs
    /// MixingSliderChange.
    void SetPosition(int Slider, int Position);
    void SetMaximum(int Slider, int Maximum);
    const TSlider &Slider(int Slider) const { return FSliders[static_cast<std::size_t>(Slider)]; }
    const std::string &Label(int Slider) const { return FLabels[static_cast<std::size_t>(Slider)]; }

    /// The current colour the mixer reads and writes (the window's FCurrentColor).
    TColor CurrentColor() const { return FCurrentColor; }
    /// The colour SetCurrentColor stored; the sliders follow through UpdateMixingSliders.
    void SetCurrentColor(TColor Color) { FCurrentColor = Color; }

    /// How often a change asked for the swatch and the harmonic strip to repaint.
    int RepaintRequests() const { return FRepaintRequests; }

    void rgMixingModeClick();
    void UpdateMixingSliders();
    void MixingSliderChange();

private:
    std::optional<TMixingMode> FMode;
    std::array<TSlider, 3> FSliders;
    std::array<std::string, 3> FLabels = {"R: %u", "G: %u", "B: %u"};
    TColor FCurrentColor;
    int FRepaintRequests = 0;
};
