// The command set: every action with its category, design caption, check group,
// shortcut and handler. Menus and the enabling rules only use these actions.
#include "window/GUIMain.h"

#include "window/GUIColorListController.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>

namespace {

QActionGroup *NewGroup(QObject *Owner, const char *Name)
{
    // Exclusive: a user cannot uncheck the checked item of a group; "none checked" only
    // arises from settings or code.
    auto *Group = new QActionGroup(Owner);
    Group->setObjectName(QString::fromLatin1(Name));
    return Group;
}

} // namespace

void TfmZozezIruved::CreateActions()
{
    const auto Make = [this](QAction *&Field, const char *Name, const char *Category, const char *Caption,
                             bool AutoCheck = false, QActionGroup *Group = nullptr) {
        Field = new QAction(QString::fromUtf8(Caption), this);
        Field->setObjectName(QString::fromLatin1(Name));
        Field->setProperty("Category", QString::fromLatin1(Category));
        Field->setCheckable(AutoCheck);
        if (Group)
            Group->addAction(Field);
    };

    ZoomGroup = NewGroup(this, "ZoomGroup");
    PickingAreaGroup = NewGroup(this, "PickingAreaGroup");
    NumberOfColorsGroup = NewGroup(this, "NumberOfColorsGroup");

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
    Make(acZoomUp, "acZoomUp", "", "acZoomUp");
    Make(acZoomDown, "acZoomDown", "", "acZoomDown");
    Make(acAutoCopy, "acAutoCopy", "", "Auto Copy", true);
    Make(acColorPickingArea7Px, "acColorPickingArea7Px", "Options", "7 by 7 Average", true, PickingAreaGroup);
    Make(acUndo, "acUndo", "Edit", "Undo");
    Make(acRedo, "acRedo", "Edit", "Redo");

    acNumberOfColors6->setData(6);
    acNumberOfColors18->setData(18);
    acNumberOfColors36->setData(36);
    acNumberOfColors54->setData(54);

    // The zoom steps stand in no menu: their shortcuts reach them through the window.
    acZoomUp->setShortcut(QKeySequence(Qt::Key_PageUp));
    acZoomDown->setShortcut(QKeySequence(Qt::Key_PageDown));
    addAction(acZoomUp);
    addAction(acZoomDown);
    acUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Ctrl+Y as well: the freeze hotkey's default, Shift+Ctrl+Z, is grabbed for the whole
    // desktop and never reaches the window.
    acRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    // Checkable commands run their handlers on triggered (user or program), never on
    // toggled, so settings can set check states without side effects.
    // The list's commands belong to its controller, which the window makes after them.
    connect(acCopy, &QAction::triggered, this, [this] { FColorListController->acCopyExecute(); });
    connect(acDelete, &QAction::triggered, this, [this] { FColorListController->acDeleteExecute(); });
    connect(acComment, &QAction::triggered, this,
            [this] { FColorListController->acCommentExecute(acComment->text()); });
    connect(acSave, &QAction::triggered, this, [this] { FColorListController->acSaveExecute(); });
    connect(acClear, &QAction::triggered, this, [this] { FColorListController->acClearExecute(); });
    connect(acOpen, &QAction::triggered, this, [this] { FColorListController->acOpenExecute(); });
    connect(acUndo, &QAction::triggered, this, [this] { FColorListController->acUndoExecute(); });
    connect(acRedo, &QAction::triggered, this, [this] { FColorListController->acRedoExecute(); });
    connect(acShowCss, &QAction::triggered, this, [this] { acShowCssExecute(); });
    connect(acColorManaged, &QAction::triggered, this, [this] { acColorManagedExecute(); });
    connect(acStayOnTop, &QAction::triggered, this, [this] { acStayOnTopExecute(); });
    connect(acHotkeys, &QAction::triggered, this, [this] { acHotkeysExecute(); });
    connect(acHelp, &QAction::triggered, this, [this] { acHelpExecute(); });
    connect(acLanguage, &QAction::triggered, this, [this] { acLanguageExecute(); });
    connect(acText, &QAction::triggered, this, [this] { acTextExecute(); });
    connect(acAbout, &QAction::triggered, this, [this] { acAboutExecute(); });
    connect(acZoomUp, &QAction::triggered, this, [this] { acZoomUpExecute(); });
    connect(acZoomDown, &QAction::triggered, this, [this] { acZoomDownExecute(); });
}
