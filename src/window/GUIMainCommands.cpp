// The menus, the enabling rules, the translated captions and the window-level commands:
// stay on top, the CSS form, and the collapsible lower panel.
#include "window/GUIMain.h"

#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "os/ShortCut.h"
#include "window/GUIButtonPicture.h"
#include "window/GUIColorListController.h"
#include "window/GUIColorListView.h"
#include "window/GUIMainLowerPanel.h"
#include "window/GUIMenuBarWidth.h"
#include "window/GUIPaintBox.h"
#include "window/GUIWindowLayer.h"
#include "window/MainLayout.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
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
#include <QToolButton>

#include <algorithm>

void TfmZozezIruved::CreateMenus()
{
    TMainForm::CreateMenus(*this);
    // A command's availability must be right before the user can reach it: when a menu
    // opens, and whenever the program goes idle (which also covers the shortcuts).
    for (QMenu *Menu : Menus())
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
    TranslateCommands();
    lbOutsideSRGB->setToolTip(TranslatedText("outside sRGB"));
    ShowSampleProfile();
    bbCopy->setText(TranslatedText("Copy Value"));
    bbCopy->setToolTip(TranslatedText("Copy current colour value to clipboard"));
    acUseMixedColor->setText(TranslatedText("Use Mixed Colour"));
    FLowerPanel->bbUseMixedColor->setText(acUseMixedColor->text());
    bbExpand->setToolTip(TranslatedText("Colour editor and Harmonious colour finder"));
    bbPick->setAccessibleName(acPick->text());

    // bbCopy sizes itself to its new caption now rather than at the next layout pass. A
    // caption wider than the room up to bbExpand would slide the button under it, so the
    // window grows by that much instead. The window is never narrower than its menu titles
    // either: a title that does not fit goes behind the bar's extension button, out of sight.
    ApplyAnchors();
    const int Overrun = bbCopy->x() + bbCopy->width() - Scale(MainLayout::DesignCopyButtonRight);
    setMinimumWidth(std::max(Scale(MainLayout::DesignClientWidth) + std::max(0, Overrun),
                             MenuBarWidthForAllTitles(*menuBar())));

    RefreshHotkeyHint();
}

void TfmZozezIruved::RefreshHotkeyHint()
{
    // A value the user has in the box stays; only the hint, or an empty box, takes the new
    // hint.
    const QString Shown = edCurrentColor->text();
    // The hint line is the hint's own: it always follows.
    if (!HotkeysAvailable() || Shown.isEmpty() || Shown == FHotkeyHint || FDesktopAsking ||
        (FHotkeys && FHotkeys->DesktopBoundNoCaptureKeys()))
        ShowHotkeyHint();
}

void TfmZozezIruved::ShowHotkeyHint()
{
    // Where the desktop gives no hotkeys, the hint says in full how to pick instead, on a
    // line of its own: the value box is far too narrow for it in any language.
    // A question of the desktop's, or a desktop that bound no keys, is told on the hint line
    // too, and the value box shows no keys that would not work.
    const bool NoKeys = !HotkeysAvailable() || (FHotkeys && FHotkeys->DesktopBoundNoCaptureKeys());
    if (NoKeys || FDesktopAsking) {
        if (edCurrentColor->text() == FHotkeyHint)
            edCurrentColor->clear();
        FHotkeyHint.clear();
        edCurrentColor->setToolTip(QString());
        lbHint->setText(FDesktopAsking ? DesktopAskingText() : PickingHintText());
        lbHint->show();
        ApplyAnchors();
        ApplyLayout();
        return;
    }
    if (!lbHint->isHidden()) {
        lbHint->hide();
        lbHint->clear();
        ApplyAnchors();
        ApplyLayout();
    }
    // The keys first: a box too narrow for the whole hint still shows them, and the whole
    // hint is the box's tooltip while the box shows it.
    // Where the desktop has the last word on the keys, its own description of them.
    const std::string Trigger = FHotkeys ? FHotkeys->CaptureTrigger() : std::string();
    // Only what the desktop assigned: until it names keys, there are none to show.
    if (Trigger.empty() && FHotkeys && FHotkeys->DesktopAssignsCaptureKeys()) {
        if (edCurrentColor->text() == FHotkeyHint)
            edCurrentColor->clear();
        FHotkeyHint.clear();
        edCurrentColor->setToolTip(QString());
        return;
    }
    const QString Keys =
        QString::fromStdString(Trigger.empty() ? ShortCut::ShortCutToText(FHotkey) : Trigger);
    FHotkeyHint = Keys + QStringLiteral(" (") + acHotkeys->text() + QStringLiteral(")");
    edCurrentColor->setText(FHotkeyHint);
    edCurrentColor->setToolTip(acHotkeys->text() + QStringLiteral(": ") + Keys);
    edCurrentColor->setCursorPosition(0);
}

void TfmZozezIruved::ApplyStayOnTop()
{
    if (FWindowLayer)
        FWindowLayer->SetStayOnTop(acStayOnTop->isChecked());
}

void TfmZozezIruved::ApplyLayout()
{
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setFixedHeight(MainLayout::WindowHeight(logicalDpiX(), FCollapsed) + FHintShift);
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
