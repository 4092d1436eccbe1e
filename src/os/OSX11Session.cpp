// The program's place on the X desktop: whether the display can be reached, and its
// services.
#include "os/OSX11.h"

#include "os/DisplayStartGuard.h"
#include "os/OSX11Xcb.h"

#include <QByteArray>

#include <utility>

namespace OSX11 {

// Checks that an X display can be opened and makes the platform's X11 services. The check uses a
// connection of its own and closes it before returning. PrepareDisplay builds its guard before the
// check, then returns either the guard or null with Problem filled; Problem is untouched on
// success.
bool DisplayAvailable()
{
    // A null name makes xcb take the display from DISPLAY.
    xcb_connection_t *Connection = xcb_connect(nullptr, nullptr);
    // A failed connect still returns an object that must be released.
    const bool Available = Connection && !xcb_connection_has_error(Connection);
    if (Connection)
        xcb_disconnect(Connection);
    return Available;
}

std::unique_ptr<OS::TColorSampler> TPlatform::CreateColorSampler()
{
    return std::make_unique<TColorSampler>();
}

std::unique_ptr<OS::TDesktop> TPlatform::CreateDesktop()
{
    return std::make_unique<TDesktop>();
}

std::unique_ptr<OS::TScreenFreezer> TPlatform::CreateScreenFreezer()
{
    return std::make_unique<TScreenFreezer>();
}

std::unique_ptr<OS::THotkeyGrabber> TPlatform::CreateHotkeyGrabber(OS::THotkeyAction)
{
    return std::make_unique<THotkeyGrabber>();
}

bool TPlatform::DesktopDisplayAvailable()
{
    return DisplayAvailable();
}

std::unique_ptr<OS::TDisplayStartGuard> TPlatform::PrepareDisplay(OS::TDisplayClient Client,
                                                                  std::string &Problem)
{
    const std::string &Display = FDisplay;
    const std::string CannotOpen =
        Client == OS::TDisplayClient::Picker
            ? "hueloft: the picker needs an X display, and the X display \"" + Display + "\" cannot be opened"
            : std::string("hueloft: cannot open the X display");
    auto Guard = std::make_unique<OS::TDisplayStartGuard>(
        CannotOpen, "hueloft: the X display \"" + Display + "\" does not answer", QByteArrayLiteral("xcb"));
    if (DisplayAvailable())
        return Guard;
    Guard.reset();
    // Only the picker with an empty FDisplay gets the message about DISPLAY; with ":1" it gets
    // CannotOpen, which names ":1".
    Problem = Client == OS::TDisplayClient::Picker && Display.empty()
                  ? "hueloft: the picker needs an X display, and none is set (DISPLAY is empty)"
                  : CannotOpen;
    return nullptr;
}

void TPlatform::HandClipboardToManager(std::chrono::milliseconds Limit)
{
    // The qualification picks the namespace's function; the bare name would find this member and
    // call itself without end.
    OSX11::HandClipboardToManager(Limit);
}

} // namespace OSX11
