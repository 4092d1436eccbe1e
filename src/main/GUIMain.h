#pragma once

#include "main/DontAskAgain.h"
#include "main/HotkeyRegistration.h"
#include "main/Settings.h"
#include "os/OS.h"
#include "os/SessionInstance.h"

#include <QEvent>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QTimer;
class TColorListController;
class TColorListModel;
class TColorListView;
class TComments;
class TDisplayTypeBox;
class TListDialogs;
class TPaintBox;
class TPickLoop;
class TZoomVisionMenu;
struct TLowerPanel;
namespace MainLayout {
struct TControlPlace;
}

/// The main window: a view over the pick loop and the colour list controller that it
/// creates, wires to its commands and paints. Its components carry their names as object
/// names, for the window's own lookups and for tests.
class TfmZozezIruved : public QMainWindow
{
    Q_OBJECT

public:
    /// The window title; a second start finds the running instance by it.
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
    /// runs rgMixingModeClick, as a click would.
    void SetMixingMode(int Index);
    int MixingMode() const;
    /// The checked slice count of the colour wheels (6, 18, 36 or 54); 0 when none is.
    int GetNumberOfColors() const;

    TPickLoop &PickLoop() { return *FPickLoop; }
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
    void FormDestroy();
    bool FormCloseQuery();
    void LoadSettings();
    void ApplySettings(const TSettings &Settings);
    TSettings CollectSettings() const;
    void SaveSettings();
    enum class TTellFailure
    {
        InMessageBox,
        OnStandardError
    };
    bool WriteSettingsFile(TTellFailure Tell);
    void AppKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void CentreOnScreen();
    void ConnectPickLoop();
    void ConnectColorList();
    void CaptureHotkeyPressed();
    void FreezeHotkeyPressed();

    // Hotkeys.
    void CreateHotkeyGrabbers();
    /// One warning box at a time: warnings that come while one is open join its text.
    void ShowHotkeyWarnings(const std::vector<std::string> &Warnings);
    void acHotkeysExecute();

    // Layout.
    void Place(QWidget *Control);
    void ApplyAnchors();
    void ApplyLayout();
    void UpdateExpandGlyph();

    // The view of the pick loop and the current colour.
    int SampleSizeChecked() const;
    /// Starts the sleeping pick loop's timer with a tick at once: the pointer moved, or
    /// the value under it is to be read again. Nothing to do while the timer polls.
    void WakePickLoop();
    void ShowSample();
    /// The sampled colour's text under the swatch, on as many lines as it needs.
    void ShowReadout();
    int ReadoutRoom() const;
    void ShowCurrentColor();
    void pbColorPaint(QPainter &Canvas);
    void pbPickedColorPaint(QPainter &Canvas);
    void bbCopyClick();
    void cmbDisplayTypeChange();
    void edCurrentColorKeyDown(int Key, Qt::KeyboardModifiers Shift);

    // Mixer, strips and wheels.
    void ConnectMixer();
    void rgMixingModeClick();
    void MixingSliderChange();
    void UpdateMixingSliders();
    void pbGradientPaint(QPainter &Canvas);
    void pbHarmonicColorsPaint(QPainter &Canvas);
    void acUseMixedColorExecute();
    void acRGBWheelExecute();
    void acRYBWheelExecute();

    // Magnifier.
    void pbZoomPaint(QPainter &Canvas);
    /// Asks the sampler for the screen the magnifier shows, Source, unless that is asked
    /// already; the answer is kept and painted until the next sample.
    void RequestZoomSnapshot(const TRect &Source);
    /// A new sample: the next paint asks for the screen again.
    void ForgetZoomSnapshot();
    int ZoomFactor() const;
    void acZoomUpExecute();
    void acZoomDownExecute();

    // Window-level commands.
    void ShowHotkeyHint();
    void ApplyStayOnTop();
    /// For Window, another window of the program that is being shown: puts it in the layer
    /// of the main window when Stay on Top is checked, so that it never opens hidden beneath
    /// it, and gives a small dialog its size for good, so that no maximise button offers
    /// to stretch it.
    void NewWindowShown(QWidget &Window);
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

    // Components, as the layout names them. Owned by their Qt parents.
    TPaintBox *pbColor = nullptr;
    QLabel *lbColor = nullptr;
    // The sign beside lbColor that the sampled colour lies outside sRGB.
    QLabel *lbOutsideSRGB = nullptr;
    QLabel *lbPosition = nullptr;
    QLabel *lbDist = nullptr;
    TPaintBox *pbZoom = nullptr;
    TZoomVisionMenu *FZoomVision = nullptr; // the magnifier's context menu
    // The screen the magnifier shows, as the sampler last answered for FZoomSource; null
    // until the answer to the latest request comes (or when it could not be read).
    QImage FZoomSnapshot;
    TRect FZoomSource;
    bool FZoomRequested = false;
    bool FZoomRequesting = false;
    TColorListView *lbDraw = nullptr;
    TDisplayTypeBox *cmbDisplayType = nullptr;
    QLineEdit *edCurrentColor = nullptr;
    QPushButton *bbCopy = nullptr;
    QPushButton *bbExpand = nullptr;
    std::unique_ptr<TLowerPanel> FLowerPanel;
    QTimer *Timer = nullptr;

    // The command set (alMain). Menus only show these.
    QAction *acCopy = nullptr;
    QAction *acDelete = nullptr;
    QAction *acComment = nullptr;
    QAction *acText = nullptr;
    QAction *acSave = nullptr;
    QAction *acClear = nullptr;
    QAction *acOpen = nullptr;
    QAction *acRGBWheel = nullptr;
    QAction *acRYBWheel = nullptr;
    QAction *acAbout = nullptr;
    QAction *acShowCss = nullptr;
    QAction *acColorManaged = nullptr;
    QAction *acHotkeys = nullptr;
    QAction *acZoom3x = nullptr;
    QAction *acZoom9x = nullptr;
    QAction *acZoom15x = nullptr;
    QAction *acZoomDisable = nullptr;
    QAction *acColorPickingArea1Px = nullptr;
    QAction *acColorPickingArea3Px = nullptr;
    QAction *acColorPickingArea5Px = nullptr;
    QAction *acStayOnTop = nullptr;
    QAction *acLanguage = nullptr;
    QAction *acHelp = nullptr;
    QAction *acNumberOfColors6 = nullptr;
    QAction *acNumberOfColors18 = nullptr;
    QAction *acNumberOfColors36 = nullptr;
    QAction *acNumberOfColors54 = nullptr;
    QAction *acZoomUp = nullptr;
    QAction *acZoomDown = nullptr;
    QAction *acAutoCopy = nullptr;
    QAction *acColorPickingArea7Px = nullptr;
    QAction *acUseMixedColor = nullptr;
    QAction *acUndo = nullptr;
    QAction *acRedo = nullptr;
    QActionGroup *ZoomGroup = nullptr;
    QActionGroup *PickingAreaGroup = nullptr;
    QActionGroup *NumberOfColorsGroup = nullptr;

    // Menus and the menu items that have captions of their own.
    QMenu *mmiOptions = nullptr;
    QMenu *mmiZoom = nullptr;
    QMenu *mmiColorPickingArea = nullptr;
    QMenu *mmiTools = nullptr;
    QMenu *mmiColorWheels = nullptr;
    QMenu *mmiNumberOfColours = nullptr;
    QMenu *mmiColorList = nullptr;
    QMenu *mmiEdit = nullptr;
    QMenu *mmiHelp = nullptr;
    QMenu *pmColorOperations = nullptr;

    // Window state and services, in the order they are made.
    bool FCollapsed = false;
    // Where the settings file last saw the window; used once, at start.
    std::optional<TSettings::TWindowPlace> FSavedPlace;
    // The hotkey hint as the value box last showed it.
    QString FHotkeyHint;
    std::uint16_t FHotkey = 0;
    std::uint16_t FHotkeyFreeze = 0;
    OS::TPlatform &FPlatform;
    std::unique_ptr<OS::TDesktop> FDesktop;
    // Null where the desktop cannot report the pointer's moves: the timer polls instead.
    std::unique_ptr<OS::TPointerWatcher> FPointerWatcher;
    std::unique_ptr<TPickLoop> FPickLoop;
    std::unique_ptr<TListDialogs> FListDialogs;
    std::unique_ptr<TColorListController> FColorListController;
    std::unique_ptr<THotkeyRegistration> FHotkeys;
    // The text sample window's font as last chosen (empty and 0: its defaults).
    QString FTextFont;
    int FTextFontSize = 0;
    QPointer<QMessageBox> FHotkeyWarning;
    std::unique_ptr<OS::TScreenFreezer> FFreezer;
    bool FDestroyed = false;
    // Where the settings are read and written, and how the end goes.
    TSettingsPlace FSettingsPlace;
    bool FEndFromOutside = false;
    bool FSettingsSaved = false;

    // The client area and its placed controls, for the anchors.
    struct TPlacedControl
    {
        QWidget *Control = nullptr;
        const MainLayout::TControlPlace *Place = nullptr;
    };
    QWidget *FClient = nullptr;
    std::vector<TPlacedControl> FPlaced;
};
