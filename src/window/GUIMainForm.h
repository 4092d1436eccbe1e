#pragma once

#include <array>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;
class TColorListView;
class TDisplayTypeBox;
class TPaintBox;
class TZoomVisionMenu;
struct TLowerPanel;
struct TSettings;
namespace MainLayout {
struct TControlPlace;
}

/// The main window's form: its components, its command set and its menus, with what
/// only they decide (their captions, their check states and what those say). The window
/// inherits it, as a view inherits its designed form, and adds the behaviour.
class TMainForm
{
public:
    TMainForm();
    ~TMainForm();
    TMainForm(const TMainForm &) = delete;
    TMainForm &operator=(const TMainForm &) = delete;

protected:
    /// Makes the components in Window's client area, each named as the layout names it,
    /// in their tab order; the window wires them to what they do.
    void CreateComponents(QMainWindow &Window);
    /// Places the components where the layout puts them in the client area's width.
    void ApplyAnchors();

    /// Makes every command, owned by Owner, with its category, design caption, check group
    /// and shortcut; the window connects them to their handlers.
    void CreateCommandSet(QWidget &Owner);
    /// Builds the menu bar of Window and the list's context menu from the commands.
    void CreateMenus(QMainWindow &Window);
    /// Every menu, for the rules that run before one opens.
    std::array<QMenu *, 10> Menus() const;
    /// The translated captions of the commands and menus.
    void TranslateCommands();

    /// The check states that Settings stores; the commands do not run.
    void ApplyChecks(const TSettings &Settings);
    /// The check states into Settings.
    void CollectChecks(TSettings &Settings) const;

    /// What the checked items say: the sample size (0 when none is checked), the zoom
    /// factor (0 disabled) and the wheels' slice count (0 when none is checked).
    int SampleSizeChecked() const;
    int ZoomFactor() const;
    int GetNumberOfColors() const;

    // Components, as the layout names them. Owned by their Qt parents.
    TPaintBox *pbColor = nullptr;
    QLabel *lbColor = nullptr;
    // The sign beside lbColor that the sampled colour lies outside sRGB.
    QLabel *lbOutsideSRGB = nullptr;
    QLabel *lbPosition = nullptr;
    QLabel *lbDist = nullptr;
    TPaintBox *pbZoom = nullptr;
    TZoomVisionMenu *FZoomVision = nullptr; // the magnifier's context menu
    TColorListView *lbDraw = nullptr;
    TDisplayTypeBox *cmbDisplayType = nullptr;
    QLineEdit *edCurrentColor = nullptr;
    QPushButton *bbCopy = nullptr;
    QPushButton *bbExpand = nullptr;
    // The Pick command beside the swatch.
    QToolButton *bbPick = nullptr;
    // A line of its own under the value box for a hint too long for the box; hidden when
    // there is none. The lower panel moves down by its height.
    QLabel *lbHint = nullptr;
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
    QAction *acPick = nullptr;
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

    // The client area and its placed controls, for the anchors.
    struct TPlacedControl
    {
        QWidget *Control = nullptr;
        const MainLayout::TControlPlace *Place = nullptr;
    };
    QWidget *FClient = nullptr;
    std::vector<TPlacedControl> FPlaced;
    // How far the hint line pushes the lower panel down, as the anchors last placed it.
    int FHintShift = 0;
};
