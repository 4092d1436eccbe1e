#pragma once

#include "color/ColorModels.h"

#include <optional>
#include <string_view>
#include <vector>

/// The two colour wheels: hue steps of the HSV model, or of a painter's red-yellow-blue
/// circle.
enum class TWheelType
{
    RGB,
    RYB,
};

/// The slice counts a user can choose.
inline constexpr int WheelSliceCounts[] = {6, 18, 36, 54};
/// The count used when no valid count is chosen.
inline constexpr int DefaultWheelSliceCount = 18;

/// The RYB hue of an HSV hue, both in degrees 0..360 (piecewise linear: red stays at 0,
/// yellow moves from 60 to 120, green from 120 to 180, blue stays at 240).
double RGBHueToRYBHue(double Hue);
/// The inverse of RGBHueToRYBHue.
double RYBHueToRGBHue(double Hue);

/// The slice colours of a wheel round Base, slice 1 (Base itself) first, then counter-
/// clockwise. On the RGB wheel the slices a third and two thirds round are Base's channels
/// rotated, so the triad is exact. On the RYB wheel the hue is carried as a real number from
/// slice to slice. A count below 1 gives no slices.
std::vector<TRGB> WheelSliceColors(TRGB Base, int NumberOfColors, TWheelType WheelType);

/// The English text (a catalogue key) refusing a wheel for Color, or nothing when a wheel
/// can be made: black, white and every neutral grey have no hue to turn.
std::optional<std::string_view> ColorWheelRefusal(TColor Color);
