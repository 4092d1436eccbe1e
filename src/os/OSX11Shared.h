#pragma once

// What the X11 services of one process tell each other: the areas the samplers read, which
// the pointer watcher watches for changes, and the frozen screen with its sign, which the
// samplers read past. Internal to the X11 files.
#include "base/Rect.h"
#include "os/OS.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OSX11 {

/// Told of every area a sampler of the process reads.
class TReadListener
{
public:
    virtual void AreaRead(const TRect &Area) = 0;

protected:
    ~TReadListener() = default;
};

/// The areas of the root that the samplers of the process read last, newest last, and the
/// one listener told of each read.
class TScreenReads
{
public:
    static TScreenReads &Instance();

    void Record(const TRect &Area);
    /// The remembered areas that hold (X, Y).
    std::vector<TRect> Holding(OS::TScreenPoint Point) const;
    void SetListener(TReadListener *Listener) { FListener = Listener; }
    TReadListener *Listener() const { return FListener; }

    /// How many areas are remembered: the sample square and the magnifier's area of the
    /// last few places, whichever the reader asked for last.
    static constexpr std::size_t Remembered = 8;

private:
    std::vector<TRect> FRecent;
    TReadListener *FListener = nullptr;
};

/// The frozen screen while the freezer shows one: the server-side copy of the root, and the
/// parts of the screen that its sign covers, where the samplers read the copy instead.
struct TFrozenImage
{
    xcb_pixmap_t Pixmap = XCB_NONE;
    int Width = 0;
    int Height = 0;
    std::vector<TRect> Sign;
};
TFrozenImage &FrozenImage();

struct TPixelFormat;
/// The layout of the pixels of Screen's root window.
TPixelFormat RootPixelFormat(xcb_connection_t *Connection, const xcb_screen_t &Screen);

/// The outputs' areas on the root in Xinerama order; the whole root without Xinerama.
std::vector<TRect> OutputAreas(xcb_connection_t *Connection);

/// Where the program's visible top-level windows lie on the root, as the root's children
/// that hold them (the window manager's frames, or the windows themselves).
std::vector<xcb_window_t> OwnTopLevels(xcb_connection_t *Connection, xcb_window_t Root);
/// The areas of Windows (children of the root) on the root; one round trip for all.
std::vector<TRect> WindowAreas(xcb_connection_t *Connection, const std::vector<xcb_window_t> &Windows);

/// Where the program's visible top-level windows' insides lie on the root: what the
/// program itself paints. One round trip for all.
std::vector<TRect> OwnPaintedAreas(xcb_connection_t *Connection, xcb_window_t Root);

/// True when Inner lies wholly inside Outer.
constexpr bool Contains(const TRect &Outer, const TRect &Inner)
{
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
           Inner.Bottom <= Outer.Bottom;
}

/// The common part of A and B; empty (zero or negative size) when they do not meet.
constexpr TRect Intersection(const TRect &A, const TRect &B)
{
    return {A.Left > B.Left ? A.Left : B.Left, A.Top > B.Top ? A.Top : B.Top,
            A.Right < B.Right ? A.Right : B.Right, A.Bottom < B.Bottom ? A.Bottom : B.Bottom};
}

constexpr bool IsEmpty(const TRect &Rect)
{
    return Rect.Width() <= 0 || Rect.Height() <= 0;
}

} // namespace OSX11
