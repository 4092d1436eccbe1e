// The menus, the enabling rules, the translated captions and the window-level commands:
// stay on top, the CSS form, and the collapsible lower panel.
#include "main/GUIMain.h"

#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "main/GUIButtonPicture.h"
#include "main/GUIColorListController.h"
#include "main/GUIColorListView.h"
#include "main/GUIMainLowerPanel.h"
#include "main/GUIPaintBox.h"
#include "main/MainLayout.h"
#include "os/ShortCut.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

void TfmZozezIruved::CreateMenus()
{
    const auto AddMenu = [](auto *Parent, QMenu *&Field, const char *Name, const char *Caption) {
        Field = Parent->addMenu(QString::fromUtf8(Caption));
        Field->setObjectName(QString::fromLatin1(Name));
    };

    QMenuBar *MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    AddMenu(MainMenu, mmiOptions, "mmiOptions", "Options");
    AddMenu(mmiOptions, mmiZoom, "mmiZoom", "Zoom");
    mmiZoom->addActions({acZoom3x, acZoom9x, acZoom15x, acZoomDisable});
    AddMenu(mmiOptions, mmiColorPickingArea, "mmiColorPickingArea", "Colour Sample Area");
    mmiColorPickingArea->addActions(
        {acColorPickingArea1Px, acColorPickingArea3Px, acColorPickingArea5Px, acColorPickingArea7Px});
    mmiOptions->addActions({acHotkeys, acAutoCopy, acShowCss, acColorManaged, acStayOnTop, acLanguage});

    AddMenu(MainMenu, mmiTools, "mmiTools", "Tools");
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

    pmColorOperations = new QMenu(this);
    pmColorOperations->setObjectName(QStringLiteral("pmColorOperations"));
    pmColorOperations->addActions({acCopy, acComment, acDelete});

    // A command's availability must be right before the user can reach it: when a menu
    // opens, and whenever the program goes idle (which also covers the shortcuts).
    for (QMenu *Menu : {mmiOptions, mmiZoom, mmiColorPickingArea, mmiTools, mmiColorWheels,
                        mmiNumberOfColours, mmiColorList, mmiEdit, mmiHelp, pmColorOperations})
        connect(Menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    if (QAbstractEventDispatcher *Dispatcher = QAbstractEventDispatcher::instance())
        connect(Dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { UpdateActions(); });
}

void TfmZozezIruved::UpdateActions()
{
    if (!FColorListController)
        return;
    // Runs at every idle moment: QAction::setEnabled does nothing when the state holds.
    for (const QActionGroup *Group : {ZoomGroup, PickingAreaGroup, NumberOfColorsGroup})
        for (QAction *Action : Group->actions())
            Action->setEnabled(true);
    for (QAction *Action : {acOpen, acRGBWheel, acRYBWheel, acAbout, acShowCss, acHotkeys, acLanguage, acHelp,
                            acAutoCopy, acColorManaged})
        Action->setEnabled(true);
    // Hidden as well where the desktop cannot keep a window on top (see FormCreate).
    acStayOnTop->setEnabled(FCapabilities.StayOnTop);

    const int Count = ColorList().rowCount();
    const bool HistoryNonEmpty = Count > 0;
    acSave->setEnabled(HistoryNonEmpty);
    acClear->setEnabled(HistoryNonEmpty);

    const bool HistoryItemSelected = FColorListController->SelectedIndex() >= 0;
    acCopy->setEnabled(HistoryItemSelected);
    acDelete->setEnabled(HistoryItemSelected);
    acComment->setEnabled(HistoryItemSelected);

    acText->setEnabled(Count > 1);

    acUndo->setEnabled(FColorListController->CanUndo());
    acRedo->setEnabled(FColorListController->CanRedo());
}

void TfmZozezIruved::TranslateCaptions()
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
    lbOutsideSRGB->setToolTip(TranslatedText("outside sRGB"));
    ShowSampleProfile();
    bbCopy->setText(TranslatedText("Copy Value"));
    acCopy->setText(TranslatedText("Copy to Clipboard"));
    acDelete->setText(TranslatedText("Delete Colour"));
    acComment->setText(TranslatedText("Comment Colour"));
    bbCopy->setToolTip(TranslatedText("Copy current colour value to clipboard"));
    acUseMixedColor->setText(TranslatedText("Use Mixed Colour"));
    FLowerPanel->bbUseMixedColor->setText(acUseMixedColor->text());
    bbExpand->setToolTip(TranslatedText("Colour editor and Harmonious colour finder"));

    // bbCopy sizes itself to its new caption now rather than at the next layout pass. A
    // caption wider than the room up to bbExpand would slide the button under it, so the
    // window grows by that much instead.
    ApplyAnchors();
    const int Overrun = bbCopy->x() + bbCopy->width() - Scale(MainLayout::DesignCopyButtonRight);
    setMinimumWidth(Scale(MainLayout::DesignClientWidth) + std::max(0, Overrun));

    // A value the user has in the box stays through a change of language; only the hint,
    // or an empty box, takes the hint in the new language.
    const QString Shown = edCurrentColor->text();
    if (Shown.isEmpty() || Shown == FHotkeyHint)
        ShowHotkeyHint();
}

void TfmZozezIruved::ShowHotkeyHint()
{
    // Where the desktop gives no hotkeys, the hint says so and its tooltip says what to do.
    if (!FCapabilities.GrabKeys) {
        FHotkeyHint = TranslatedText("No global hotkeys on this desktop");
        edCurrentColor->setText(FHotkeyHint);
        edCurrentColor->setToolTip(HotkeysElsewhereText());
        edCurrentColor->setCursorPosition(0);
        return;
    }
    // The keys first: a box too narrow for the whole hint still shows them, and the whole
    // hint is the box's tooltip while the box shows it.
    const QString Keys = QString::fromStdString(ShortCut::ShortCutToText(FHotkey));
    FHotkeyHint = Keys + QStringLiteral(" (") + acHotkeys->text() + QStringLiteral(")");
    edCurrentColor->setText(FHotkeyHint);
    edCurrentColor->setToolTip(acHotkeys->text() + QStringLiteral(": ") + Keys);
    edCurrentColor->setCursorPosition(0);
}

namespace {

// Windows that the window manager stacks: not menus, tooltips or the frozen screen.
bool IsManagedWindow(const QWidget &Window)
{
    const Qt::WindowType Type = Window.windowType();
    return Window.isWindow() && Type != Qt::Popup && Type != Qt::ToolTip && Type != Qt::SplashScreen &&
           Type != Qt::Desktop && !Window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

} // namespace

void TfmZozezIruved::ApplyStayOnTop()
{
    if (!FDesktop || !FCapabilities.StayOnTop)
        return;
    FDesktop->SetStayOnTop(*this, acStayOnTop->isChecked());
    // The program's other open windows change layer with it, so none stays beneath it.
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (Window != this && Window->isVisible() && IsManagedWindow(*Window))
            FDesktop->SetStayOnTop(*Window, acStayOnTop->isChecked());
}

void TfmZozezIruved::NewWindowShown(QWidget &Window)
{
    if (&Window == this || !IsManagedWindow(Window))
        return;
    // The file and colour dialogs are worth enlarging; the others only ask or tell.
    if (qobject_cast<QDialog *>(&Window) && !qobject_cast<QFileDialog *>(&Window) &&
        !qobject_cast<QColorDialog *>(&Window))
        Window.setFixedSize(Window.size());
    if (FDesktop && FCapabilities.StayOnTop && acStayOnTop && acStayOnTop->isChecked())
        FDesktop->SetStayOnTop(Window, true);
}

void TfmZozezIruved::ApplyLayout()
{
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setFixedHeight(MainLayout::WindowHeight(logicalDpiX(), FCollapsed));
    for (QWidget *Control : FLowerPanel->Controls())
        Control->setVisible(!FCollapsed);
}

void TfmZozezIruved::UpdateExpandGlyph()
{
    const QPixmap Picture =
        ButtonPicture(FCollapsed ? QStringLiteral(":/images/DOWN") : QStringLiteral(":/images/UP"), *this);
    bbExpand->setIcon(QIcon(Picture));
    bbExpand->setIconSize(Picture.deviceIndependentSize().toSize());
}

void TfmZozezIruved::bbExpandClick()
{
    FCollapsed = !FCollapsed;
    ApplyLayout();
    UpdateExpandGlyph();
}

void TfmZozezIruved::acShowCssExecute()
{
    ShowCurrentColor();
}

void TfmZozezIruved::acStayOnTopExecute()
{
    ApplyStayOnTop();
}

void TfmZozezIruved::ShowColorOperations(const QPoint &Position)
{
    if (!pmColorOperations)
        return;
    UpdateActions();
    pmColorOperations->popup(lbDraw->viewport()->mapToGlobal(Position));
}
