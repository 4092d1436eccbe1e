#pragma once

#include "color/ColorModels.h"
#include "os/OS.h"

#include <QEvent>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRect;
class QScrollBar;
class QTimer;
class TColorListModel;
class TColorListView;
class TComments;
class TPaintBox;

/// The main window: the pick loop, the magnifier, the value box, the colour list and the
/// commands. It owns every long-lived object of the program but the catalogue.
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
    ~TfmZozezIruved() override;

    /// Design units (120 pixels per inch) to this window's logical pixels.
    int Scale(int DesignUnits) const;

    /// The text of Color in the display type selected now; empty when none is selected.
    std::string ColorToText(TColor Color, bool Css) const;
    void SetCurrentColor(TColor Color, bool AddToList);
    TColor CurrentColor() const { return FCurrentColor; }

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

    // Components, as the layout names them. Owned by their Qt parents.
    TPaintBox *pbColor = nullptr;
    QLabel *lbColor = nullptr;
    QLabel *lbPosition = nullptr;
    QLabel *lbDist = nullptr;
    TPaintBox *pbZoom = nullptr;
    TColorListView *lbDraw = nullptr;
    QComboBox *cmbDisplayType = nullptr;
    QLineEdit *edCurrentColor = nullptr;
    QPushButton *bbCopy = nullptr;
    QPushButton *bbExpand = nullptr;
    QFrame *blSplitter = nullptr;
    TPaintBox *pbPickedColor = nullptr;
    QGroupBox *rgMixingMode = nullptr;
    QButtonGroup *rgMixingModeButtons = nullptr;
    QLabel *lbRValue = nullptr;
    QLabel *lbGValue = nullptr;
    QLabel *lbBValue = nullptr;
    QScrollBar *sbRValue = nullptr;
    QScrollBar *sbGValue = nullptr;
    QScrollBar *sbBValue = nullptr;
    TPaintBox *pbGradient = nullptr;
    TPaintBox *pbHarmonicColors = nullptr;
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
    QMenu *mmiHelp = nullptr;
    QMenu *pmColorOperations = nullptr;

    /// The list's entries (top first) and the comments of their colours.
    TColorListModel &ColorList() { return *FColorList; }
    TComments &Comments() { return *FComments; }

    /// A path chosen in the save dialog and the index (0 = first) of its selected filter.
    struct TSaveFileChoice
    {
        QString Path;
        int FilterIndex = 0;
    };

    /// The modal dialogs of the colour list's commands and files. An empty function shows
    /// the real dialog; tests set them to answer in place of a user.
    struct TListDialogs
    {
        /// The colour dialog preset to Initial; nothing when cancelled.
        std::function<std::optional<TColor>(TColor Initial)> ChooseColor;
        /// The one-line text dialog titled Caption, without a prompt, with Text in its
        /// field; nothing when cancelled.
        std::function<std::optional<QString>(const QString &Caption, const QString &Text)> InputText;
        /// The file-open dialog with one filter entry; nothing when cancelled.
        std::function<std::optional<QString>(const QString &Filter)> ChooseOpenFile;
        /// The file-save dialog with an overwrite question, Filters and DefaultSuffix for a
        /// name typed without an extension; nothing when cancelled.
        std::function<std::optional<TSaveFileChoice>(const QStringList &Filters,
                                                     const QString &DefaultSuffix)>
            ChooseSaveFile;
        /// An error message box with Text and an OK button.
        std::function<void(const QString &Text)> ShowError;
    };
    TListDialogs ListDialogs;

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
    void AppKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void ApplyAnchors();
    enum class TAnchor
    {
        Left,         // keeps its place and size
        LeftAndRight, // widens with the window
        Right,        // moves with the right edge
    };
    enum class TSizing
    {
        Fixed,
        FitsCaption, // as wide as its caption needs, never narrower than its design width
    };
    void AddAnchored(QWidget *Control, int Left, int Top, int Width, int Height, TAnchor Anchor,
                     TSizing Sizing = TSizing::Fixed);
    void CreateLowerPanel(QWidget *Client);
    void CentreOnScreen();
    void ConnectColorList();

    // Pick loop and the current colour.
    void TimerTimer();
    TColor GetColorAtCursor();
    int SampleSize() const;
    void WMCaptureColor();
    void UpdateDistance();
    void ShowCurrentColor();
    void PushGradientColor();
    void pbColorPaint(QPainter &Canvas);
    void pbPickedColorPaint(QPainter &Canvas);
    void bbCopyClick();
    void cmbDisplayTypeChange();
    void edCurrentColorKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void CaptureHotkeyPressed();
    void FreezeHotkeyPressed();

    // Magnifier.
    void pbZoomPaint(QPainter &Canvas);
    int ZoomFactor() const;
    void acZoomUpExecute();
    void acZoomDownExecute();

    // Commands and layout.
    void ShowHotkeyHint();
    void ApplyStayOnTop();
    void ApplyLayout();
    void UpdateExpandGlyph();
    void bbExpandClick();
    void acShowCssExecute();
    void acStayOnTopExecute();
    void acHelpExecute();

    // Colour list.
    void lbDrawClick();
    void lbDrawDblClick();
    void lbDrawKeyDown(int Key);
    void lbDrawDrawItem(QPainter &Canvas, int Index, const QRect &Rect);
    void lbDrawStartDrag(int Index);
    void lbDrawDragDrop(int TargetIndex);
    int SelectedIndex() const;
    void AddCurrentColor();
    void acCopyExecute();
    void acCommentExecute();
    void acDeleteExecute();
    void acClearExecute();
    void acOpenExecute();
    void acSaveExecute();
    /// Opens a list file by its extension; the list changes only when the whole file read.
    void OpenColorList(const std::string &Path);

    // Private state, in the order the design declares it.
    OS::TScreenPoint FPrevCapture;
    OS::TScreenPoint FLastCapture;
    OS::TScreenPoint FCursorPos;
    TColor FSampledColor = 0;
    TColor FCurrentColor = 0;
    TColor FGradientColor1 = 0;
    TColor FGradientColor2 = 0;
    std::unique_ptr<TComments> FComments;
    int FDragIndex = 0;
    bool FCollapsed = false;
    std::unique_ptr<OS::TColorSampler> FSampler;
    std::unique_ptr<OS::THotkeyGrabber> FCaptureGrabber;
    std::unique_ptr<OS::THotkeyGrabber> FFreezeGrabber;
    std::unique_ptr<OS::TScreenFreezer> FFreezer;
    std::uint16_t FHotkey = 0;
    std::uint16_t FHotkeyFreeze = 0;

    // Beyond the design's fields: the platform, the list model and bookkeeping.
    OS::TPlatform &FPlatform;
    std::unique_ptr<OS::TDesktop> FDesktop;
    std::unique_ptr<TColorListModel> FColorList;
    bool FDestroyed = false;

    // The client area and the design geometry of its controls, in logical pixels at this
    // window's scale, for the anchors. A height of 0 takes the control's own (the labels).
    struct TAnchoredControl
    {
        QWidget *Control = nullptr;
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
        TAnchor Anchor = TAnchor::Left;
        TSizing Sizing = TSizing::Fixed;
    };
    QWidget *FClient = nullptr;
    int FDesignClientWidth = 0;
    std::vector<TAnchoredControl> FAnchored;
};

/// Answers given against being asked again ("Don't ask me again"), kept per user in
/// $XDG_CONFIG_HOME/Hueloft/dialogs.ini (~/.config when unset).
namespace DontAskAgain {

/// The file that holds the answers.
std::string FilePath();
/// Whether the question Identifier is not to be asked again; false when the file is
/// missing or unreadable.
bool IsSet(std::string_view Identifier);
/// Remembers not to ask Identifier again. Throws THueloftError when the file cannot be
/// written.
void Set(std::string_view Identifier);

} // namespace DontAskAgain
