#pragma once

#include "base/Rect.h"
#include "color/ColorModels.h"
#include "os/ShortCut.h"

#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QObject;
class QPainter;
class QString;
class QWidget;

namespace OS {

class TPointerWatcher;

/// A point on the desktop in physical screen pixels, the same system for the pointer,
/// the sampler and the magnifier.
struct TScreenPoint
{
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TScreenPoint &) const = default;
};

/// The largest side of an averaged square: no screen is wider, and the channel sums of
/// such a square cannot overflow.
inline constexpr int MaxSampleSize = 65535;

/// How an average treats the points of its square that cannot be read (off the screen).
enum class TUnreadablePoints
{
    /// They count as white, as the window's rule has it.
    CountAsWhite,
    /// They are left out: the average of the readable points alone, a colour that is on
    /// the screen.
    LeftOut,
};

/// What the sampler knows of the colour management behind its last colour.
struct TSampleProfile
{
    /// The colour was converted from the display's values to sRGB.
    bool Converted = false;
    /// The display's colour lies outside sRGB: the colour is the nearest sRGB one.
    bool OutsideSRGB = false;
    /// The description of the profile that converted it (may be empty).
    std::string Description;
};

/// The answer to a request for one colour: what GetColor and LastSampleProfile give.
struct TColorAnswer
{
    TColor Color = 0xFFFFFFFF;
    TSampleProfile Profile;
    /// Why the desktop gave no colour (English, whole sentences, saying what to install
    /// where something is missing); empty when it did or when the point is merely
    /// unreadable.
    std::string Problem;
};

/// Reads colours from the whole desktop.
class TColorSampler
{
public:
    virtual ~TColorSampler() = default;

    /// The largest side of a snapshot: no screen is wider.
    static constexpr int MaxSnapshotSide = 32767;

    /// Asks for the colour GetColor(X, Y, Size) gives. Answer runs once with it: at once
    /// where the program reads the screen itself (X11, the default here), later where the
    /// desktop must be asked first. It never runs once Context is gone, so a caller that
    /// ends need not cancel anything.
    virtual void RequestColor(int X, int Y, int Size, const QObject &Context,
                              std::function<void(const TColorAnswer &)> Answer);
    /// Asks for the screen rectangle Area, one image pixel per screen pixel; unreadable
    /// parts are transparent. A null image answers an empty area or one with a side above
    /// MaxSnapshotSide. Answered as RequestColor is.
    virtual void RequestSnapshot(const TRect &Area, const QObject &Context,
                                 std::function<void(const QImage &)> Answer);
    /// True when a snapshot of Area is taken: no side empty or above MaxSnapshotSide.
    static bool SnapshotFits(const TRect &Area);

    /// The colour at (X, Y) for Size 1 (or less), else the average of the Size x Size
    /// square around it: from X - Size div 2 to X - Size div 2 + Size - 1, the same for Y,
    /// so an odd square is centred and an even one has its extra column and row on the
    /// left and top. Rounded half to even; unreadable points count as white; sizes above
    /// MaxSampleSize are taken as MaxSampleSize. A single unreadable pixel, or a square
    /// without one readable point, gives 0xFFFFFFFF.
    virtual TColor GetColor(int X, int Y, int Size) = 0;

    /// Draws the screen rectangle Source stretched into Dest of Canvas, without smoothing.
    /// Dest is in Canvas's current coordinates; unreadable parts are left undrawn.
    virtual void CopyScreenRect(const TRect &Source, const TRect &Dest, QPainter &Canvas) = 0;

    /// Colour management: where the display publishes a colour profile, GetColor gives
    /// the sRGB colour while this is on (the default) and the display's own values while it
    /// is off. The magnifier always shows the display's pixels as they are.
    virtual void SetColorManaged(bool ColorManaged) { (void)ColorManaged; }
    /// How GetColor's averages treat unreadable points; CountAsWhite unless set.
    virtual void SetUnreadablePoints(TUnreadablePoints Rule) { (void)Rule; }
    /// The colour management of the last GetColor; nothing converted where the desktop
    /// publishes no profile.
    virtual TSampleProfile LastSampleProfile() const { return {}; }
};

/// Freezes the visible desktop image while the user picks from it. Only the freezer
/// changes its state; a platform step that fails changes it all the same.
class TScreenFreezer
{
public:
    virtual ~TScreenFreezer() = default;

    bool Frozen() const { return FFrozen; }

    void Freeze();
    void Unfreeze();
    void Toggle();

protected:
    virtual void DoFreeze() = 0;
    virtual void DoUnfreeze() = 0;

private:
    bool FFrozen = false;
};

/// What registering a combination with the desktop came to.
enum class THotkeyStatus
{
    /// Registered, or code 0, which registers nothing.
    Done,
    /// Another program holds the combination.
    TakenByOtherProgram,
    /// The program's other hotkey holds it.
    TakenByThisProgram,
    /// The combination would take a key from other programs (ShortCut::HotkeyProblem).
    NotAllowed,
    /// The desktop refused it for another reason, told in Reason (English, for the log and
    /// the message).
    Failed,
    /// The desktop turned out to give no global hotkeys at all: it names the service, but
    /// nothing behind it provides one (a portal without a backend for this desktop).
    Unavailable,
};

struct THotkeyResult
{
    THotkeyStatus Status = THotkeyStatus::Done;
    std::string Reason;
    bool operator==(const THotkeyResult &) const = default;
};

/// What a system-wide hotkey does; desktops that list the programs' hotkeys show it.
enum class THotkeyAction
{
    CaptureColor,
    FreezeScreen,
    /// The keys grabbed only while the screen is frozen: the arrows that move the pointer
    /// by a pixel, and Escape, which ends the freeze.
    MovePointer,
};

/// One system-wide key combination, reported through OnHotkey while registered. Nothing
/// here shows anything: results go to the owner, who tells the user.
class THotkeyGrabber
{
public:
    virtual ~THotkeyGrabber() = default;

    /// Stores Code (a shortcut code), splits it into the key and the modifiers and
    /// registers it through ApplyHotkey, dropping the old registration first; 0 registers
    /// nothing. A combination that breaks the hotkey rules is not even tried. Whatever the
    /// result, the code is kept and the grabber holds either all of the combination or none.
    THotkeyResult SetShortCut(std::uint16_t Code);
    std::uint16_t ShortCut() const { return FShortCut; }
    std::uint16_t Key() const { return FKey; }
    ShortCut::TModifier Modifiers() const { return FModifiers; }

    /// True while the desktop delivers the combination to this grabber.
    virtual bool Registered() const = 0;

    /// Lets the grabber take a key that other programs need for typing (an arrow key), for
    /// a grab that lasts only while the user picks on a frozen screen. Off by default.
    void AllowTypingKey(bool Allow) { FAllowTypingKey = Allow; }

    /// The keys as the desktop describes them, where the desktop has the last word on them
    /// and the code is only the program's wish; empty where the code is what is grabbed.
    virtual std::string DesktopTrigger() const { return {}; }
    /// True where the desktop has the last word on the keys and answers later: the code is
    /// bound only once the desktop says so, with the keys it names.
    virtual bool DesktopAssignsKeys() const { return false; }

    /// Called with the grabber as sender when the registered combination is pressed.
    std::function<void(THotkeyGrabber *Sender)> OnHotkey;

    /// Called when the grabber registers its code again by itself (the keyboard's layout
    /// changed) and the result differs from the one before.
    std::function<void(THotkeyGrabber *Sender, const THotkeyResult &Result)> OnReregistered;

    /// Reports a press: calls OnHotkey when it is set.
    void DoHotkey();

protected:
    /// Makes the desktop's registration match Key() and Modifiers(): registers them when
    /// WantsRegistration(), else holds nothing.
    virtual THotkeyResult ApplyHotkey() = 0;

    /// True when the stored code names a key and breaks no hotkey rule (or only the typing
    /// rule, where the grabber may take a typing key).
    bool WantsRegistration() const;

    /// Registers the stored code again and reports a changed result through OnReregistered.
    void Reregister();

    /// Where the desktop answers a registration later than ApplyHotkey returns: keeps Result
    /// and reports it through OnReregistered, also when it equals the last one, since the
    /// desktop may have chosen other keys (DesktopTrigger).
    void ReportLateResult(THotkeyResult Result);

private:
    bool FAllowTypingKey = false;
    std::uint16_t FShortCut = 0;
    std::uint16_t FKey = 0;
    ShortCut::TModifier FModifiers = ShortCut::TModifier::None;
    THotkeyResult FLastResult;
};

/// The desktop around the program: the pointer, other windows, stacking.
class TDesktop
{
public:
    virtual ~TDesktop() = default;

    /// The pointer position, or nothing when the desktop cannot report it.
    virtual std::optional<TScreenPoint> CursorPos() = 0;
    virtual void SetCursorPos(TScreenPoint Position) = 0;

    /// Keeps Window above others (or not) while it is shown.
    virtual void SetStayOnTop(QWidget &Window, bool StayOnTop) = 0;

    /// Asks the desktop to bring Window to the front, restored when it is minimised, as the
    /// user would from a task bar: a window that asks for itself may be refused.
    virtual void Activate(QWidget &Window) { (void)Window; }
};

/// The whole desktop's image at one moment, as the desktop handed it over: one pixel per
/// physical pixel of the layout, from the layout's top left corner.
struct TScreenImage
{
    /// Null when the desktop gave none.
    QImage Image;
    /// Why it gave none (English, whole sentences, saying what to install where something
    /// is missing); empty when it gave one.
    std::string Problem;
    /// The desktop or the user refused or cancelled, as against a desktop that cannot.
    bool Refused = false;
};

/// A colour the user chose with the desktop's own picker.
struct TPickedColor
{
    /// Nothing when none was chosen.
    std::optional<TColor> Color;
    /// Why none was (as TScreenImage::Problem); empty when the user cancelled.
    std::string Problem;
};

/// Where the desktop lets no program read the screen, the program asks it for an image of
/// the whole screen, or for one colour the user points at with the desktop's own picker.
/// Each request is answered once, from the event loop, within a bounded time; never once
/// Context is gone.
class TScreenCapture
{
public:
    virtual ~TScreenCapture() = default;

    virtual void RequestScreenImage(const QObject &Context,
                                    std::function<void(const TScreenImage &)> Answer) = 0;

    /// Called with true when the desktop turns a request for the image into a question to
    /// the user (whether Hueloft may take screenshots), with false once that is over.
    std::function<void(bool Asking)> OnDesktopAsks;

    /// True when the desktop offers a picker of its own.
    virtual bool CanPickColor() = 0;
    virtual void RequestPickedColor(const QObject &Context,
                                    std::function<void(const TPickedColor &)> Answer) = 0;
};

/// What a platform can do. The windows offer, hide or explain their commands from this
/// rather than ask which platform they have.
struct TCapabilities
{
    /// Any point of the screen can be read at any time (the pick loop, the magnifier).
    bool ReadScreen = false;
    /// The pointer's position is known wherever it is on the screen.
    bool TrackPointer = false;
    /// The program may move the pointer (Ctrl+arrows).
    bool MovePointer = false;
    /// System-wide hotkeys can be registered.
    bool GrabKeys = false;
    /// The screen image can be held still while the user picks.
    bool Freeze = false;
    /// A window can be kept above the others.
    bool StayOnTop = false;
    /// Picking happens on a surface of the program's own that shows the screen, where the
    /// desktop lets no program read the screen by itself.
    bool PickSurface = false;

    /// Every capability but the pick surface: a desktop whose screen and keys are open.
    static constexpr TCapabilities OpenDesktop() { return {true, true, true, true, true, true, false}; }
    constexpr bool operator==(const TCapabilities &) const = default;
};

/// Which part of the program starts Qt on the display; their messages differ.
enum class TDisplayClient
{
    /// The picker's window.
    Picker,
    /// The command `hueloft pick`.
    PickCommand,
};

/// Something the user should know about the session, told once at the picker's start.
struct TSessionNotice
{
    /// The identifier under which "told already" is remembered.
    std::string Id;
    /// The text (English).
    std::string Text;
};

class TDisplayStartGuard;

/// Creates the platform services; the main window gets one, tests pass fakes.
class TPlatform
{
public:
    virtual ~TPlatform() = default;
    virtual std::unique_ptr<TColorSampler> CreateColorSampler() = 0;
    virtual std::unique_ptr<TDesktop> CreateDesktop() = 0;
    /// Nothing where the desktop offers no such service.
    virtual std::unique_ptr<TScreenFreezer> CreateScreenFreezer() { return nullptr; }
    virtual std::unique_ptr<THotkeyGrabber> CreateHotkeyGrabber(THotkeyAction Action)
    {
        (void)Action;
        return nullptr;
    }
    /// Nothing where the program reads the screen itself.
    virtual std::unique_ptr<TScreenCapture> CreateScreenCapture() { return nullptr; }
    /// Nothing where the desktop cannot tell when the pointer moves: the caller then asks
    /// for the position at every tick.
    virtual std::unique_ptr<TPointerWatcher> CreatePointerWatcher();

    /// True when the desktop's display accepts a connection. Commands that read the
    /// screen ask first (Qt aborts without a display); callable before the application
    /// object exists.
    virtual bool DesktopDisplayAvailable() { return false; }

    /// What this platform can do; nothing unless a platform says otherwise.
    virtual TCapabilities Capabilities() const { return {}; }

    /// Gets Qt's start ready on this platform's display, before the application object
    /// exists: chooses Qt's platform plugin and checks that the display can be reached.
    /// Returns a guard to keep until the application object exists (it ends the program
    /// with a message should Qt fail to connect or the display not answer). Null when the
    /// display cannot be reached, with Problem set to the one line (without line end) to
    /// print on standard error.
    virtual std::unique_ptr<TDisplayStartGuard> PrepareDisplay(TDisplayClient Client, std::string &Problem);

    /// A notice to show once at the picker's start; nothing when there is none.
    virtual std::optional<TSessionNotice> StartNotice() const { return std::nullopt; }

    /// Hands what the program copied to the desktop's clipboard manager before the program
    /// ends, then gives up the clipboard as a program's end does; nothing happens when no
    /// manager runs or the program does not own the clipboard. The manager's answer is
    /// awaited for at most Limit, with the event loop running so that the manager can fetch
    /// the data. Call it once, after the main loop has ended and while the application
    /// object still exists: Qt makes the same request when the application object goes, but
    /// waits five seconds for a manager that never answers it (xfce4-clipman keeps the
    /// clipboard its own way and leaves the request unanswered), and after this call it has
    /// nothing left to hand over.
    virtual void HandClipboardToManager(std::chrono::milliseconds Limit) { (void)Limit; }
    /// Waits at most Limit, with the event loop running, for the desktop's answers to
    /// requests whose callers went, so that what the desktop wrote for them (the portal's
    /// screenshot file) is cleared away. Call it once, after the main loop has ended.
    virtual void FinishOpenRequests(std::chrono::milliseconds Limit) { (void)Limit; }
};

/// The X11 desktop's services, whatever the session says: for tests and benchmarks that
/// run on an X display of their own. The program asks CreateSessionPlatform (PlatformChoice.h).
std::unique_ptr<TPlatform> CreateDesktopPlatform();

/// Services that read nothing and grab nothing: every point is unreadable, there is no
/// pointer and no other window, hotkeys register nothing and freezing changes only the
/// state. For tests and for a desktop that offers no services.
std::unique_ptr<TPlatform> CreateNullPlatform();

/// How the null platform presents itself where it runs a real session.
struct TNullPlatformOptions
{
    /// Qt's platform plugins to try in this order, separated by semicolons ("wayland;xcb");
    /// empty leaves Qt's own choice.
    std::string QtPlugins;
    /// The line for a display that Qt cannot open, and for one that does not answer.
    std::string CannotOpenLine = "hueloft: cannot open the display";
    std::string NoAnswerLine = "hueloft: the display does not answer";
    /// Told once at the picker's start.
    std::optional<TSessionNotice> Notice;
};

/// The null platform on a real display: its services as CreateNullPlatform's, its start
/// on the display and its notice as Options say.
std::unique_ptr<TPlatform> CreateNullPlatform(TNullPlatformOptions Options);

} // namespace OS
