// Placeholder until the portal client lands: a desktop that offers nothing.
#include "os/OSWaylandPortal.h"

namespace OSWayland {

std::unique_ptr<OS::TScreenCapture> CreatePortalScreenCapture()
{
    return nullptr;
}

bool PortalOffersGlobalShortcuts()
{
    return false;
}

std::unique_ptr<OS::THotkeyGrabber> CreatePortalHotkeyGrabber(OS::THotkeyAction)
{
    return nullptr;
}

} // namespace OSWayland
