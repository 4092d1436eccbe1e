// The one place that names the desktops' own services and picks one for the session.
#include "os/OS.h"
#include "os/OSX11.h"
#include "os/PlatformChoice.h"

#include <utility>

namespace OS {

namespace {

// Until the program has Wayland services of its own it runs there without any, in a
// window of the session's own kind; the plugin for X11 stands in where Qt has none for
// Wayland, so that the window still comes up through XWayland.
std::unique_ptr<TPlatform> CreateWaylandStandIn()
{
    TNullPlatformOptions Options;
    Options.QtPlugins = "wayland;xcb";
    Options.CannotOpenLine = "hueloft: cannot open the display of this Wayland session";
    Options.NoAnswerLine = "hueloft: the display of this Wayland session does not answer";
    Options.Notice = TSessionNotice{
        "WaylandNotice",
        "This is a Wayland session. Wayland lets no program see the pixels, the pointer or the keys "
        "of other programs, and Hueloft cannot yet ask the desktop for them, so it cannot pick "
        "colours from the screen in this session, outside its own windows or in them. Typed values, "
        "the colour list, the mixer and the other tools work as usual.\n\n"
        "To pick colours anywhere on the screen, log in to an X11 (Xorg) session."};
    return CreateNullPlatform(std::move(Options));
}

// The null platform by request: Qt's own choice of display, and the offscreen one where
// the session names none, so that the program still starts without any display.
std::unique_ptr<TPlatform> CreateRequestedNull(const TSessionEnvironment &Environment)
{
    TNullPlatformOptions Options;
    if (Environment.QtPlatform.empty() && Environment.Display.empty() && Environment.WaylandDisplay.empty())
        Options.QtPlugins = "offscreen";
    return CreateNullPlatform(std::move(Options));
}

} // namespace

std::unique_ptr<TPlatform> CreatePlatform(TPlatformKind Kind, const TSessionEnvironment &Environment)
{
    switch (Kind) {
    case TPlatformKind::X11:
        return std::make_unique<OSX11::TPlatform>(Environment.Display);
    case TPlatformKind::Wayland:
        return CreateWaylandStandIn();
    case TPlatformKind::Null:
        break;
    }
    return CreateRequestedNull(Environment);
}

std::unique_ptr<TPlatform> CreateSessionPlatform(std::string &Error)
{
    const TSessionEnvironment Environment = TSessionEnvironment::OfThisProcess();
    TPlatformChoice Choice = ChoosePlatform(Environment);
    if (!Choice.Error.empty()) {
        Error = std::move(Choice.Error);
        return nullptr;
    }
    return CreatePlatform(Choice.Kind, Environment);
}

std::unique_ptr<TPlatform> CreateDesktopPlatform()
{
    return std::make_unique<OSX11::TPlatform>(TSessionEnvironment::OfThisProcess().Display);
}

} // namespace OS
