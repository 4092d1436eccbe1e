// The one place that names the desktops' own services and picks one for the session.
#include "os/OS.h"
#include "os/OSWayland.h"
#include "os/OSX11.h"
#include "os/PlatformChoice.h"

#include <utility>

namespace OS {

namespace {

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
        return std::make_unique<OSWayland::TPlatform>(Environment.WaylandDisplay);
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
