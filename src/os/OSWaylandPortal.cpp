// The desktop portal's services for the Wayland platform.
#include "os/OSWaylandPortal.h"

#include "os/OSWaylandPortalScreenshot.h"
#include "os/OSWaylandPortalShortcuts.h"

namespace OSWayland {

std::unique_ptr<OS::TScreenCapture> CreatePortalScreenCapture()
{
    return Portal::CreateScreenCapture();
}

bool PortalOffersGlobalShortcuts()
{
    return Portal::OffersGlobalShortcuts();
}

std::unique_ptr<OS::THotkeyGrabber> CreatePortalHotkeyGrabber(OS::THotkeyAction Action)
{
    return Portal::CreateHotkeyGrabber(Action);
}

} // namespace OSWayland
