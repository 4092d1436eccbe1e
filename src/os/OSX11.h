#pragma once

#include "os/OS.h"
#include "os/OutputProfiles.h"
#include "os/PointerWatcher.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QImage;
class QObject;
class QTimer;
class TColorProfile;
struct xcb_connection_t;

// The platform services on an X11 desktop, spoken to through xcb on Qt's own connection
// so that every position is in physical pixels.
namespace OSX11 {

class TScreenWatch;

/// True when a connection to the X display that DISPLAY names can be opened.
bool DisplayAvailable();

/// The clipboard's hand-over to the clipboard manager at the end (see
/// OS::TPlatform::HandClipboardToManager).
void HandClipboardToManager(std::chrono::milliseconds Limit);

/// Qt's X connection, or null when the application does not run on X11 (or has no
/// application object).
xcb_connection_t *QtConnection();

/// The layout of the pixels of a Z-format image of the root window: the root visual's
/// channel masks, the bits per pixel and scanline padding of its depth, and the server's
/// image byte order.
struct TPixelFormat
{
    int BitsPerPixel = 32;
    int ScanlinePad = 32; ///< each row is padded to a multiple of this many bits
    bool MostSignificantByteFirst = false;
    std::uint32_t RedMask = 0x00FF0000;
    std::uint32_t GreenMask = 0x0000FF00;
    std::uint32_t BlueMask = 0x000000FF;

    /// True for whole-byte pixels (8, 16, 24 or 32 bits) with a mask for every channel;
    /// images in other formats are unreadable.
    bool Decodable() const;
};

/// The length in bytes of one row of a Z-format image Width pixels wide.
std::size_t BytesPerLine(const TPixelFormat &Format, int Width);

/// The colour of pixel (X, Y) of a Z-format image Width pixels wide. Channels narrower or
/// wider than 8 bits are scaled to 0..255 and rounded. 0xFFFFFFFF (unreadable) when the
/// format cannot be decoded or the pixel lies outside Data.
TColor DecodePixel(const TPixelFormat &Format, std::span<const std::uint8_t> Data, int Width, int X, int Y);

/// The pixel value of Color (0x00BBGGRR) in Format; channels narrower than 8 bits are rounded.
std::uint32_t EncodePixel(const TPixelFormat &Format, TColor Color);

/// The whole image as opaque RGB (a null image when the format cannot be decoded or Data
/// is too short).
QImage DecodeImage(const TPixelFormat &Format, std::span<const std::uint8_t> Data, int Width, int Height);

/// The ICC profiles that colour management publishes on the root window ("ICC Profiles in
/// X"): _ICC_PROFILE for the first output, _ICC_PROFILE_1, _ICC_PROFILE_2, ... for the
/// others in Xinerama order (one output, the whole root, without Xinerama). Read when made
/// and again after one of the properties or the outputs changed; a property is
/// read only when it is at most MaxColorProfileSize long. A profile that cannot be used is
/// reported once on standard error and its output keeps the display's own values.
class TDisplayProfiles
{
public:
    TDisplayProfiles(xcb_connection_t *Connection, std::uint32_t Root);
    ~TDisplayProfiles();
    TDisplayProfiles(const TDisplayProfiles &) = delete;
    TDisplayProfiles &operator=(const TDisplayProfiles &) = delete;

    /// The profile of the output that holds (X, Y); null when that output has none or no
    /// output holds the point.
    const TColorProfile *ProfileAt(int X, int Y);
    /// The outputs are read again before the next answer (a monitor came, went or moved).
    void MarkOutputsStale() { FOutputsStale = true; }
    /// The profiles are read again before the next answer.
    void MarkProfilesStale() { FProfilesStale = true; }

private:
    class TEventFilter;
    void ReadOutputs();
    void ReadProfiles();
    bool IsProfileProperty(std::uint32_t Atom) const;

    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
    bool FOutputsStale = true;
    bool FProfilesStale = true;
    OS::TOutputProfiles FOutputs;
    // The root window's property of each output, in the order of FOutputs.
    std::vector<std::uint32_t> FProperties;
    std::unique_ptr<TEventFilter> FEventFilter;
};

/// Reads the root window of Qt's default X screen with one image request per call.
class TColorSampler final : public OS::TColorSampler
{
public:
    /// On Qt's connection; without one every point is unreadable.
    TColorSampler();
    ~TColorSampler() override;
    TColorSampler(const TColorSampler &) = delete;
    TColorSampler &operator=(const TColorSampler &) = delete;

    /// Size below 1 reads one pixel. Where the output that holds (X, Y) has a profile and
    /// colour management is on, the average of the display's values converted to sRGB.
    TColor GetColor(int X, int Y, int Size) override;
    void CopyScreenRect(const TRect &Source, const TRect &Dest, QPainter &Canvas) override;
    /// Answers at once, with the decoded image itself where the whole area is readable.
    void RequestSnapshot(const TRect &Area, const QObject &Context,
                         std::function<void(const QImage &)> Answer) override;
    void SetColorManaged(bool ColorManaged) override { FColorManaged = ColorManaged; }
    void SetUnreadablePoints(OS::TUnreadablePoints Rule) override { FUnreadablePoints = Rule; }
    OS::TSampleProfile LastSampleProfile() const override { return FLastSampleProfile; }

    /// The root window's size in physical pixels as last read from the server.
    int RootWidth() const { return FRootWidth; }
    int RootHeight() const { return FRootHeight; }
    const TPixelFormat &PixelFormat() const { return FFormat; }

private:
    struct TScreenImage;
    std::unique_ptr<TScreenImage> ReadScreen(const TRect &Area);
    std::unique_ptr<TScreenImage> ReadClipped(std::int64_t Left, std::int64_t Top, std::int64_t Right,
                                              std::int64_t Bottom);
    void ReadPastFrozenSign(TScreenImage &Image);
    bool RefreshRootSize();
    TColor DeviceColor(int X, int Y, int Size);

    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
    int FRootWidth = 0;
    int FRootHeight = 0;
    bool FRootSizeStale = false;
    TPixelFormat FFormat;
    bool FColorManaged = true;
    OS::TUnreadablePoints FUnreadablePoints = OS::TUnreadablePoints::CountAsWhite;
    OS::TSampleProfile FLastSampleProfile;
    std::unique_ptr<TDisplayProfiles> FProfiles;
    // Receives Qt's screen-change signals, which mark the cached root size stale.
    std::unique_ptr<QObject> FScreenWatch;
};

/// The pointer, window search and stacking on the X desktop.
class TDesktop final : public OS::TDesktop
{
public:
    TDesktop();
    ~TDesktop() override;
    TDesktop(const TDesktop &) = delete;
    TDesktop &operator=(const TDesktop &) = delete;

    std::optional<OS::TScreenPoint> CursorPos() override;
    /// Coordinates are clamped to the protocol's 16-bit range.
    void SetCursorPos(OS::TScreenPoint Position) override;
    /// _NET_WM_STATE_ABOVE: asked of the window manager while Window is mapped, written
    /// into the property while it is not (Qt keeps it when it maps the window).
    void SetStayOnTop(QWidget &Window, bool StayOnTop) override;
    /// Maps Window again when the manager holds it iconic, then asks for it with
    /// _NET_ACTIVE_WINDOW as a pager does.
    void Activate(QWidget &Window) override;

private:
    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
};

/// One key combination grabbed on the root window: the key's every keycode with the
/// modifiers, and with each combination of Caps Lock, Num Lock and (when a modifier holds
/// it) Scroll Lock. Meta is the modifier that holds Super; a keyboard without one refuses
/// Meta combinations rather than grab the key alone. The grabbers of the process share one
/// registry of what each holds, since the X server lets a client grab its own combination
/// twice. Key events come through a native event filter on the GUI thread; a keyboard
/// mapping change (xmodmap) or a new XKB keymap (setxkbmap, a layout switch) grabs the new
/// keycodes once the burst of notifications has settled.
class THotkeyGrabber final : public OS::THotkeyGrabber
{
public:
    /// On Qt's connection; without one nothing is ever registered.
    THotkeyGrabber();
    ~THotkeyGrabber() override;
    THotkeyGrabber(const THotkeyGrabber &) = delete;
    THotkeyGrabber &operator=(const THotkeyGrabber &) = delete;

    bool Registered() const override;

    /// The (keycode, modifier mask) pairs this grabber holds on the server.
    struct TGrab
    {
        std::uint8_t Keycode = 0;
        std::uint16_t Modifiers = 0;
        constexpr auto operator<=>(const TGrab &) const = default;
    };
    const std::vector<TGrab> &Grabs() const { return FGrabs; }

protected:
    OS::THotkeyResult ApplyHotkey() override;

private:
    class TEventFilter;
    void Release();
    void Regrab();
    /// The grabs Key() and Modifiers() need on the keyboard as it is now; none, with
    /// Refusal set, where a modifier cannot be grabbed.
    std::vector<TGrab> WantedGrabs(OS::THotkeyResult &Refusal) const;

    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
    bool FRegistered = false;
    std::vector<TGrab> FGrabs;
    struct TKeySymbols;
    std::unique_ptr<TKeySymbols> FKeySymbols;
    std::unique_ptr<TEventFilter> FEventFilter;
};

/// Holds the screen still with a copy of it: one capture of the whole root, shown as
/// the background of an override-redirect window that takes no input and no focus,
/// stacked just below the program's own windows. Reading the screen while it is shown
/// reads the copy. A striped frame round each output, in windows of the same kind just
/// above the copy, shows that the screen is frozen; the samplers of the process read the
/// copy where the frame lies, so no sample ever holds it. Unfreezing (or the freezer's end)
/// removes the windows.
class TScreenFreezer final : public OS::TScreenFreezer
{
public:
    /// On Qt's connection; without one freezing changes only the state.
    TScreenFreezer();
    ~TScreenFreezer() override;
    TScreenFreezer(const TScreenFreezer &) = delete;
    TScreenFreezer &operator=(const TScreenFreezer &) = delete;

    /// The window that shows the frozen image, 0 while unfrozen.
    std::uint32_t Window() const { return FWindow; }
    /// The windows of the frame that shows that the screen is frozen; none while unfrozen.
    const std::vector<std::uint32_t> &SignWindows() const { return FSignWindows; }

    /// The width of the frame round each output, in physical pixels.
    static constexpr int SignWidth = 4;

protected:
    void DoFreeze() override;
    void DoUnfreeze() override;

private:
    void ShowSign();
    std::uint32_t SignPattern();
    /// The lowest of the root's children that hold the program's windows; none without them.
    std::uint32_t LowestOwnWindow();
    void StackBelow(std::uint32_t Window, std::uint32_t Sibling);
    void Remove();

    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
    std::uint8_t FDepth = 0;
    std::uint32_t FVisual = 0;
    TPixelFormat FFormat;
    std::uint32_t FWindow = 0;
    std::uint32_t FPixmap = 0;
    std::vector<std::uint32_t> FSignWindows;
};

/// Follows the pointer through XInput 2 raw motion on the root window, which the server
/// sends for every move of a pointing device and which costs no request while the pointer
/// rests. The first raw motion is reported and the watcher stops listening until it is
/// rearmed, so that a moving pointer does not wake the program for every step while the
/// reader follows it anyway. A warp (XWarpPointer from another program) makes no raw
/// motion, so while armed the watcher also asks for the position once every
/// FallbackCheckInterval and reports a change. Where the server has the DAMAGE extension,
/// a change of what was read around the resting pointer is reported too (TScreenWatch).
class TPointerWatcher final : public OS::TPointerWatcher
{
public:
    /// On Qt's connection; without one nothing is reported, without XInput 2.2 only the
    /// slow check reports.
    TPointerWatcher();
    ~TPointerWatcher() override;
    TPointerWatcher(const TPointerWatcher &) = delete;
    TPointerWatcher &operator=(const TPointerWatcher &) = delete;

    static constexpr std::chrono::milliseconds FallbackCheckInterval{1000};

    /// True when the server offers raw motion to this watcher.
    bool FollowsRawMotion() const { return FXInputOpcode != 0; }
    /// True while the watcher waits for the next move (raw motion selected).
    bool Armed() const { return FArmed; }
    /// True when changes of the screen under the resting pointer are reported.
    bool WatchesScreen() const;

protected:
    /// Listens again and asks once where the pointer is: a move made while nothing
    /// listened is reported at once.
    void DoRearm(OS::TScreenPoint Position) override;

private:
    class TEventFilter;
    void RawMotion();
    void Listen(bool Listen);
    std::optional<OS::TScreenPoint> QueryPosition();
    void CheckPosition();

    xcb_connection_t *FConnection = nullptr;
    std::uint32_t FRoot = 0;
    std::uint8_t FXInputOpcode = 0;
    bool FArmed = false;
    std::optional<OS::TScreenPoint> FLastChecked;
    std::unique_ptr<TEventFilter> FEventFilter;
    std::unique_ptr<QTimer> FCheckTimer;
    std::unique_ptr<TScreenWatch> FScreenWatch;
};

/// The X11 desktop's services on Qt's connection.
class TPlatform final : public OS::TPlatform
{
public:
    /// Display: what DISPLAY names, for the messages (xcb reads DISPLAY itself).
    explicit TPlatform(std::string Display) : FDisplay(std::move(Display)) {}

    std::unique_ptr<OS::TColorSampler> CreateColorSampler() override;
    std::unique_ptr<OS::TDesktop> CreateDesktop() override;
    std::unique_ptr<OS::TScreenFreezer> CreateScreenFreezer() override;
    std::unique_ptr<OS::THotkeyGrabber> CreateHotkeyGrabber(OS::THotkeyAction Action) override;
    std::unique_ptr<OS::TPointerWatcher> CreatePointerWatcher() override;
    /// The X display that DISPLAY names accepts a connection.
    bool DesktopDisplayAvailable() override;
    /// Everything but the pick surface.
    OS::TCapabilities Capabilities() const override { return OS::TCapabilities::OpenDesktop(); }
    /// Qt's X11 plugin whatever the session exports (the services speak X11 on Qt's
    /// connection), and the X display that DISPLAY names.
    std::unique_ptr<OS::TDisplayStartGuard> PrepareDisplay(OS::TDisplayClient Client,
                                                           std::string &Problem) override;
    void HandClipboardToManager(std::chrono::milliseconds Limit) override;

private:
    std::string FDisplay;
};

} // namespace OSX11
