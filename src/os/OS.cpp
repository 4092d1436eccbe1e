#include "os/OS.h"

#include "os/PointerWatcher.h"

#include <QObject>

#include <utility>

namespace OS {

// ---- Freezer

void TScreenFreezer::Freeze()
{
    if (FFrozen)
        return;
    DoFreeze();
    FFrozen = true;
}

void TScreenFreezer::Unfreeze()
{
    if (!FFrozen)
        return;
    DoUnfreeze();
    FFrozen = false;
}

void TScreenFreezer::Toggle()
{
    if (FFrozen)
        Unfreeze();
    else
        Freeze();
}

// ---- Hotkey grabber

THotkeyResult THotkeyGrabber::SetShortCut(std::uint16_t Code)
{
    FShortCut = Code;
    const ShortCut::TKeyCombination Combination = ShortCut::ShortCutToKey(Code);
    FKey = Combination.Key;
    FModifiers = Combination.Modifiers;
    // ApplyHotkey drops the old registration in any case: the caller asked for this code.
    FLastResult = ApplyHotkey();
    if (!WantsRegistration() && Code != 0)
        FLastResult = {THotkeyStatus::NotAllowed, {}};
    return FLastResult;
}

bool THotkeyGrabber::WantsRegistration() const
{
    return FKey != 0 && ShortCut::HotkeyProblem(FShortCut) == ShortCut::THotkeyProblem::None;
}

void THotkeyGrabber::Reregister()
{
    if (FShortCut == 0 || FLastResult.Status == THotkeyStatus::NotAllowed)
        return;
    THotkeyResult Result = ApplyHotkey();
    if (Result == FLastResult)
        return;
    FLastResult = std::move(Result);
    if (OnReregistered)
        OnReregistered(this, FLastResult);
}

void THotkeyGrabber::DoHotkey()
{
    if (OnHotkey)
        OnHotkey(this);
}

// ---- Platform

std::unique_ptr<TPointerWatcher> TPlatform::CreatePointerWatcher()
{
    return nullptr;
}

} // namespace OS
