#pragma once

#include "base/Rect.h"

#include <optional>
#include <span>
#include <string_view>

/// Where the main window's controls stand: their design places (120 pixels per inch) and
/// how they follow the client area as it widens, as pure functions of the screen's
/// logical dots per inch.
namespace MainLayout {

/// The design's client area and window height (menu bar included), in design units.
inline constexpr int DesignClientWidth = 500;
inline constexpr int DesignClientHeight = 476;
inline constexpr int DesignWindowHeight = 500;
/// The right edge of bbCopy in the design, 30 units left of bbExpand.
inline constexpr int DesignCopyButtonRight = 272 + 160;
/// The hint line's distance below the value row (bbCopy ends at 170, the hint starts at 176).
inline constexpr int HintGap = 6;

enum class TAnchor
{
    Left,         // keeps its place and size
    LeftAndRight, // widens with the window
    Right,        // moves with the right edge
};

enum class TSizing
{
    Fixed,
    FitsCaption, // as wide as its caption needs, never narrower than its design width
};

/// One control's design place; a height of 0 takes the control's own (the labels).
struct TControlPlace
{
    std::string_view Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TAnchor Anchor = TAnchor::Left;
    TSizing Sizing = TSizing::Fixed;
    /// In the lower panel, which the collapsed window hides.
    bool LowerPanel = false;
};

/// Every placed control of the window, by object name.
std::span<const TControlPlace> Places();
/// The place of the control named Name; null when the table has none.
const TControlPlace *FindPlace(std::string_view Name);

/// The control's rectangle in a client area ClientWidth wide, with the control's own
/// preferred size (HintWidth, HintHeight) for captions and labels.
TRect ControlRect(const TControlPlace &Place, int Dpi, int ClientWidth, int HintWidth, int HintHeight);

/// The window's height (menu bar and client area) with the lower panel hidden or shown.
int WindowHeight(int Dpi, bool Collapsed);

/// Where a window saved at Saved comes back among the screens' usable areas Screens: on the
/// screen it overlaps most, narrowed to that screen's width and moved the least that keeps
/// it wholly inside. Nothing when it overlaps no screen (it would come back where nobody sees
/// it) or when Saved has no area.
std::optional<TRect> PlaceOnScreens(const TRect &Saved, std::span<const TRect> Screens);

} // namespace MainLayout
