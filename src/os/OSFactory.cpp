// The one place that names the desktop's own services.
#include "os/ClipboardHandOver.h"
#include "os/OS.h"
#include "os/OSX11.h"

namespace OS {

std::unique_ptr<TPlatform> CreateDesktopPlatform()
{
    return std::make_unique<OSX11::TPlatform>();
}

void HandClipboardToManager(std::chrono::milliseconds Limit)
{
    OSX11::HandClipboardToManager(Limit);
}

} // namespace OS
