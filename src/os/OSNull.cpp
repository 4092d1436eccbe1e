// Services that read nothing and grab nothing, for tests and for a desktop that offers
// none of its own.
#include "os/OS.h"

#include "os/DisplayStartGuard.h"
#include "os/PointerWatcher.h"
#include "os/ScreenPixels.h"

#include <QByteArray>

#include <utility>

namespace OS {

namespace {

// Holds no state and touches no display, so it works before or without any connection to one.
class TNullColorSampler final : public TColorSampler
{
public:
    // A square without a single readable point has no colour, as a single point has none.
    TColor GetColor(int, int, int) override { return UnreadableColor; }
    // The painter is left untouched: whatever its target held before stays there.
    void CopyScreenRect(const TRect &, const TRect &, QPainter &) override {}
};

class TNullDesktop final : public TDesktop
{
public:
    // No position at all, rather than a point such as 0, 0, which a caller could take for a real
    // corner of the screen.
    std::optional<TScreenPoint> CursorPos() override { return std::nullopt; }
    void SetCursorPos(TScreenPoint) override {}
    void SetStayOnTop(QWidget &, bool) override {}
};

class TNullScreenFreezer final : public TScreenFreezer
{
protected:
    void DoFreeze() override {}
    void DoUnfreeze() override {}
};

class TNullHotkeyGrabber final : public THotkeyGrabber
{
public:
    // Stays false whatever ApplyHotkey was asked to do, since no key is ever grabbed.
    bool Registered() const override { return false; }

protected:
    THotkeyResult ApplyHotkey() override { return {}; }
};

// There is no pointer to follow: it never moves.
class TNullPointerWatcher final : public TPointerWatcher
{
};

// The services it creates keep no reference to it; its options only shape PrepareDisplay and
// StartNotice.
class TNullPlatform final : public TPlatform
{
public:
    TNullPlatform() = default;
    explicit TNullPlatform(TNullPlatformOptions Options) : FOptions(std::move(Options)) {}

    std::unique_ptr<TColorSampler> CreateColorSampler() override
    {
        return std::make_unique<TNullColorSampler>();
    }
    std::unique_ptr<TDesktop> CreateDesktop() override { return std::make_unique<TNullDesktop>(); }
    std::unique_ptr<TScreenFreezer> CreateScreenFreezer() override
    {
        return std::make_unique<TNullScreenFreezer>();
    }
    // The action is ignored: even MovePointer gets a grabber, where the Wayland platform returns
    // null.
    std::unique_ptr<THotkeyGrabber> CreateHotkeyGrabber(THotkeyAction) override
    {
        return std::make_unique<TNullHotkeyGrabber>();
    }
    // Cannot report a failure: the problem string is left as it was and a guard is returned even
    // with no display. With QtPlugins "offscreen", as CreateRequestedNull sets it when the session
    // names no display, that name reaches the guard.
    std::unique_ptr<TDisplayStartGuard> PrepareDisplay(TDisplayClient, std::string &) override
    {
        return std::make_unique<TDisplayStartGuard>(FOptions.CannotOpenLine, FOptions.NoAnswerLine,
                                                    QByteArray::fromStdString(FOptions.QtPlugins));
    }
    std::optional<TSessionNotice> StartNotice() const override { return FOptions.Notice; }

    std::unique_ptr<TPointerWatcher> CreatePointerWatcher() override
    {
        return std::make_unique<TNullPointerWatcher>();
    }

private:
    TNullPlatformOptions FOptions;
};

} // namespace

std::unique_ptr<TPlatform> CreateNullPlatform()
{
    return std::make_unique<TNullPlatform>();
}

// Options are taken by value and moved on into the platform, so a caller may pass a temporary or
// keep its own copy.
std::unique_ptr<TPlatform> CreateNullPlatform(TNullPlatformOptions Options)
{
    return std::make_unique<TNullPlatform>(std::move(Options));
}

} // namespace OS
