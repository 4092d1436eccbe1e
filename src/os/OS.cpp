#include "os/OS.h"

#include "lang/GUILang.h"

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <string>

namespace OS {

namespace {

// The application title, the caption of the program's warnings.
constexpr const char *ApplicationTitle = "Hueloft";

void ShowWarningBox(const QString &Caption, const QString &Text)
{
    QMessageBox::warning(nullptr, Caption, Text, QMessageBox::Ok);
}

TWarningPresenter WarningPresenter = &ShowWarningBox;

} // namespace

TWarningPresenter SetWarningPresenter(TWarningPresenter Presenter)
{
    const TWarningPresenter Previous = WarningPresenter;
    WarningPresenter = Presenter ? Presenter : &ShowWarningBox;
    return Previous;
}

std::unique_ptr<QObject> TPlatform::WatchActivationRequests(std::function<void()>)
{
    return nullptr;
}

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

void THotkeyGrabber::SetShortCut(std::uint16_t Code)
{
    FShortCut = Code;
    const ShortCut::TKeyCombination Combination = ShortCut::ShortCutToKey(Code);
    FKey = Combination.Key;
    FModifiers = Combination.Modifiers;
    ApplyHotkey();
}

void THotkeyGrabber::DoHotkey()
{
    if (OnHotkey)
        OnHotkey(this);
}

QString THotkeyGrabber::HotkeyTakenText() const
{
    std::string Text = Translate("The hotkey %s is already assigned to another application. Please specify a "
                                 "different hotkey using the Options menu item.");
    if (const std::size_t At = Text.find("%s"); At != std::string::npos)
        Text.replace(At, 2, ShortCut::ShortCutToText(FShortCut));
    return QString::fromStdString(Text);
}

void THotkeyGrabber::ShowHotkeyTakenMessage() const
{
    WarningPresenter(QString::fromUtf8(ApplicationTitle), HotkeyTakenText());
}

} // namespace OS
