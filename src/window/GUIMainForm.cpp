// The main window's form: its commands and menus, their captions and check states.
#include "window/GUIMainForm.h"

#include "lang/GUILang.h"
#include "settings/Settings.h"
#include "window/GUIDisplayTypeBox.h"
#include "window/GUIMainLowerPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the main window's commands and menus, puts translated captions on them and carries their
// check states to and from the settings. CreateCommandSet must run first, because the menus, the
// captions and the check states all use the actions it makes; CreateMenus must run before
// TranslateCommands, which also sets the menu titles. ApplyChecks and CollectChecks use
// cmbDisplayType as well, so the components must exist by then. No copy of the choices is kept
// here: SampleSizeChecked, ZoomFactor and GetNumberOfColors read the actions at each call and
// return 0 when none of theirs is checked.
QActionGroup *NewGroup(QObject *Owner, const char *Name)
{
    // Exclusive: a user cannot uncheck the checked item of a group; "none checked" only
    // arises from settings or code.
    auto *Group = new QActionGroup(Owner);
    Group->setObjectName(QString::fromLatin1(Name));
    return Group;
}

// Checks Action alone in Group, or no action of it when Action is null.
void CheckOnly(QActionGroup &Group, QAction *Action)
{
    // With a null Action every member differs from it, so this loop alone leaves the whole group
    // unchecked.
    for (QAction *Member : Group.actions())
        if (Member != Action)
            Member->setChecked(false);
    if (Action)
        Action->setChecked(true);
}

} // namespace

TMainForm::TMainForm() = default;
TMainForm::~TMainForm() = default;

// Owner becomes the parent of each group and action and deletes them with itself. The captions
// given here are English starting texts; TranslateCommands replaces those that have a translation,
// while texts such as "3x" or "18" stay as they are.
void TMainForm::CreateCommandSet(QWidget &Owner)
{
    // Field is a reference to the member, so one call both creates the action and stores it where
    // the other methods look for it.
    const auto Make = [&Owner](QAction *&Field, const char *Name, const char *Category, const char *Caption,
                               bool AutoCheck = false, QActionGroup *Group = nullptr) {
        Field = new QAction(QString::fromUtf8(Caption), &Owner);
        Field->setObjectName(QString::fromLatin1(Name));
        Field->setProperty("Category", QString::fromLatin1(Category));
        Field->setCheckable(AutoCheck);
        if (Group)
            Group->addAction(Field);
    };

    // The groups come before the actions: Make receives the group pointer by value, so a group
    // made later would not reach its members.
    ZoomGroup = NewGroup(&Owner, "ZoomGroup");
    PickingAreaGroup = NewGroup(&Owner, "PickingAreaGroup");
    NumberOfColorsGroup = NewGroup(&Owner, "NumberOfColorsGroup");

    Make(acCopy, "acCopy", "Color Operations", "Copy to Clipboard");
    Make(acDelete, "acDelete", "Color Operations", "Delete Color");
    Make(acComment, "acComment", "Color Operations", "Comment Color");
    Make(acText, "acText", "Tools", "Text");
    Make(acSave, "acSave", "History", "Save As ...");
    Make(acClear, "acClear", "History", "Clear All");
    Make(acOpen, "acOpen", "History", "Open");
    Make(acRGBWheel, "acRGBWheel", "Tools", "RGB");
    Make(acRYBWheel, "acRYBWheel", "Tools", "RYB");
    Make(acAbout, "acAbout", "Help", "About");
    Make(acShowCss, "acShowCss", "Options", "Show CSS Code", true);
    Make(acColorManaged, "acColorManaged", "Options", "Colour-managed values (sRGB)", true);
    Make(acHotkeys, "acHotkeys", "Options", "Hotkeys");
    Make(acZoom3x, "acZoom3x", "Options", "3x", true, ZoomGroup);
    Make(acZoom9x, "acZoom9x", "Options", "9x", true, ZoomGroup);
    Make(acZoom15x, "acZoom15x", "Options", "15x", true, ZoomGroup);
    Make(acZoomDisable, "acZoomDisable", "Options", "Disable", true, ZoomGroup);
    Make(acColorPickingArea1Px, "acColorPickingArea1Px", "Options", "1 Pixel (Exact)", true,
         PickingAreaGroup);
    Make(acColorPickingArea3Px, "acColorPickingArea3Px", "Options", "3 by 3 Average", true, PickingAreaGroup);
    Make(acColorPickingArea5Px, "acColorPickingArea5Px", "Options", "5 by 5 Average", true, PickingAreaGroup);
    Make(acStayOnTop, "acStayOnTop", "Options", "Stay on Top", true);
    Make(acLanguage, "acLanguage", "Options", "Language");
    Make(acHelp, "acHelp", "Help", "Online Help");
    Make(acNumberOfColors6, "acNumberOfColors6", "Tools", "6", true, NumberOfColorsGroup);
    Make(acNumberOfColors18, "acNumberOfColors18", "Tools", "18", true, NumberOfColorsGroup);
    Make(acNumberOfColors36, "acNumberOfColors36", "Tools", "36", true, NumberOfColorsGroup);
    Make(acNumberOfColors54, "acNumberOfColors54", "Tools", "54", true, NumberOfColorsGroup);
    // These two keep their own names as captions, since TranslateCommands does not touch them.
    Make(acZoomUp, "acZoomUp", "", "acZoomUp");
    Make(acZoomDown, "acZoomDown", "", "acZoomDown");
    Make(acAutoCopy, "acAutoCopy", "", "Auto Copy", true);
    Make(acColorPickingArea7Px, "acColorPickingArea7Px", "Options", "7 by 7 Average", true, PickingAreaGroup);
    Make(acUndo, "acUndo", "Edit", "Undo");
    Make(acRedo, "acRedo", "Edit", "Redo");
    // Opens the pick surface or freezes the screen: picking without a global hotkey.
    Make(acPick, "acPick", "Tools", "Pick from Screen");
    // The sliders only store what they mix; this command makes it the current colour.
    Make(acUseMixedColor, "acUseMixedColor", "", "Use Mixed Colour");

    // The number travels as data, apart from the caption: ApplyChecks finds the action by it and
    // GetNumberOfColors returns it. A new choice needs its data here too, as an action without
    // data reads as 0.
    acNumberOfColors6->setData(6);
    acNumberOfColors18->setData(18);
    acNumberOfColors36->setData(36);
    acNumberOfColors54->setData(54);

    // The zoom steps stand in no menu: their shortcuts reach them through the window.
    acZoomUp->setShortcut(QKeySequence(Qt::Key_PageUp));
    acZoomDown->setShortcut(QKeySequence(Qt::Key_PageDown));
    // Being a child of Owner is not enough for a shortcut to work; the action must also be added
    // to a widget.
    Owner.addAction(acZoomUp);
    Owner.addAction(acZoomDown);
    // Undo and redo are not added to Owner, so their shortcuts start to work only when CreateMenus
    // puts them in the Edit menu.
    acUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Ctrl+Y as well: the freeze hotkey's default, Shift+Ctrl+Z, is grabbed for the whole
    // desktop and never reaches the window.
    acRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Ctrl+P: no other command, no control of the window and neither hotkey's default
    // uses it. It reaches the window, like the zoom steps, also while no menu is built.
    acPick->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Owner.addAction(acPick);
}

void TMainForm::CreateMenus(QMainWindow &Window)
{
    // Parent is generic because both the menu bar and a menu can take a submenu; either one owns
    // the menu it creates.
    const auto AddMenu = [](auto *Parent, QMenu *&Field, const char *Name, const char *Caption) {
        Field = Parent->addMenu(QString::fromUtf8(Caption));
        Field->setObjectName(QString::fromLatin1(Name));
    };

    QMenuBar *MainMenu = Window.menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    AddMenu(MainMenu, mmiOptions, "mmiOptions", "Options");
    // Entries appear in the order of these calls, so both submenus stand above the plain Options
    // commands added after them.
    AddMenu(mmiOptions, mmiZoom, "mmiZoom", "Zoom");
    mmiZoom->addActions({acZoom3x, acZoom9x, acZoom15x, acZoomDisable});
    AddMenu(mmiOptions, mmiColorPickingArea, "mmiColorPickingArea", "Colour Sample Area");
    mmiColorPickingArea->addActions(
        {acColorPickingArea1Px, acColorPickingArea3Px, acColorPickingArea5Px, acColorPickingArea7Px});
    mmiOptions->addActions({acHotkeys, acAutoCopy, acShowCss, acColorManaged, acStayOnTop, acLanguage});

    AddMenu(MainMenu, mmiTools, "mmiTools", "Tools");
    mmiTools->addAction(acPick);
    mmiTools->addSeparator();
    AddMenu(mmiTools, mmiColorWheels, "mmiColorWheels", "Colour Wheels");
    mmiColorWheels->addActions({acRGBWheel, acRYBWheel});
    AddMenu(mmiColorWheels, mmiNumberOfColours, "mmiNumberOfColours", "Number of Colours");
    mmiNumberOfColours->addActions(
        {acNumberOfColors6, acNumberOfColors18, acNumberOfColors36, acNumberOfColors54});
    mmiTools->addAction(acText);

    AddMenu(MainMenu, mmiColorList, "mmiColorList", "Colour List");
    mmiColorList->addActions({acOpen, acSave, acClear});

    AddMenu(MainMenu, mmiEdit, "mmiEdit", "Edit");
    mmiEdit->addActions({acUndo, acRedo});

    AddMenu(MainMenu, mmiHelp, "mmiHelp", "Help");
    mmiHelp->addActions({acHelp, acAbout});

    // This menu hangs on no bar: ShowColorOperations pops it up over the colour list. The window
    // as its parent deletes it.
    pmColorOperations = new QMenu(&Window);
    pmColorOperations->setObjectName(QStringLiteral("pmColorOperations"));
    pmColorOperations->addActions({acCopy, acComment, acDelete});
}

// Lists submenus and the popup menu too, since the window connects to each one's aboutToShow to
// refresh the commands. A new menu belongs here, with the array size raised; otherwise opening it
// would not itself trigger that refresh. Valid only after CreateMenus.
std::array<QMenu *, 10> TMainForm::Menus() const
{
    return {
        mmiOptions, mmiZoom, mmiColorPickingArea, mmiTools, mmiColorWheels, mmiNumberOfColours, mmiColorList,
        mmiEdit,    mmiHelp, pmColorOperations};
}

// Each text is looked up by a fixed key, not by the caption now shown, so this can run again after
// a change of language. The key may differ from the starting caption: acDelete starts as "Delete
// Color" but is looked up as "Delete Colour".
void TMainForm::TranslateCommands()
{
    mmiHelp->setTitle(TranslatedText("Help"));
    acHelp->setText(TranslatedText("Online Help"));
    acAbout->setText(TranslatedText("About"));
    acAutoCopy->setText(TranslatedText("Auto Copy"));
    mmiColorList->setTitle(TranslatedText("Colour List"));
    acOpen->setText(TranslatedText("Open"));
    acSave->setText(TranslatedText("Save As..."));
    acClear->setText(TranslatedText("Clear All"));
    mmiEdit->setTitle(TranslatedText("Edit"));
    acUndo->setText(TranslatedText("Undo"));
    acRedo->setText(TranslatedText("Redo"));
    mmiTools->setTitle(TranslatedText("Tools"));
    acPick->setText(TranslatedText("Pick from Screen"));
    // Built from the caption just set, so it must follow that line. With the English caption it
    // reads "Pick from Screen (Ctrl+P)" where the platform writes the key that way.
    acPick->setToolTip(acPick->text() + QStringLiteral(" (") +
                       acPick->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")"));
    mmiColorWheels->setTitle(TranslatedText("Colour Wheels"));
    mmiNumberOfColours->setTitle(TranslatedText("Number of Colours"));
    acText->setText(TranslatedText("Text"));
    mmiOptions->setTitle(TranslatedText("Options"));
    mmiZoom->setTitle(TranslatedText("Zoom"));
    acZoomDisable->setText(TranslatedText("Disable"));
    mmiColorPickingArea->setTitle(TranslatedText("Colour Sample Area"));
    acColorPickingArea1Px->setText(TranslatedText("1 Pixel (Precise)"));
    acColorPickingArea3Px->setText(TranslatedText("3 by 3 Average"));
    acColorPickingArea5Px->setText(TranslatedText("5 by 5 Average"));
    acColorPickingArea7Px->setText(TranslatedText("7 by 7 Average"));
    acHotkeys->setText(TranslatedText("Hotkeys"));
    acStayOnTop->setText(TranslatedText("Stay on Top"));
    acShowCss->setText(TranslatedText("Show CSS Code"));
    acColorManaged->setText(TranslatedText("Colour-managed values (sRGB)"));
    acCopy->setText(TranslatedText("Copy to Clipboard"));
    acDelete->setText(TranslatedText("Delete Colour"));
    acComment->setText(TranslatedText("Comment Colour"));
}

void TMainForm::ApplyChecks(const TSettings &Settings)
{
    acAutoCopy->setChecked(Settings.AutoCopy);
    // Stays null when no choice carries the stored number: 18 checks acNumberOfColors18, while 20
    // leaves the group with nothing checked.
    QAction *Colors = nullptr;
    for (QAction *Action : NumberOfColorsGroup->actions())
        if (Action->data().toInt() == Settings.NumberOfColours)
            Colors = Action;
    CheckOnly(*NumberOfColorsGroup, Colors);
    cmbDisplayType->setCurrentIndex(Settings.ColorChart);
    // The position in this array is the stored ZoomState, so its order must match the numbers
    // CollectChecks writes.
    QAction *const Zooms[] = {acZoomDisable, acZoom3x, acZoom9x, acZoom15x};
    // State 2 checks acZoom9x; 0 and anything outside 1 to 3 check acZoomDisable, so this group
    // always ends with one item checked.
    CheckOnly(*ZoomGroup,
              Settings.ZoomState >= 1 && Settings.ZoomState <= 3 ? Zooms[Settings.ZoomState] : acZoomDisable);
    // This sets only the check mark. The window layer changes when ApplyStayOnTop reads it.
    acStayOnTop->setChecked(Settings.EnableOnTop);
    acShowCss->setChecked(Settings.ShowCssCode);
    acColorManaged->setChecked(Settings.ColorManaged);
    QAction *const Areas[] = {acColorPickingArea1Px, acColorPickingArea3Px, acColorPickingArea5Px,
                              acColorPickingArea7Px};
    // Unlike the zoom, an index outside 0 to 3 checks nothing; SampleSizeChecked then returns 0.
    CheckOnly(*PickingAreaGroup,
              Settings.PickingArea >= 0 && Settings.PickingArea <= 3 ? Areas[Settings.PickingArea] : nullptr);
}

// The reverse of ApplyChecks. It writes only the fields named here and leaves the rest of Settings
// as the caller passed them.
void TMainForm::CollectChecks(TSettings &Settings) const
{
    Settings.AutoCopy = acAutoCopy->isChecked();
    // With no number checked this stores 0, which matches no action's data, so ApplyChecks leaves
    // the group unchecked again.
    Settings.NumberOfColours = GetNumberOfColors();
    Settings.ColorChart = cmbDisplayType->currentIndex();
    // Disable and "none checked" both become 0, so an unchecked zoom group comes back from the
    // settings as Disable.
    Settings.ZoomState = acZoom3x->isChecked()    ? 1
                         : acZoom9x->isChecked()  ? 2
                         : acZoom15x->isChecked() ? 3
                                                  : 0;
    Settings.EnableOnTop = acStayOnTop->isChecked();
    Settings.ShowCssCode = acShowCss->isChecked();
    Settings.ColorManaged = acColorManaged->isChecked();
    // A group's checkedAction() may still name an action the program has unchecked.
    const QAction *const Areas[] = {acColorPickingArea1Px, acColorPickingArea3Px, acColorPickingArea5Px,
                                    acColorPickingArea7Px};
    // Set first, so that it remains when the loop finds no checked area.
    Settings.PickingArea = TSettings::NoPickingArea;
    for (int Area = 0; Area < 4; ++Area)
        if (Areas[Area]->isChecked())
            Settings.PickingArea = Area;
}

// Gives the side of the sampled square in pixels, not the stored index: "5 by 5 Average" is 5 here
// but 2 in PickingArea.
int TMainForm::SampleSizeChecked() const
{
    if (acColorPickingArea1Px->isChecked())
        return 1;
    if (acColorPickingArea3Px->isChecked())
        return 3;
    if (acColorPickingArea5Px->isChecked())
        return 5;
    if (acColorPickingArea7Px->isChecked())
        return 7;
    return 0;
}

// Gives the magnification itself, not the stored state: 9x is 9 here but 2 in ZoomState. 0 means
// Disable or nothing checked.
int TMainForm::ZoomFactor() const
{
    if (acZoom3x->isChecked())
        return 3;
    if (acZoom9x->isChecked())
        return 9;
    if (acZoom15x->isChecked())
        return 15;
    return 0;
}

int TMainForm::GetNumberOfColors() const
{
    for (const QAction *Count :
         {acNumberOfColors6, acNumberOfColors18, acNumberOfColors36, acNumberOfColors54})
        if (Count->isChecked())
            return Count->data().toInt();
    return 0;
}
