#pragma once

#include "os/OS.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

/// While the screen is frozen the user picks in other programs' windows, where the
/// program's own key hook hears nothing: the arrow keys, grabbed from the whole desktop for
/// that time only, move the pointer by one pixel and Shift+arrows by ten, and Escape ends
/// the freeze. Combinations that another program holds are left to it.
class TFrozenScreenKeys
{
public:
    /// Move is called with the step of each press, Release when Escape is pressed, from the
    /// event loop (it may let the keys go). Platform must outlive this.
    TFrozenScreenKeys(OS::TPlatform &Platform, std::function<void(int Dx, int Dy)> Move,
                      std::function<void()> Release);
    ~TFrozenScreenKeys();
    TFrozenScreenKeys(const TFrozenScreenKeys &) = delete;
    TFrozenScreenKeys &operator=(const TFrozenScreenKeys &) = delete;

    /// Grabs the keys while Frozen, lets them go otherwise.
    void Follow(bool Frozen);
    bool Active() const { return !FGrabbers.empty(); }

private:
    OS::TPlatform &FPlatform;
    std::function<void(int Dx, int Dy)> FMove;
    std::function<void()> FRelease;
    // The context of the queued Escape: a call still queued when this goes is dropped.
    QObject FContext;
    std::vector<std::unique_ptr<OS::THotkeyGrabber>> FGrabbers;
};
