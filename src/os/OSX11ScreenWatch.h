#pragma once

// Changes of the screen under a resting pointer, told by the X server's DAMAGE extension.
// Internal to the X11 files.
#include "os/OSX11Shared.h"
#include "os/OSX11Xcb.h"

#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace OSX11 {

/// Watches what the samplers read around a resting pointer (the sample square and the
/// magnifier's area), less the program's own windows, whose repaints after each sample
/// would otherwise wake it again for ever. The server keeps the damage of the whole root in
/// one region and tells each part once, until the part is taken from the region again: a
/// part is taken only where it is watched, so changes elsewhere (a clock, a video beside
/// the pointer) cost one event each and no request. A change of a watched part runs Changed
/// from the event loop, at most once per MinInterval however fast the screen changes.
class TScreenWatch final : public TXcbEventFilter, private TReadListener
{
public:
    TScreenWatch(xcb_connection_t *Connection, xcb_window_t Root, std::function<void()> Changed);
    ~TScreenWatch() override;
    TScreenWatch(const TScreenWatch &) = delete;
    TScreenWatch &operator=(const TScreenWatch &) = delete;

    static constexpr std::chrono::milliseconds MinInterval{100};

    /// False where the server has no DAMAGE or XFixes 2: nothing is watched.
    bool Available() const { return FDamage != XCB_NONE; }
    /// The pointer rests at Position: watch what was read there, and report at once when it
    /// changed since the pointer began to move. No request when it is watched already.
    void WatchAround(OS::TScreenPoint Position);
    /// The pointer moves: the reader reads at every step, and nothing is watched.
    void Stop();
    /// What is watched now, in root pixels.
    const QRegion &Watched() const { return FWatched; }

protected:
    bool XcbEvent(xcb_generic_event_t *Event) override;

private:
    void AreaRead(const TRect &Area) override;
    void Watch(const QRegion &Region);
    void Schedule();
    void Report();

    xcb_connection_t *FConnection = nullptr;
    std::function<void()> FChanged;
    std::uint32_t FDamage = XCB_NONE;
    std::uint32_t FRegion = XCB_NONE;
    std::uint8_t FNotifyEvent = 0;
    std::uint16_t FCreated = 0;
    bool FCreationPassed = false;
    xcb_window_t FRoot = XCB_NONE;
    std::optional<OS::TScreenPoint> FPosition;
    QRegion FWatched;
    QRegion FOwn;
    // What the server holds as damaged, as its events told it, less what was read or
    // watched since: the changes that no reader has seen.
    QRegion FDamaged;
    QTimer FReport;
    QElapsedTimer FSinceReport;
};

} // namespace OSX11
