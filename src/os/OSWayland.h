#pragma once

// A Wayland session's services: no program may read the screen, the pointer or the keys
// there, so everything is asked of the desktop through its portal, and picking happens on
// the program's own pick surface.
#include "os/OS.h"

#include <string>

namespace OSWayland {

class TPlatform final : public OS::TPlatform
{
public:
    /// WaylandDisplay: what WAYLAND_DISPLAY names, for the messages.
    explicit TPlatform(std::string WaylandDisplay) : FWaylandDisplay(std::move(WaylandDisplay)) {}

    /// Reads one colour at a point in layout (logical) coordinates, as the desktop reports
    /// them, from a new image of the screen.
    std::unique_ptr<OS::TColorSampler> CreateColorSampler() override;
    std::unique_ptr<OS::TDesktop> CreateDesktop() override;
    std::unique_ptr<OS::TPointerWatcher> CreatePointerWatcher() override;
    std::unique_ptr<OS::THotkeyGrabber> CreateHotkeyGrabber(OS::THotkeyAction Action) override;
    std::unique_ptr<OS::TScreenCapture> CreateScreenCapture() override;
    bool DesktopDisplayAvailable() override;
    OS::TCapabilities Capabilities() const override;
    std::unique_ptr<OS::TDisplayStartGuard> PrepareDisplay(OS::TDisplayClient Client,
                                                           std::string &Problem) override;
    void FinishOpenRequests(std::chrono::milliseconds Limit) override;

private:
    std::string FWaylandDisplay;
};

} // namespace OSWayland
