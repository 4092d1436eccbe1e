// The Wayland platform: the desktop portal for the screen and the hotkeys, Qt's Wayland
// plugin for the windows.
#include "os/OSWayland.h"

#include "os/DisplayStartGuard.h"
#include "os/ImageSampler.h"
#include "os/OSWaylandPortal.h"
#include "os/OSWaylandPortalRequest.h"
#include "os/PointerWatcher.h"
#include "os/ScreenLayout.h"
#include "os/ScreenPixels.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace OSWayland {

namespace {

// Where the desktop gives no image, nothing can be read: the colour is unreadable, and the
// problem says why.
OS::TColorAnswer ColorFromImage(const OS::TScreenImage &Shot, int X, int Y, int Size,
                                OS::TUnreadablePoints Unreadable)
{
    if (Shot.Image.isNull())
        return {OS::UnreadableColor, {}, Shot.Problem};
    const std::optional<OS::TLayoutImageMap> Map =
        OS::TLayoutImageMap::ForScreens(Shot.Image.width(), Shot.Image.height());
    if (!Map)
        return {
            OS::UnreadableColor, {}, "The desktop's screen image does not match the layout of its screens."};
    const OS::TScreenPoint Pixel = Map->ToImage(X, Y);
    OS::TImageSampler Sampler(Shot.Image);
    Sampler.SetUnreadablePoints(Unreadable);
    return {Sampler.GetColor(Pixel.X, Pixel.Y, Size), {}, {}};
}

// Asks for a new image of the screen for every colour: a session where nothing may read
// the screen by itself has no other way to a point outside the program's windows.
class TPortalColorSampler final : public OS::TColorSampler
{
public:
    void RequestColor(int X, int Y, int Size, const QObject &Context,
                      std::function<void(const OS::TColorAnswer &)> Answer) override
    {
        if (!FCapture)
            FCapture = CreatePortalScreenCapture();
        if (!FCapture) {
            Answer({OS::UnreadableColor, {}, "This desktop offers no way to read the screen."});
            return;
        }
        FCapture->RequestScreenImage(Context, [X, Y, Size, Unreadable = FUnreadablePoints,
                                               Answer = std::move(Answer)](const OS::TScreenImage &Shot) {
            Answer(ColorFromImage(Shot, X, Y, Size, Unreadable));
        });
    }
    void SetUnreadablePoints(OS::TUnreadablePoints Rule) override { FUnreadablePoints = Rule; }
    // Only the desktop's answer to a request has the screen.
    TColor GetColor(int, int, int) override { return OS::UnreadableColor; }
    void CopyScreenRect(const TRect &, const TRect &, QPainter &) override {}

private:
    std::unique_ptr<OS::TScreenCapture> FCapture;
    OS::TUnreadablePoints FUnreadablePoints = OS::TUnreadablePoints::CountAsWhite;
};

// No program may know or move the pointer outside its windows, nor keep one above others.
class TDesktop final : public OS::TDesktop
{
public:
    std::optional<OS::TScreenPoint> CursorPos() override { return std::nullopt; }
    void SetCursorPos(OS::TScreenPoint) override {}
    void SetStayOnTop(QWidget &, bool) override {}
};

// The pointer is never seen outside the program's windows: it never moves, so the pick loop
// sleeps instead of asking at every tick.
class TUnseenPointer final : public OS::TPointerWatcher
{
};

// The compositor's socket: WAYLAND_DISPLAY names it inside XDG_RUNTIME_DIR, or is a path.
std::string SocketPath(const std::string &WaylandDisplay)
{
    const std::string Name = WaylandDisplay.empty() ? std::string("wayland-0") : WaylandDisplay;
    if (Name.front() == '/')
        return Name;
    const char *RuntimeDir = std::getenv("XDG_RUNTIME_DIR");
    return RuntimeDir && *RuntimeDir ? std::string(RuntimeDir) + "/" + Name : std::string();
}

} // namespace

std::unique_ptr<OS::TColorSampler> TPlatform::CreateColorSampler()
{
    return std::make_unique<TPortalColorSampler>();
}

std::unique_ptr<OS::TPointerWatcher> TPlatform::CreatePointerWatcher()
{
    return std::make_unique<TUnseenPointer>();
}

std::unique_ptr<OS::TDesktop> TPlatform::CreateDesktop()
{
    return std::make_unique<TDesktop>();
}

std::unique_ptr<OS::THotkeyGrabber> TPlatform::CreateHotkeyGrabber(OS::THotkeyAction Action)
{
    // The desktop lists the program's two commands; the pointer is never the program's to move.
    if (Action == OS::THotkeyAction::MovePointer || !PortalOffersGlobalShortcuts())
        return nullptr;
    return CreatePortalHotkeyGrabber(Action);
}

std::unique_ptr<OS::TScreenCapture> TPlatform::CreateScreenCapture()
{
    return CreatePortalScreenCapture();
}

bool TPlatform::DesktopDisplayAvailable()
{
    const std::string Path = SocketPath(FWaylandDisplay);
    sockaddr_un Address{};
    if (Path.empty() || Path.size() >= sizeof Address.sun_path)
        return false;
    Address.sun_family = AF_UNIX;
    std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
    const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0)
        return false;
    const bool Connected =
        ::connect(Socket, reinterpret_cast<const sockaddr *>(&Address), sizeof Address) == 0;
    ::close(Socket);
    return Connected;
}

OS::TCapabilities TPlatform::Capabilities() const
{
    OS::TCapabilities Can;
    Can.PickSurface = true;
    // The portal is asked on the application's event loop; before the application object
    // exists (a command deciding whether it can run at all) the keys are not its concern.
    Can.GrabKeys = QCoreApplication::instance() && PortalOffersGlobalShortcuts();
    return Can;
}

std::unique_ptr<OS::TDisplayStartGuard> TPlatform::PrepareDisplay(OS::TDisplayClient, std::string &Problem)
{
    const std::string Name = FWaylandDisplay.empty() ? std::string("wayland-0") : FWaylandDisplay;
    const std::string CannotOpen = "hueloft: cannot open the Wayland display \"" + Name + "\"";
    if (!DesktopDisplayAvailable()) {
        Problem = CannotOpen;
        return nullptr;
    }
    return std::make_unique<OS::TDisplayStartGuard>(
        CannotOpen, "hueloft: the Wayland display \"" + Name + "\" does not answer",
        QByteArrayLiteral("wayland"));
}

void TPlatform::FinishOpenRequests(std::chrono::milliseconds Limit)
{
    Portal::TRequest::WaitForUnwantedAnswers(Limit);
}

} // namespace OSWayland
