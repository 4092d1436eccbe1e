#include "window/HotkeyRegistration.h"

#include "lang/GUILang.h"
#include "os/ShortCut.h"

#include <initializer_list>
#include <utility>

namespace {

// Key by key: each %s of Text takes the next of Values.
std::string FillIn(std::string Text, std::initializer_list<std::string> Values)
{
    std::size_t From = 0;
    for (const std::string &Value : Values) {
        const std::size_t At = Text.find("%s", From);
        if (At == std::string::npos)
            break;
        Text.replace(At, 2, Value);
        From = At + Value.size();
    }
    return Text;
}

} // namespace

THotkeyRegistration::THotkeyRegistration(std::unique_ptr<OS::THotkeyGrabber> Capture,
                                         std::unique_ptr<OS::THotkeyGrabber> Freeze)
    : FCapture(std::move(Capture)), FFreeze(std::move(Freeze))
{
    const auto Forward = [this](OS::THotkeyGrabber *Sender, const OS::THotkeyResult &Result) {
        if (ReportUnavailable(Result))
            return;
        if (Sender == FCapture.get())
            FCaptureNotBound = Sender->DesktopAssignsKeys() && Result.Status == OS::THotkeyStatus::Failed;
        // A desktop that binds nothing is no error of the user's: the window's hint says so
        // where the keys would be, rather than a box at every start.
        if (Sender->DesktopAssignsKeys() && Result.Status == OS::THotkeyStatus::Failed) {
            if (OnReregistered)
                OnReregistered();
            return;
        }
        if (const std::string Text = WarningText(Result, Sender->ShortCut()); !Text.empty() && OnWarning)
            OnWarning(Text);
        if (OnReregistered)
            OnReregistered();
    };
    if (FCapture) {
        FCapture->OnHotkey = [this](OS::THotkeyGrabber *) {
            if (OnCapture)
                OnCapture();
        };
        FCapture->OnReregistered = Forward;
    }
    if (FFreeze) {
        FFreeze->OnHotkey = [this](OS::THotkeyGrabber *) {
            if (OnFreeze)
                OnFreeze();
        };
        FFreeze->OnReregistered = Forward;
    }
}

THotkeyRegistration::~THotkeyRegistration()
{
    // The freeze grabber goes first, then the capture grabber.
    FFreeze.reset();
    FCapture.reset();
}

std::string THotkeyRegistration::WarningText(const OS::THotkeyResult &Result, std::uint16_t Code)
{
    const std::string Keys = ShortCut::ShortCutToText(Code);
    switch (Result.Status) {
    case OS::THotkeyStatus::Done:
        return {};
    case OS::THotkeyStatus::TakenByOtherProgram:
        return FillIn(Translate("The hotkey %s is already assigned to another application. Please specify a "
                                "different hotkey using the Options menu item."),
                      {Keys});
    case OS::THotkeyStatus::TakenByThisProgram:
        return FillIn(Translate("Colour capture and screen freeze have the same hotkey, %s. Please specify a "
                                "different hotkey using the Options menu item."),
                      {Keys});
    case OS::THotkeyStatus::NotAllowed:
        return Translate("Hold Ctrl, Alt or Meta with this key: other programs need it for typing.");
    case OS::THotkeyStatus::Failed:
        return Result.Reason;
    case OS::THotkeyStatus::Unavailable:
        // Not a refusal of this combination: the window explains the desktop's own bindings.
        return {};
    }
    return Result.Reason;
}

THotkeyCodes THotkeyRegistration::Start(THotkeyCodes Stored, THotkeyCodes Defaults,
                                        std::vector<std::string> &Warnings)
{
    const auto Allowed = [&](std::uint16_t Code, std::uint16_t Default) {
        if (ShortCut::HotkeyProblem(Code) == ShortCut::THotkeyProblem::None)
            return Code;
        // Told once: the default is what the settings keep from now on.
        Warnings.push_back(
            FillIn(Translate("The stored hotkey %s would take a key that other programs need for "
                             "typing. Hueloft uses %s instead."),
                   {ShortCut::ShortCutToText(Code), ShortCut::ShortCutToText(Default)}));
        return Default;
    };
    THotkeyCodes InForce{Allowed(Stored.Capture, Defaults.Capture), Allowed(Stored.Freeze, Defaults.Freeze)};
    // Capture first: with one combination in both, the freeze hotkey is the one refused.
    for (auto [Grabber, Code] :
         {std::pair{FCapture.get(), InForce.Capture}, std::pair{FFreeze.get(), InForce.Freeze}})
        if (Grabber) {
            const OS::THotkeyResult Result = Grabber->SetShortCut(Code);
            ReportUnavailable(Result);
            if (const std::string Text = WarningText(Result, Code); !Text.empty())
                Warnings.push_back(Text);
        }
    return InForce;
}

bool THotkeyRegistration::ReportUnavailable(const OS::THotkeyResult &Result) const
{
    if (Result.Status != OS::THotkeyStatus::Unavailable)
        return false;
    if (OnUnavailable)
        OnUnavailable();
    return true;
}

void THotkeyRegistration::Suspend()
{
    for (OS::THotkeyGrabber *Grabber : {FCapture.get(), FFreeze.get()})
        if (Grabber)
            Grabber->SetShortCut(0);
}

std::uint16_t THotkeyRegistration::Register(OS::THotkeyGrabber *Grabber, std::uint16_t Old,
                                            std::uint16_t Wanted, std::vector<std::string> &Warnings)
{
    if (!Grabber)
        return Wanted;
    const OS::THotkeyResult Result = Grabber->SetShortCut(Wanted);
    if (Result.Status == OS::THotkeyStatus::Done)
        return Wanted;
    if (ReportUnavailable(Result))
        return Wanted;
    Warnings.push_back(WarningText(Result, Wanted));
    if (Wanted == Old)
        return Old;
    // The old combination stays in force; should it be taken meanwhile, say so too.
    if (const std::string Text = WarningText(Grabber->SetShortCut(Old), Old); !Text.empty())
        Warnings.push_back(Text);
    return Old;
}

THotkeyCodes THotkeyRegistration::Resume(THotkeyCodes Old, THotkeyCodes Wanted,
                                         std::vector<std::string> &Warnings)
{
    // Freeze first: the dialog keeps the two apart, so the order only matters when another
    // program takes one of them meanwhile.
    THotkeyCodes InForce;
    InForce.Freeze = Register(FFreeze.get(), Old.Freeze, Wanted.Freeze, Warnings);
    InForce.Capture = Register(FCapture.get(), Old.Capture, Wanted.Capture, Warnings);
    return InForce;
}
