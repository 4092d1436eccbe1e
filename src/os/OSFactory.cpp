#include "os/OS.h"
#include "os/OSX11.h"

namespace OS {

namespace {

// The X11 desktop. The screen freezer and the hotkey grabbers are not offered yet, so
// their factories keep the base class's answer of nothing.
class TX11Platform final : public TPlatform
{
public:
    std::unique_ptr<TColorSampler> CreateColorSampler() override
    {
        return std::make_unique<OSX11::TColorSampler>();
    }
    std::unique_ptr<TDesktop> CreateDesktop() override { return std::make_unique<OSX11::TDesktop>(); }
};

} // namespace

std::unique_ptr<TPlatform> CreateDesktopPlatform()
{
    return std::make_unique<TX11Platform>();
}

bool DesktopDisplayAvailable()
{
    return OSX11::DisplayAvailable();
}

} // namespace OS
