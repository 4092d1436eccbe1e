// The two system-wide hotkeys: their registration, the warnings it gives, and the command
// that lets the user choose both combinations.
#include "window/GUIMain.h"

#include "base/Format.h"
#include "lang/GUILang.h"
#include "os/GUIHotkey.h"
#include "window/DesktopKeyBindings.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace {

// The application title, the caption of the hotkey warnings.
constexpr const char *WarningCaption = "Hueloft";

} // namespace

void TfmZozezIruved::CreateHotkeyGrabbers()
{
    // Capture first: the platform numbers its grabbers in the order they are made.
    std::unique_ptr<OS::THotkeyGrabber> Capture =
        FPlatform.CreateHotkeyGrabber(OS::THotkeyAction::CaptureColor);
    std::unique_ptr<OS::THotkeyGrabber> Freeze =
        FPlatform.CreateHotkeyGrabber(OS::THotkeyAction::FreezeScreen);
    FHotkeys = std::make_unique<THotkeyRegistration>(std::move(Capture), std::move(Freeze));
    FHotkeys->OnCapture = [this] { CaptureHotkeyPressed(); };
    FHotkeys->OnFreeze = [this] { FreezeHotkeyPressed(); };
    FHotkeys->OnWarning = [this](const std::string &Warning) { ShowHotkeyWarnings({Warning}); };
    // A desktop that assigns the keys itself tells what it chose once it has; the hint
    // follows unless the user has a value in the box.
    // The hint and the Hotkeys command then say how to bind the commands in the desktop.
    FHotkeys->OnUnavailable = [this] {
        if (!FHotkeysAvailable)
            return;
        FHotkeysAvailable = false;
        RefreshHotkeyHint();
    };
    FHotkeys->OnReregistered = [this] { RefreshHotkeyHint(); };
    std::vector<std::string> Warnings;
    const TSettings Defaults;
    const THotkeyCodes InForce =
        FHotkeys->Start({FHotkey, FHotkeyFreeze}, {Defaults.Hotkey, Defaults.HotkeyFreeze}, Warnings);
    FHotkey = InForce.Capture;
    FHotkeyFreeze = InForce.Freeze;
    // Shown once the window is up: no box opens while it is being made.
    if (!Warnings.empty())
        QMetaObject::invokeMethod(
            this, [this, Warnings] { ShowHotkeyWarnings(Warnings); }, Qt::QueuedConnection);
}

void TfmZozezIruved::ThawFromEscape()
{
    if (FDestroyed || !FFreezer)
        return;
    FFreezer->Unfreeze();
    FreezerChanged();
}

void TfmZozezIruved::ShowHotkeyWarnings(const std::vector<std::string> &Warnings)
{
    if (Warnings.empty() || FDestroyed)
        return;
    QStringList Lines;
    for (const std::string &Warning : Warnings)
        Lines << QString::fromStdString(Warning);
    // A burst of refusals (a layout switched back and forth) gives one box, not a stack.
    if (FHotkeyWarning) {
        QStringList Shown = FHotkeyWarning->text().split(QStringLiteral("\n\n"));
        for (const QString &Line : Lines)
            if (!Shown.contains(Line))
                Shown << Line;
        FHotkeyWarning->setText(Shown.join(QStringLiteral("\n\n")));
        return;
    }
    FHotkeyWarning = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(WarningCaption),
                                     Lines.join(QStringLiteral("\n\n")), QMessageBox::Ok, this);
    FHotkeyWarning->setAttribute(Qt::WA_DeleteOnClose);
    FHotkeyWarning->setWindowModality(Qt::WindowModal);
    FHotkeyWarning->show();
}

QString TfmZozezIruved::HotkeysElsewhereText()
{
    return TranslatedText(
        "This desktop gives Hueloft no global hotkeys. To capture a colour or freeze the "
        "screen with a key, bind the commands \"hueloft capture\" and \"hueloft freeze\" to "
        "keys in the desktop's own keyboard shortcut settings.");
}

QString TfmZozezIruved::DesktopAskingText()
{
    return TranslatedText("The desktop is asking whether Hueloft may take screenshots. Answer its question "
                          "to go on picking.");
}

void TfmZozezIruved::DesktopAskingChanged(bool Asking)
{
    if (FDestroyed)
        return;
    FDesktopAsking = Asking;
    if (Asking) {
        ShowHotkeyHint();
        return;
    }
    // The question is over: the hint line goes back to what it said, and a value the user
    // has in the box stays.
    const bool HintLine = !HotkeysAvailable() || (FHotkeys && FHotkeys->DesktopBoundNoCaptureKeys());
    if (!HintLine && !lbHint->isHidden()) {
        lbHint->hide();
        lbHint->clear();
        ApplyAnchors();
        ApplyLayout();
    }
    RefreshHotkeyHint();
}

QString TfmZozezIruved::PickingHintText() const
{
    if (!CanPick())
        return HotkeysElsewhereText();
    if (HotkeysAvailable() && FHotkeys && FHotkeys->DesktopBoundNoCaptureKeys())
        return TranslatedText(
            "The desktop has bound no keys to Hueloft's global hotkeys. Assign them keys in the desktop's "
            "keyboard shortcut settings; meanwhile, click the button beside the swatch to pick a colour.");
    const std::string Keys = acPick->shortcut().toString(QKeySequence::NativeText).toStdString();
    return QString::fromStdString(Format::Format(
        Translate(
            "To pick a colour from the screen, click the button beside the swatch or press %s. To start "
            "picking with a key from any program, bind the command \"hueloft freeze\" to a key in the "
            "desktop's own keyboard shortcut settings."),
        {Keys}));
}

void TfmZozezIruved::ExplainMissingHotkeys()
{
    QMessageBox Box(QMessageBox::Information, QString::fromUtf8(WarningCaption), HotkeysElsewhereText(),
                    QMessageBox::Ok, this);
    // The lines to copy into the desktops whose key bindings live in a file; they are
    // configuration, so they stay as the desktops spell them.
    const QString Lines = QString::fromStdString(DesktopKeyBindingText(FHotkey, FHotkeyFreeze));
    if (!Lines.isEmpty()) {
        Box.setInformativeText(Lines);
        if (auto *Label = Box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            Label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    Box.exec();
}

void TfmZozezIruved::acHotkeysExecute()
{
    if (!HotkeysAvailable()) {
        ExplainMissingHotkeys();
        return;
    }
    // Held by a guarded pointer: a window that is closed from outside meanwhile (an end
    // signal) takes its child dialog with it.
    QPointer<TfmHotKey> Dialog = new TfmHotKey(this);
    Dialog->CaptureShortCut = FHotkey;
    Dialog->FreezeShortCut = FHotkeyFreeze;
    // Both hotkeys off, so that pressing them reaches the dialog.
    FHotkeys->Suspend();
    THotkeyCodes Wanted{FHotkey, FHotkeyFreeze};
    const bool Accepted = Dialog->exec() == QDialog::Accepted && Dialog && !FDestroyed;
    if (Accepted)
        Wanted = {Dialog->CaptureShortCut, Dialog->FreezeShortCut};
    delete Dialog.data();
    if (FDestroyed)
        return;
    // After Cancel the old combinations come back, after OK the new ones where they can
    // be registered; the hint shows the capture hotkey in force.
    std::vector<std::string> Warnings;
    const THotkeyCodes InForce = FHotkeys->Resume({FHotkey, FHotkeyFreeze}, Wanted, Warnings);
    FHotkey = InForce.Capture;
    FHotkeyFreeze = InForce.Freeze;
    if (Accepted)
        ShowHotkeyHint();
    ShowHotkeyWarnings(Warnings);
}
