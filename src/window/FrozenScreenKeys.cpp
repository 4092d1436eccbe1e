/*
 * Holds global hotkeys while the screen is frozen: the arrow keys report a step through FMove, and
 * Escape asks for the release through FRelease. Follow takes the keys or lets them go, and a key
 * is held for as long as its grabber stays in FGrabbers.
 */
#include "window/FrozenScreenKeys.h"

#include "os/ShortCut.h"

#include <QMetaObject>

#include <utility>

namespace {

struct TStep
{
    std::uint8_t Key;
    int Dx;
    int Dy;
};

constexpr TStep Steps[] = {
    {ShortCut::VirtualKey::Left, -1, 0},
    {ShortCut::VirtualKey::Right, 1, 0},
    {ShortCut::VirtualKey::Up, 0, -1},
    {ShortCut::VirtualKey::Down, 0, 1},
};

// Image steps are multiplied by this with Shift held, so Shift+Left reports -10, 0.
constexpr int ShiftStep = 10;

} // namespace

TFrozenScreenKeys::TFrozenScreenKeys(OS::TPlatform &Platform, std::function<void(int Dx, int Dy)> Move,
                                     std::function<void()> Release)
    : FPlatform(Platform), FMove(std::move(Move)), FRelease(std::move(Release))
{}

TFrozenScreenKeys::~TFrozenScreenKeys() = default;

void TFrozenScreenKeys::Follow(bool Frozen)
{
    if (!Frozen) {
        FGrabbers.clear();
        return;
    }
    if (Active())
        return;
    for (const TStep &Step : Steps)
        for (const bool Shifted : {false, true}) {
            std::unique_ptr<OS::THotkeyGrabber> Grabber =
                FPlatform.CreateHotkeyGrabber(OS::THotkeyAction::MovePointer);
            // Ends the whole setup, Escape included; grabbers taken before this stay held.
            if (!Grabber)
                return;
            const int Factor = Shifted ? ShiftStep : 1;
            // The step is captured by value because the handler runs long after the loop's
            // variables are gone.
            Grabber->OnHotkey = [this, Dx = Step.Dx * Factor, Dy = Step.Dy * Factor](OS::THotkeyGrabber *) {
                FMove(Dx, Dy);
            };
            Grabber->AllowTypingKey(true);
            const OS::THotkeyResult Result = Grabber->SetShortCut(ShortCut::KeyToShortCut(
                Step.Key, Shifted ? ShortCut::TModifier::Shift : ShortCut::TModifier::None));
            // A combination that was refused is dropped with its grabber at the end of this pass,
            // and the others are still tried.
            if (Result.Status == OS::THotkeyStatus::Done)
                FGrabbers.push_back(std::move(Grabber));
        }
    std::unique_ptr<OS::THotkeyGrabber> Escape =
        FPlatform.CreateHotkeyGrabber(OS::THotkeyAction::MovePointer);
    if (!Escape)
        return;
    // Queued: releasing lets the keys go, this grabber among them, which must not end
    // inside its own report.
    Escape->OnHotkey = [this](OS::THotkeyGrabber *) {
        // FContext ties the queued call to this object: Qt discards the call if its context is
        // destroyed before it runs.
        QMetaObject::invokeMethod(
            &FContext, [this] { FRelease(); }, Qt::QueuedConnection);
    };
    Escape->AllowTypingKey(true);
    if (Escape->SetShortCut(ShortCut::KeyToShortCut(ShortCut::VirtualKey::Escape, ShortCut::TModifier::None))
            .Status == OS::THotkeyStatus::Done)
        FGrabbers.push_back(std::move(Escape));
}
