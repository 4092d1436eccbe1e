#pragma once

// The headless Wayland desktop that tests/support/wayland-session made around this test
// program (CMake's hueloft_wayland_test registers it so): the built picker started there in
// a fresh home, known colours shown in windows, keys pressed with wtype, the screen read with
// grim, the clipboard with wl-paste, the windows listed by sway, a pointer moved and clicked
// with a virtual pointer, and a screenshot taken through the desktop's portal as a program
// takes one.
#include "support/PickerOnDisplay.h"
#include "support/RunProgram.h"
#include "support/XvfbServer.h"

#include <QImage>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

/// A rectangle in the desktop's layout (logical) pixels.
struct TLayoutRect
{
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

/// A window as sway places it.
struct TDesktopWindow
{
    std::string AppId;
    std::string Title;
    std::string Output;
    TLayoutRect Rect;
    bool Focused = false;
    bool Fullscreen = false;
    bool Floating = false;
};

class TWaylandDesktop
{
public:
    /// Reads what wayland-session says of its desktop.
    TWaylandDesktop();

    /// False outside wayland-session: the test cannot run there.
    bool Running() const { return FRunning; }
    /// The output's scale, its size in physical pixels and in layout pixels.
    double Scale() const { return FScale; }
    int PhysicalWidth() const { return FPhysicalWidth; }
    int PhysicalHeight() const { return FPhysicalHeight; }
    int Width() const;
    int Height() const;
    /// The desktop's background colour, "rrggbb".
    const std::string &Background() const { return FBackground; }

    /// Call from the test's SetUp: a fresh home with the settings below it (the close
    /// question answered, a language chosen), a fixed locale, and the session's own
    /// platform for the programs the test starts: no HUELOFT_PLATFORM, QT_QPA_PLATFORM or
    /// DISPLAY, XDG_SESSION_TYPE=wayland.
    void Prepare();
    std::string HomePath() const { return FHome.path().toStdString(); }

    /// Shows a window of Colour ("rrggbb") whose inside covers Where, with the keyboard
    /// focus, running Command (by default it only waits), and returns once the screen shows
    /// it: its app id, or empty (and the test fails) when it did not show.
    std::string ShowColour(const std::string &Colour, TLayoutRect Where,
                           const std::vector<std::string> &Command = {}) const;
    /// Closes the windows whose app id is AppId.
    void CloseWindow(const std::string &AppId) const;

    /// Every window on the desktop.
    std::vector<TDesktopWindow> Windows() const;
    /// The window with the keyboard focus.
    std::optional<TDesktopWindow> FocusedWindow() const;

    /// The colour at layout point (X, Y), "rrggbb": the physical pixel at its top left
    /// corner. Empty when it cannot be read.
    std::string PixelAt(int X, int Y) const;
    /// The whole output in physical pixels, as grim reads it; null when it cannot be read.
    QImage Screen() const;
    /// The colour at physical pixel (X, Y) of the output, "rrggbb"; empty outside it.
    std::string PhysicalPixelAt(int X, int Y) const;

    /// The clipboard's text; empty when nothing holds it.
    std::string Clipboard() const;
    /// Types Text into the focused window.
    void Type(const std::string &Text) const;
    /// Presses and releases Key (an XKB key name: Return, Escape, Left, F5, a) with
    /// Modifiers held (shift, ctrl, alt, logo). wtype's key map has one level, so Shift
    /// with "a" arrives as Shift and the key a, never as "A": type "A" for the letter.
    void PressKey(const std::string &Key, const std::vector<std::string> &Modifiers = {}) const;
    /// Puts a pointer on the desktop, which has no input device of its own, resting at layout
    /// point (X, Y) until the returned process ends, and returns once the desktop draws it
    /// there (the test fails when it does not).
    TChildProcess RestPointer(int X, int Y) const;
    /// Clicks the left button where the pointer rests.
    void Click() const;

    /// Runs a sway command; its reply.
    std::string Sway(const std::string &Command) const;

    /// The built picker, started on this desktop with the environment Prepare made.
    TChildProcess StartPicker(const std::vector<std::string> &Args = {}) const;
    /// Runs the built picker to its end (a command of its command line).
    TRunResult RunPicker(const std::vector<std::string> &Args) const;

    /// A non-interactive screenshot through the desktop's Screenshot portal, taken as a
    /// program takes one; Uri gets the file it named. A null image (and the test fails) when
    /// the portal refused or did not answer within 10 s. Needs a QCoreApplication.
    QImage PortalScreenshot(std::string *Uri = nullptr) const;

private:
    bool FRunning = false;
    double FScale = 1;
    int FPhysicalWidth = 0;
    int FPhysicalHeight = 0;
    std::string FBackground;
    QTemporaryDir FHome;
};

/// "rrggbb" of a pixel of Image; empty outside it.
std::string ColourText(const QImage &Image, int X, int Y);

} // namespace TestSupport
