// The two system-wide hotkeys: their grabbers and the command that lets the user choose
// both combinations.
#include "main/GUIMain.h"

#include "base/Error.h"
#include "os/GUIHotkey.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

void TfmZozezIruved::CreateHotkeyGrabbers()
{
    // The capture hotkey registers first, so a combination chosen for both rows leaves the
    // freeze grabber with the warning at start-up.
    FCaptureGrabber = FPlatform.CreateHotkeyGrabber();
    if (FCaptureGrabber) {
        RegisterHotkey(FCaptureGrabber.get(), FHotkey);
        FCaptureGrabber->OnHotkey = [this](OS::THotkeyGrabber *) { CaptureHotkeyPressed(); };
    }
    FFreezeGrabber = FPlatform.CreateHotkeyGrabber();
    if (FFreezeGrabber) {
        RegisterHotkey(FFreezeGrabber.get(), FHotkeyFreeze);
        FFreezeGrabber->OnHotkey = [this](OS::THotkeyGrabber *) { FreezeHotkeyPressed(); };
    }
}

void TfmZozezIruved::RegisterHotkey(OS::THotkeyGrabber *Grabber, std::uint16_t Code)
{
    if (!Grabber)
        return;
    // A taken combination is the grabber's own warning; any other refusal ends up here and
    // leaves only this hotkey inactive.
    try {
        Grabber->SetShortCut(Code);
    } catch (const THueloftError &Error) {
        QMessageBox Box(QMessageBox::Critical, QString(), QString::fromStdString(Error.what()),
                        QMessageBox::Ok, this);
        Box.exec();
    }
}

void TfmZozezIruved::acHotkeysExecute()
{
    // Held by a guarded pointer: a window that is closed from outside meanwhile (an end
    // signal) takes its child dialog with it.
    QPointer<TfmHotKey> Dialog = new TfmHotKey(this);
    Dialog->CaptureShortCut = FHotkey;
    Dialog->FreezeShortCut = FHotkeyFreeze;
    // Both hotkeys off, so that pressing them reaches the dialog.
    RegisterHotkey(FCaptureGrabber.get(), 0);
    RegisterHotkey(FFreezeGrabber.get(), 0);
    if (Dialog->exec() == QDialog::Accepted && Dialog && !FDestroyed) {
        FHotkey = Dialog->CaptureShortCut;
        FHotkeyFreeze = Dialog->FreezeShortCut;
        ShowHotkeyHint();
    }
    delete Dialog.data();
    // After Cancel the old combinations come back, after OK the new ones; freeze first,
    // so that one combination chosen for both rows warns about the capture hotkey.
    RegisterHotkey(FFreezeGrabber.get(), FHotkeyFreeze);
    RegisterHotkey(FCaptureGrabber.get(), FHotkey);
}
