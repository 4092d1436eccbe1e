#pragma once

// The screen image and the desktop's own colour picker, through
// org.freedesktop.portal.Screenshot.
#include "color/ColorModels.h"
#include "os/OS.h"

#include <memory>
#include <optional>

namespace OSWayland::Portal {

/// The colour of PickColor's answer: red, green and blue from 0 to 1, each rounded to the
/// nearest of 0..255; out of range clamped. Nothing when a component is not a number.
std::optional<TColor> ColorFromPortal(double Red, double Green, double Blue);

std::unique_ptr<OS::TScreenCapture> CreateScreenCapture();

} // namespace OSWayland::Portal
