// The command set's handlers: what each command runs.
#include "window/GUIMain.h"

#include "window/GUIColorListController.h"

#include <QAction>

void TfmZozezIruved::CreateActions()
{
    CreateCommandSet(*this);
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
    connect(acRGBWheel, &QAction::triggered, this, [this] { acRGBWheelExecute(); });
    connect(acRYBWheel, &QAction::triggered, this, [this] { acRYBWheelExecute(); });
    connect(acPick, &QAction::triggered, this, [this] { acPickExecute(); });
}
