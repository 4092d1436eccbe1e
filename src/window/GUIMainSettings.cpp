// The window's options between runs: read from the settings file while the window is made,
// written when it goes, and the orderly end when the program is asked to end from outside.
#include "window/GUIMain.h"

#include "base/Error.h"
#include "lang/GUILang.h"
#include "lang/QtTranslations.h"
#include "window/GUIColorListController.h"
#include "window/GUIDisplayTypeBox.h"
#include "window/GUIListDialogs.h"
#include "window/GUIOrderlyEnd.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QString>
#include <QTimer>

#include <iostream>
#include <string>

namespace {

// Checks Action alone in Group, or no action of it when Action is null.
void CheckOnly(QActionGroup &Group, QAction *Action)
{
    for (QAction *Member : Group.actions())
        if (Member != Action)
            Member->setChecked(false);
    if (Action)
        Action->setChecked(true);
}

} // namespace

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
    FColorListController->OpenColorList(StartupColorListPath(FSettingsPlace.ProgramPath));
    FColorListController->ForgetUndoSteps();
}

void TfmZozezIruved::ApplySettings(const TSettings &Settings)
{
    // In the order the file is read; the check states alone change, the commands do not run.
    acAutoCopy->setChecked(Settings.AutoCopy);
    QAction *Colors = nullptr;
    for (QAction *Action : NumberOfColorsGroup->actions())
        if (Action->data().toInt() == Settings.NumberOfColours)
            Colors = Action;
    CheckOnly(*NumberOfColorsGroup, Colors);
    cmbDisplayType->setCurrentIndex(Settings.ColorChart);
    FHotkey = Settings.Hotkey;
    FHotkeyFreeze = Settings.HotkeyFreeze;
    QAction *const Zooms[] = {acZoomDisable, acZoom3x, acZoom9x, acZoom15x};
    CheckOnly(*ZoomGroup,
              Settings.ZoomState >= 1 && Settings.ZoomState <= 3 ? Zooms[Settings.ZoomState] : acZoomDisable);
    acStayOnTop->setChecked(Settings.EnableOnTop);
    FCollapsed = !Settings.Expand;
    // Selecting the mode runs the mixer, as a click would; at a start that turns the
    // "no colour" value into the white the sliders stand at.
    SetMixingMode(Settings.MixMode);
    acShowCss->setChecked(Settings.ShowCssCode);
    acColorManaged->setChecked(Settings.ColorManaged);
    FSavedPlace = Settings.WindowPlace;
    FTextFont = QString::fromStdString(Settings.TextFont);
    FTextFontSize = Settings.TextFontSize;
    QAction *const Areas[] = {acColorPickingArea1Px, acColorPickingArea3Px, acColorPickingArea5Px,
                              acColorPickingArea7Px};
    CheckOnly(*PickingAreaGroup,
              Settings.PickingArea >= 0 && Settings.PickingArea <= 3 ? Areas[Settings.PickingArea] : nullptr);
}

TSettings TfmZozezIruved::CollectSettings() const
{
    TSettings Settings;
    Settings.AutoCopy = acAutoCopy->isChecked();
    Settings.NumberOfColours = GetNumberOfColors();
    Settings.ColorChart = cmbDisplayType->currentIndex();
    Settings.Hotkey = FHotkey;
    Settings.HotkeyFreeze = FHotkeyFreeze;
    Settings.ZoomState = acZoom3x->isChecked()    ? 1
                         : acZoom9x->isChecked()  ? 2
                         : acZoom15x->isChecked() ? 3
                                                  : 0;
    Settings.EnableOnTop = acStayOnTop->isChecked();
    Settings.Expand = !FCollapsed;
    Settings.Language = Language().CurrentLanguage();
    Settings.MixMode = MixingMode();
    Settings.ShowCssCode = acShowCss->isChecked();
    Settings.ColorManaged = acColorManaged->isChecked();
    Settings.TextFont = FTextFont.toStdString();
    Settings.TextFontSize = FTextFontSize;
    // A group's checkedAction() may still name an action the program has unchecked.
    const QAction *const Areas[] = {acColorPickingArea1Px, acColorPickingArea3Px, acColorPickingArea5Px,
                                    acColorPickingArea7Px};
    Settings.PickingArea = TSettings::NoPickingArea;
    for (int Area = 0; Area < 4; ++Area)
        if (Areas[Area]->isChecked())
            Settings.PickingArea = Area;
    // A window never shown has no place of its own yet: the file keeps what it had.
    if (windowHandle())
        Settings.WindowPlace = TSettings::TWindowPlace{x(), y(), width()};
    else
        Settings.WindowPlace = FSavedPlace;
    return Settings;
}

void TfmZozezIruved::SaveSettings()
{
    if (FSettingsSaved)
        return;
    FSettingsSaved = true;
    emit LastSettingsSave(
        WriteSettingsFile(FEndFromOutside ? TTellFailure::OnStandardError : TTellFailure::InMessageBox));
}

bool TfmZozezIruved::WriteSettingsFile(TTellFailure Tell)
{
    // The settings are lost when this fails, but the program still ends: the user is told
    // which file and why, where the user can see it.
    try {
        SaveSettingsFile(FSettingsPlace, CollectSettings());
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
        SaveSettings();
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
