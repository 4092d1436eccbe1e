// The window's options between runs: read from the settings file while the window is made,
// written when it goes, and the orderly end when the program is asked to end from outside.
#include "window/GUIMain.h"

#include "base/Error.h"
#include "lang/GUILang.h"
#include "lang/QtTranslations.h"
#include "window/GUIColorListController.h"
#include "window/GUIListDialogs.h"
#include "window/GUIOrderlyEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QString>
#include <QTimer>

#include <iostream>
#include <string>

void TfmZozezIruved::LoadSettings()
{
    const TSettingsFile File = OpenSettingsFile(FSettingsPlace);
    // A file too large to read would make every later save fail too: it goes out of the
    // way, and the user learns where once the window is up.
    std::string SetAside;
    std::string SetAsideProblem;
    if (File.TooLarge) {
        try {
            SetAside = SetTooLargeSettingsFileAside(File.Path);
        } catch (const THueloftError &Error) {
            SetAsideProblem = Error.what();
        }
    }
    const TSettings Settings = ReadSettings(File.Ini);
    ApplySettings(Settings);

    bool AskForLanguage = false;
    try {
        AskForLanguage = ApplyStoredLanguage(Language(), Settings.Language, QLocale::system());
    } catch (const THueloftError &) {
        // A catalogue without the locale's language leaves the texts as the program writes
        // them; the user can still choose one.
        AskForLanguage = true;
    }
    LoadQtTranslations(Language().CurrentLanguage());
    // Asked once the main loop runs, so that the window is complete and shown first.
    if (AskForLanguage)
        QCoreApplication::postEvent(this, new QEvent(WM_SELECTLANGUAGE));
    if (!SetAside.empty() || !SetAsideProblem.empty()) {
        QString Text = QString::fromUtf8(SetAsideProblem);
        if (!SetAside.empty()) {
            Text = TranslatedText("The settings file was too large to be read. It has been moved to %s, and "
                                  "Hueloft starts with the default settings.");
            Text.replace(QStringLiteral("%s"), QString::fromUtf8(SetAside));
        }
        QTimer::singleShot(0, this, [this, Text] {
            if (!FDestroyed && !FEndFromOutside)
                FColorListController->Dialogs().ShowError(Text);
        });
    }

    ApplyStayOnTop();
    FColorListController->OpenStartupColorList(StartupColorListPath(FSettingsPlace.ProgramPath));
}

void TfmZozezIruved::ApplySettings(const TSettings &Settings)
{
    // The check states alone change, the commands do not run.
    ApplyChecks(Settings);
    FHotkey = Settings.Hotkey;
    FHotkeyFreeze = Settings.HotkeyFreeze;
    FCollapsed = !Settings.Expand;
    // Selecting the mode runs the mixer, as a click would; at a start that turns the
    // "no colour" value into the white the sliders stand at.
    SetMixingMode(Settings.MixMode);
    FSavedPlace = Settings.WindowPlace;
    FTextFont = QString::fromStdString(Settings.TextFont);
    FTextFontSize = Settings.TextFontSize;
}

TSettings TfmZozezIruved::CollectSettings() const
{
    TSettings Settings;
    CollectChecks(Settings);
    Settings.Hotkey = FHotkey;
    Settings.HotkeyFreeze = FHotkeyFreeze;
    Settings.Expand = !FCollapsed;
    Settings.Language = Language().CurrentLanguage();
    Settings.MixMode = MixingMode();
    Settings.TextFont = FTextFont.toStdString();
    Settings.TextFontSize = FTextFontSize;
    // A window never shown has no place of its own yet: the file keeps what it had.
    if (windowHandle())
        Settings.WindowPlace = TSettings::TWindowPlace{x(), y(), width()};
    else
        Settings.WindowPlace = FSavedPlace;
    return Settings;
}

void TfmZozezIruved::SaveSettings(TTellFailure Tell)
{
    if (FSettingsSaved)
        return;
    FSettingsSaved = true;
    emit LastSettingsSave(WriteSettingsFile(Tell));
}

bool TfmZozezIruved::WriteSettingsFile(TTellFailure Tell)
{
    // The settings are lost when this fails, but the program still ends: the user is told
    // which file and why, where the user can see it.
    try {
        const std::string SetAside = SaveSettingsFile(FSettingsPlace, CollectSettings());
        // Saved, but what the old file held is now elsewhere: the user learns where.
        if (!SetAside.empty()) {
            const std::string Text =
                "The settings file was too large to be saved again. It has been moved to " + SetAside +
                ", and the settings are saved without it.";
            if (Tell == TTellFailure::OnStandardError)
                std::cerr << "hueloft: " << Text << '\n';
            else
                FColorListController->Dialogs().ShowError(QString::fromUtf8(Text));
        }
        return true;
    } catch (const THueloftError &Error) {
        if (Tell == TTellFailure::OnStandardError)
            std::cerr << "hueloft: the settings are not saved: " << Error.what() << '\n';
        else
            FColorListController->Dialogs().ShowError(QString::fromUtf8(Error.what()));
        return false;
    }
}

void TfmZozezIruved::EndInOrder()
{
    if (FEndFromOutside)
        return;
    FEndFromOutside = true;
    if (!FDestroyed)
        SaveSettings(TTellFailure::OnStandardError);
    // A dialog's nested loop may be running this: each exec() must return before the window
    // goes, since its caller may still use what the window owns (the hotkey grabbers).
    RejectModalDialogsFromNowOn(this);
    CallFromTheMainLoop(this, [this] { close(); });
}

void TfmZozezIruved::SaveSettingsWithoutDisplay()
{
    // Collecting the settings reads the actions and controls alone; a message box would
    // need the display that is gone.
    if (FSettingsSaved)
        return;
    FSettingsSaved = true;
    WriteSettingsFile(TTellFailure::OnStandardError);
}

void TfmZozezIruved::SaveSettingsForSessionEnd()
{
    if (!FDestroyed)
        WriteSettingsFile(TTellFailure::OnStandardError);
}
