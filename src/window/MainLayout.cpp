/*
 * Computes the main window's layout from one table of design places, without touching a widget.
 * ControlRect scales a row to the screen's resolution and then applies the window's growth in real
 * pixels, while WindowHeight derives both heights from rows of the same table, so moving a row
 * moves the window's end with it. PlaceOnScreens is independent of the table and works on screen
 * coordinates alone. Nothing here keeps state between calls.
 */
#include "window/MainLayout.h"

#include "base/DesignScale.h"

#include <algorithm>
#include <array>

namespace MainLayout {

namespace {

using enum TAnchor;
using enum TSizing;

// Names are the keys of FindPlace, and WindowHeight dereferences the rows blSplitter and
// pbHarmonicColors without a null check, so these two must stay. A width of 0 together with
// FitsCaption leaves the width to the caption.
constexpr std::array PlaceTable = {
    TControlPlace{"pbColor", 8, 6, 92, 63, Left, Fixed},
    TControlPlace{"bbPick", 104, 6, 24, 63, Left, Fixed},
    TControlPlace{"lbColor", 8, 73, 0, 0, Left, FitsCaption},
    TControlPlace{"lbPosition", 8, 93, 0, 0, Left, FitsCaption},
    TControlPlace{"lbDist", 8, 114, 0, 0, Left, FitsCaption},
    TControlPlace{"pbZoom", 136, 6, 126, 126, Left, Fixed},
    TControlPlace{"lbDraw", 272, 6, 220, 126, LeftAndRight, Fixed},
    TControlPlace{"cmbDisplayType", 8, 143, 120, 25, Left, Fixed},
    TControlPlace{"edCurrentColor", 136, 143, 126, 25, Left, Fixed},
    TControlPlace{"bbCopy", 272, 143, 160, 27, Left, FitsCaption},
    TControlPlace{"bbExpand", 462, 143, 30, 27, Right, Fixed},
    TControlPlace{"lbHint", 8, 176, 484, 0, LeftAndRight, Fixed},
    TControlPlace{"blSplitter", 9, 183, 483, 3, LeftAndRight, Fixed, true},
    TControlPlace{"pbPickedColor", 8, 199, 120, 67, Left, Fixed, true},
    TControlPlace{"rgMixingMode", 136, 199, 356, 38, Left, Fixed, true},
    TControlPlace{"bbUseMixedColor", 136, 241, 160, 25, Left, FitsCaption, true},
    TControlPlace{"lbRValue", 8, 281, 0, 0, Left, FitsCaption, true},
    TControlPlace{"lbGValue", 8, 302, 0, 0, Left, FitsCaption, true},
    TControlPlace{"lbBValue", 8, 323, 0, 0, Left, FitsCaption, true},
    TControlPlace{"sbRValue", 136, 284, 356, 13, LeftAndRight, Fixed, true},
    TControlPlace{"sbGValue", 136, 305, 356, 13, LeftAndRight, Fixed, true},
    TControlPlace{"sbBValue", 136, 326, 356, 13, LeftAndRight, Fixed, true},
    TControlPlace{"pbGradient", 8, 352, 484, 50, LeftAndRight, Fixed, true},
    TControlPlace{"pbHarmonicColors", 8, 416, 484, 50, LeftAndRight, Fixed, true},
};

// The collapsed window ends this far below the splitter, the expanded one this far below
// the harmonic strip.
constexpr int CollapsedMargin = 20;
constexpr int ExpandedMargin = 40;

} // namespace

std::span<const TControlPlace> Places()
{
    return PlaceTable;
}

const TControlPlace *FindPlace(std::string_view Name)
{
    const auto Found = std::find_if(PlaceTable.begin(), PlaceTable.end(),
                                    [Name](const TControlPlace &Place) { return Place.Name == Name; });
    return Found == PlaceTable.end() ? nullptr : &*Found;
}

TRect ControlRect(const TControlPlace &Place, int Dpi, int ClientWidth, int HintWidth, int HintHeight)
{
    // Pixels gained over the scaled design width, negative in a narrower client area. At 120 dpi a
    // client 600 wide gives 100: lbDraw widens from 220 to 320 and bbExpand moves from 462 to 562.
    const int Growth = ClientWidth - DesignScale(DesignClientWidth, Dpi);
    int Left = DesignScale(Place.Left, Dpi);
    int Width = DesignScale(Place.Width, Dpi);
    int Height = DesignScale(Place.Height, Dpi);
    if (Place.Sizing == TSizing::FitsCaption)
        Width = std::max(Width, HintWidth);
    if (Height == 0)
        Height = HintHeight;
    if (Place.Anchor == TAnchor::LeftAndRight)
        Width = std::max(0, Width + Growth);
    else if (Place.Anchor == TAnchor::Right)
        Left += Growth;
    const int Top = DesignScale(Place.Top, Dpi);
    return {Left, Top, Left + Width, Top + Height};
}

int WindowHeight(int Dpi, bool Collapsed)
{
    // The window's height here is the menu bar and the client area, which is exactly the
    // height of the main window widget (the frame and title bar lie outside it).
    if (Collapsed)
        return DesignScale(FindPlace("blSplitter")->Top, Dpi) + DesignScale(CollapsedMargin, Dpi);
    // Top and height are scaled separately, as in ControlRect, so their sum is the strip's bottom
    // edge there, without a rounding difference.
    const TControlPlace &Strip = *FindPlace("pbHarmonicColors");
    return DesignScale(Strip.Top, Dpi) + DesignScale(Strip.Height, Dpi) + DesignScale(ExpandedMargin, Dpi);
}

std::optional<TRect> PlaceOnScreens(const TRect &Saved, std::span<const TRect> Screens)
{
    if (Saved.Width() <= 0 || Saved.Height() <= 0)
        return std::nullopt;
    const TRect *Best = nullptr;
    // Starting at 0 with a strict comparison below rules out screens that merely touch Saved, and
    // lets the earlier screen win a tie.
    long long BestArea = 0;
    for (const TRect &Screen : Screens) {
        // Each side is held at 0 before multiplying; otherwise a screen apart from Saved in both
        // directions would give two negatives and a positive area.
        const long long Width =
            std::max(0, std::min(Saved.Right, Screen.Right) - std::max(Saved.Left, Screen.Left));
        const long long Height =
            std::max(0, std::min(Saved.Bottom, Screen.Bottom) - std::max(Saved.Top, Screen.Top));
        if (Width * Height > BestArea) {
            BestArea = Width * Height;
            Best = &Screen;
        }
    }
    if (!Best)
        return std::nullopt;
    // Shrinking comes first because std::clamp needs its lower bound not to exceed the upper. On a
    // screen from 0 to 1920, a window 400 wide saved at 1800 comes back at 1520.
    const int Width = std::min(Saved.Width(), Best->Width());
    const int Height = std::min(Saved.Height(), Best->Height());
    const int Left = std::clamp(Saved.Left, Best->Left, Best->Right - Width);
    const int Top = std::clamp(Saved.Top, Best->Top, Best->Bottom - Height);
    return TRect{Left, Top, Left + Width, Top + Height};
}

} // namespace MainLayout
