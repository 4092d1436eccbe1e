// The portal's hotkey grabbers: each names one action of the shared session.
#include "os/OSWaylandPortalShortcuts.h"

#include "os/OSWaylandPortalRequest.h"
#include "os/OSWaylandPortalSession.h"

#include <optional>
#include <utility>
#include <vector>

namespace OSWayland::Portal {

namespace {

// Made on first use and shared by the two functions at the end, so that forgetting the offer
// clears the very answer that the other one reads.
TKeptVersion &Offer()
{
    static TKeptVersion Version(ShortcutsInterface, TFeature::Shortcuts);
    return Version;
}

class THotkeyGrabber;

// The grabbers of the process, to tell one that the other holds its combination.
std::vector<const THotkeyGrabber *> &Grabbers()
{
    static std::vector<const THotkeyGrabber *> All;
    return All;
}

// Stands between the program, which sets a combination through ApplyHotkey, and the shared
// session, which reports back through Bound, NotBound, NoSession and TriggerChanged. FWanted holds
// the program's wish, FRegistered the desktop's answer to it.
class THotkeyGrabber final : public OS::THotkeyGrabber, public TSessionMember
{
public:
    explicit THotkeyGrabber(OS::THotkeyAction Action) : FAction(Action), FSession(TShortcutSession::Shared())
    {
        // The session and the list below keep plain pointers to this object, so it must not be
        // copied and has to take itself out of both.
        FSession->Join(*this);
        Grabbers().push_back(this);
    }
    ~THotkeyGrabber() override
    {
        std::erase(Grabbers(), this);
        // Leave calls WantsBinding on this object, so it has to run here, while the overrides are
        // still in force. If the wish stands, the others are bound again without this shortcut.
        FSession->Leave(*this);
    }
    THotkeyGrabber(const THotkeyGrabber &) = delete;
    THotkeyGrabber &operator=(const THotkeyGrabber &) = delete;

    bool Registered() const override { return FRegistered; }
    std::string DesktopTrigger() const override { return FTrigger; }
    bool DesktopAssignsKeys() const override { return true; }

    const char *ShortcutId() const override
    {
        return FAction == OS::THotkeyAction::CaptureColor ? CaptureShortcutId : FreezeShortcutId;
    }
    const char *ShortcutDescription() const override
    {
        return FAction == OS::THotkeyAction::CaptureColor ? CaptureShortcutDescription
                                                          : FreezeShortcutDescription;
    }
    bool WantsBinding() const override { return FWanted; }
    std::string PreferredTrigger() const override { return PortalTrigger(ShortCut()); }

    void Bound(const std::string &Trigger) override
    {
        FRegistered = true;
        FTrigger = Trigger;
        ReportLateResult({});
    }
    void NotBound(const std::string &Reason) override
    {
        FRegistered = false;
        FTrigger.clear();
        ReportLateResult({OS::THotkeyStatus::Failed, Reason});
    }
    void NoSession(const std::string &Reason) override
    {
        FRegistered = false;
        FTrigger.clear();
        ReportLateResult({OS::THotkeyStatus::Unavailable, Reason});
    }
    void TriggerChanged(const std::string &Trigger) override
    {
        // A change counts only for a shortcut that is bound at present, and an unchanged text is
        // not reported again.
        if (!FRegistered || Trigger == FTrigger)
            return;
        FTrigger = Trigger;
        ReportLateResult({});
    }
    void Activated() override
    {
        // A shortcut the desktop still holds after the code went to 0 does nothing here.
        if (FRegistered && FWanted)
            DoHotkey();
    }

protected:
    OS::THotkeyResult ApplyHotkey() override
    {
        FRegistered = false;
        FTrigger.clear();
        // Makes an answer still under way miss this member: if bind 3 is out when the code
        // changes, its answer finds 0 here and is passed over, and the next bind sets 4.
        PendingBind = 0;
        FWanted = WantsRegistration();
        OS::THotkeyResult Result;
        if (FWanted && OtherWantsTheSameCode()) {
            // The grabber that applied the combination first keeps it. This one stays without a
            // wish until ApplyHotkey runs again, even if the other lets go earlier.
            FWanted = false;
            Result = {OS::THotkeyStatus::TakenByThisProgram, {}};
        }
        // The desktop answers later, through ReportLateResult.
        FSession->Changed();
        // The session was told even when nothing is wanted, since a ready one must bind again
        // without this shortcut to release its old keys.
        return Result;
    }

private:
    bool OtherWantsTheSameCode() const;

    OS::THotkeyAction FAction;
    // Shared ownership: the session ends, and is closed at the desktop, when the last grabber lets
    // go of it.
    std::shared_ptr<TShortcutSession> FSession;
    bool FWanted = false;
    bool FRegistered = false;
    std::string FTrigger;
};

bool THotkeyGrabber::OtherWantsTheSameCode() const
{
    for (const THotkeyGrabber *Other : Grabbers())
        if (Other != this && Other->FWanted && Other->ShortCut() == ShortCut())
            return true;
    return false;
}

} // namespace

bool OffersGlobalShortcuts()
{
    // Any version will do here, as long as the portal reported one.
    return Offer().Get().has_value();
}

void ForgetGlobalShortcutsOffer()
{
    Offer().Forget();
}

std::unique_ptr<OS::THotkeyGrabber> CreateHotkeyGrabber(OS::THotkeyAction Action)
{
    return std::make_unique<THotkeyGrabber>(Action);
}

} // namespace OSWayland::Portal
