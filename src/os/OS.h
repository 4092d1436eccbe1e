#pragma once

#include "base/Rect.h"
#include "color/ColorModels.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QObject;
class QPainter;
class QWidget;

namespace OS {

/// A point on the desktop in physical screen pixels, the same system for the pointer,
/// the sampler and the magnifier.
struct TScreenPoint
{
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TScreenPoint &) const = default;
};

/// Reads colours from the whole desktop.
class TColorSampler
{
public:
    virtual ~TColorSampler() = default;

    /// The colour at (X, Y) for Size 1, else the average of the Size x Size square centred
    /// there (rounded half to even; unreadable points count as white). A single unreadable
    /// pixel gives 0xFFFFFFFF.
    virtual TColor GetColor(int X, int Y, int Size) = 0;

    /// Draws the screen rectangle Source stretched into Dest of Canvas, without smoothing.
    /// Dest is in Canvas's current coordinates; unreadable parts are left undrawn.
    virtual void CopyScreenRect(const TRect &Source, const TRect &Dest, QPainter &Canvas) = 0;
};

/// Freezes the visible desktop image while the user picks from it.
class TScreenFreezer
{
public:
    virtual ~TScreenFreezer() = default;

    bool Frozen = false;

    void Freeze();
    void Unfreeze();
    void Toggle();

protected:
    virtual void DoFreeze() = 0;
    virtual void DoUnfreeze() = 0;
};

/// One system-wide key combination, reported through OnHotkey while registered.
class THotkeyGrabber
{
public:
    virtual ~THotkeyGrabber() = default;

    /// Registers Code (shortcut code; 0 registers nothing), dropping the old one first.
    virtual void SetShortCut(std::uint16_t Code) = 0;
    std::uint16_t ShortCut() const { return FShortCut; }

    std::function<void(THotkeyGrabber *Sender)> OnHotkey;

protected:
    std::uint16_t FShortCut = 0;
};

/// The desktop around the program: the pointer, other windows, stacking.
class TDesktop
{
public:
    virtual ~TDesktop() = default;

    /// The pointer position, or nothing when the desktop cannot report it.
    virtual std::optional<TScreenPoint> CursorPos() = 0;
    virtual void SetCursorPos(TScreenPoint Position) = 0;

    /// Finds a top-level window titled exactly Title, restores, raises and activates it.
    /// False when there is none.
    virtual bool ActivateWindowTitled(std::string_view Title) = 0;

    /// Keeps Window above others (or not) while it is shown.
    virtual void SetStayOnTop(QWidget &Window, bool StayOnTop) = 0;
};

/// Creates the platform services; the main window gets one, tests pass fakes.
class TPlatform
{
public:
    virtual ~TPlatform() = default;
    virtual std::unique_ptr<TColorSampler> CreateColorSampler() = 0;
    virtual std::unique_ptr<TDesktop> CreateDesktop() = 0;
    /// Nothing where the desktop offers no such service yet.
    virtual std::unique_ptr<TScreenFreezer> CreateScreenFreezer() { return nullptr; }
    virtual std::unique_ptr<THotkeyGrabber> CreateHotkeyGrabber() { return nullptr; }
};

/// The services of the desktop the program runs on (X11 here).
std::unique_ptr<TPlatform> CreateDesktopPlatform();

/// Calls OnRequest from the event loop whenever a later start of the program asks this
/// running one to come to the front (TDesktop::ActivateWindowTitled). Works while the
/// returned object lives; nothing where the desktop delivers no such requests.
std::unique_ptr<QObject> WatchActivationRequests(std::function<void()> OnRequest);

/// True when the desktop's display accepts a connection (the X display that DISPLAY
/// names). Commands that read the screen ask first: Qt aborts without a display.
bool DesktopDisplayAvailable();

} // namespace OS
