// The program's place on the X desktop: whether the display can be reached, and its
// services.
#include "os/OSX11.h"

#include "os/OSX11Xcb.h"

#include <utility>

namespace OSX11 {

bool DisplayAvailable()
{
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

std::unique_ptr<OS::THotkeyGrabber> TPlatform::CreateHotkeyGrabber()
{
    return std::make_unique<THotkeyGrabber>();
}

bool TPlatform::DesktopDisplayAvailable()
{
    return DisplayAvailable();
}

} // namespace OSX11
