#pragma once

#include "os/OS.h"
#include "os/SessionInstance.h"
#include "settings/Settings.h"
#include "window/GUIMainForm.h"
#include "window/HotkeyRegistration.h"

#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class TColorListController;
class TFrozenScreenKeys;
class TColorListModel;
class TComments;
class TListDialogs;
class TMagnifier;
class TMixerController;
class TPickLoop;
class TSurfacePicking;
class TWindowLayer;

/// The main window: a view over the pick loop and the colour list controller that it
/// creates, wires to its commands and paints. Its components carry their names as object
/// names, for the window's own lookups and for tests.
class TfmZozezIruved : public QMainWindow, private TMainForm
{
    Q_OBJECT

public:
    /// The window title, trailing blank included: scripts and tests find the window by it.
    static constexpr const char *WindowTitle = "Hueloft ";

    /// Private messages, posted (never sent) to the window.
    static constexpr QEvent::Type WM_SELECTLANGUAGE = static_cast<QEvent::Type>(QEvent::User + 100);
    static constexpr QEvent::Type WM_CAPTURECOLOR = static_cast<QEvent::Type>(QEvent::User + 101);

    /// Takes its platform services from Platform, which must outlive the window.
    explicit TfmZozezIruved(OS::TPlatform &Platform, QWidget *Parent = nullptr);
    /// Reads and writes its settings where Place says (the program's file and arguments)
    /// instead of where the running program lies.
    TfmZozezIruved(OS::TPlatform &Platform, TSettingsPlace Place, QWidget *Parent = nullptr);
    ~TfmZozezIruved() override;

    /// Ends the program in order when the end is asked for from outside (a signal, the
    /// desktop session): saves the settings as a close does, without the close question and
    /// telling a failure on standard error, closes every modal dialog, and closes the window
    /// from the main loop once every dialog's exec() has returned. Only the first call acts.
    void EndInOrder();

    /// Saves the settings now, as a close would, telling a failure on standard error: what
    /// the desktop session asks before it ends. The program goes on running (the user may
    /// still cancel the session's end).
    void SaveSettingsForSessionEnd();

    /// Saves the settings as the window's last save, unless it has saved them already,
    /// without a single request to the display, telling a failure on standard error: what
    /// is left to do when the display connection has broken and the program must exit now.
    void SaveSettingsWithoutDisplay();

    /// Design units (120 pixels per inch) to this window's logical pixels.
    int Scale(int DesignUnits) const;

    /// Runs every enabling rule; called when the list or its selection changes, before a
    /// menu shows and when the event loop goes idle.
    void UpdateActions();

    /// Every translated text of the window, ending with the hotkey hint.
    void TranslateCaptions();

    /// One tick of the pick loop, run now as the timer would run it.
    void PickLoopTick();

    /// Brings the window to the front, restored if it was minimised: what a second start
    /// of the program asks of the running one.
    void ActivateFromOutside();
    /// What `hueloft show|capture|freeze` or a later start asks: come to the front, or
    /// what the capture and freeze hotkeys do.
    void RunRemoteCommand(OS::TRemoteCommand Command);

    /// Selects the mixer's mode by its item index (0 RGB, 1 HSV, 2 HSL, -1 none); a change
    /// shows the current colour in the new mode, as a click would.
    void SetMixingMode(int Index);
    int MixingMode() const;
    /// The checked slice count of the colour wheels (6, 18, 36 or 54); 0 when none is.
    using TMainForm::GetNumberOfColors;

    TPickLoop &PickLoop() { return *FPickLoop; }
    /// Null unless picking happens on the program's own surface.
    TSurfacePicking *SurfacePicking() { return FSurfacePicking.get(); }
    TColorListController &ColorListController() { return *FColorListController; }
    /// The list's entries (top first) and the comments of their colours.
    TColorListModel &ColorList();
    TComments &Comments();

signals:
    /// The window's last save of the settings (at its close or an end from outside) wrote
    /// them (Saved) or failed.
    void LastSettingsSave(bool Saved);

protected:
    bool event(QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // Lifecycle.
    void CreateComponents();
    void CreateActions();
    void CreateMenus();
    void FormCreate();
    enum class TTellFailure
    {
        InMessageBox,
        OnStandardError
    };
    void FormDestroy(TTellFailure Tell);
    bool FormCloseQuery();
    void LoadSettings();
    void ApplySettings(const TSettings &Settings);
    TSettings CollectSettings() const;
    void SaveSettings(TTellFailure Tell);
    bool WriteSettingsFile(TTellFailure Tell);
    void AppKeyDown(int Key, Qt::KeyboardModifiers Shift);
    /// Moves the pointer by (Dx, Dy) pixels where the desktop lets the program move it.
    void MovePointerBy(int Dx, int Dy);
    /// The screen froze or thawed.
    void FreezerChanged();
    /// Escape, pressed in any program while the screen is frozen.
    void ThawFromEscape();
    void CentreOnScreen();
    void ConnectPickLoop();
    void ConnectColorList();
    void CaptureHotkeyPressed();
    void FreezeHotkeyPressed();
    /// The Pick command: what the freeze hotkey does, from inside the window.
    void acPickExecute();
    /// True where the window has a way to pick from the screen (a surface or a freeze).
    bool CanPick() const { return FSurfacePicking || FFreezer; }
    void CreateSurfacePicking();

    // Hotkeys.
    void CreateHotkeyGrabbers();
    /// One warning box at a time: warnings that come while one is open join its text.
    void ShowHotkeyWarnings(const std::vector<std::string> &Warnings);
    void acHotkeysExecute();
    /// Where the desktop gives no global hotkeys: what to use instead, in a box and as text.
    void ExplainMissingHotkeys();
    static QString HotkeysElsewhereText();
    /// Where the desktop gives no global hotkeys: how to pick instead, said in full.
    QString PickingHintText() const;
    /// While the desktop asks the user whether the program may take screenshots.
    static QString DesktopAskingText();
    void DesktopAskingChanged(bool Asking);

    // Layout.
    void ApplyLayout();
    void UpdateExpandGlyph();

    // The view of the pick loop and the current colour.
    /// Starts the sleeping pick loop's timer with a tick at once: the pointer moved, or
    /// the value under it is to be read again. Nothing to do while the timer polls.
    void WakePickLoop();
    void ShowSample();
    /// The swatch, the position and the readout as FShown says.
    void ShowShownSample();
    /// The position of the sample: layout units while the pick surface is open, as
    /// `hueloft pick X Y` takes them; the screen's own pixels otherwise.
    QString SamplePositionText() const;
    /// The sampled colour's text under the swatch, on as many lines as it needs.
    void ShowReadout();
    int ReadoutRoom() const;
    void ShowCurrentColor();
    void pbColorPaint(QPainter &Canvas);
    void pbPickedColorPaint(QPainter &Canvas);
    void bbCopyClick();
    void cmbDisplayTypeChange();
    void edCurrentColorKeyDown(int Key, Qt::KeyboardModifiers Shift);

    // The colour wheels.
    void acRGBWheelExecute();
    void acRYBWheelExecute();

    // Magnifier.
    void pbZoomPaint(QPainter &Canvas);
    void acZoomUpExecute();
    void acZoomDownExecute();

    // Window-level commands.
    void ShowHotkeyHint();
    /// The hint again (a new language, new keys from the desktop) unless the user has a
    /// value in the box.
    void RefreshHotkeyHint();
    void ApplyStayOnTop();
    void bbExpandClick();
    void acShowCssExecute();
    void acColorManagedExecute();
    void ShowSampleProfile();
    void acStayOnTopExecute();
    void acHelpExecute();
    void acLanguageExecute();
    void WMSelectLanguage();
    void SelectLanguage();

    // The program's other windows.
    void ApplyApplicationIcon();
    void acTextExecute();
    void acAboutExecute();
    void ShowColorOperations(const QPoint &Position);

    // What the swatch and the readout show: the last sample, or nothing read yet.
    struct TShownSample
    {
        bool Read = false;
        TColor Color = 0;
        QString Position;
        OS::TSampleProfile Profile;
    };
    TShownSample FShown;
    // What they showed before the pick surface opened: a cancelled picking shows it again.
    TShownSample FShownBeforeSurface;

    // Window state and services, in the order they are made.
    bool FCollapsed = false;
    // Where the settings file last saw the window; used once, at start.
    std::optional<TSettings::TWindowPlace> FSavedPlace;
    // The hotkey hint as the value box last showed it.
    QString FHotkeyHint;
    std::uint16_t FHotkey = 0;
    std::uint16_t FHotkeyFreeze = 0;
    OS::TPlatform &FPlatform;
    // What the platform can do: the commands it cannot serve are hidden or explained.
    const OS::TCapabilities FCapabilities;
    // False once the desktop turned out to give no global hotkeys, though it seemed to.
    bool FHotkeysAvailable = true;
    // While the desktop asks the user whether Hueloft may take screenshots.
    bool FDesktopAsking = false;
    /// True while the desktop gives the program global hotkeys.
    bool HotkeysAvailable() const { return FCapabilities.GrabKeys && FHotkeysAvailable; }
    std::unique_ptr<OS::TDesktop> FDesktop;
    std::unique_ptr<TWindowLayer> FWindowLayer;
    // Null where the desktop cannot report the pointer's moves: the timer polls instead.
    std::unique_ptr<OS::TPointerWatcher> FPointerWatcher;
    std::unique_ptr<TPickLoop> FPickLoop;
    std::unique_ptr<TMixerController> FMixer;
    std::unique_ptr<TMagnifier> FMagnifier;
    std::unique_ptr<TListDialogs> FListDialogs;
    std::unique_ptr<TColorListController> FColorListController;
    std::unique_ptr<THotkeyRegistration> FHotkeys;
    // The text sample window's font as last chosen (empty and 0: its defaults).
    QString FTextFont;
    int FTextFontSize = 0;
    QPointer<QMessageBox> FHotkeyWarning;
    std::unique_ptr<OS::TScreenFreezer> FFreezer;
    // The arrow keys that move the pointer while the screen is frozen.
    std::unique_ptr<TFrozenScreenKeys> FFrozenScreenKeys;
    // Where picking happens on the program's own surface: the capture and freeze commands.
    std::unique_ptr<TSurfacePicking> FSurfacePicking;
    bool FDestroyed = false;
    // Where the settings are read and written, and how the end goes.
    TSettingsPlace FSettingsPlace;
    bool FEndFromOutside = false;
    bool FSettingsSaved = false;
};
