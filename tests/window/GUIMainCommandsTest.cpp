// The command set of the main window: its enabling rules, the collapsible lower panel, the
// zoom steps, the CSS option and the translated captions, on a fake desktop.
#include "window/GUIMain.h"

#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"
#include "window/GUIColorListView.h"
#include "window/GUIPaintBox.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using TestSupport::Child;

using TestSupport::TFakePlatform;

// Gives the expected caption as a QString that compares directly with widget text. The answer
// depends on the language set at the moment of the call, so it has to be called after SetLanguage,
// not stored ahead of it.
QString Translated(const char *Key)
{
    return QString::fromStdString(Translate(Key));
}

// Adds a way to fill the colour list and a list of the lower panel's controls to the shared
// fixture, from which Window and Platform come.
class MainCommands : public TestSupport::TMainWindowTest
{
protected:
    // Some tests switch to German through the shared Language() object. Putting English back here
    // keeps the tests that expect English texts independent of the order in which the tests run.
    void TearDown() override
    {
        // The window goes first, so no live window is around when the language changes back.
        Window.reset();
        Language().SetLanguage("English");
    }

    // Appends Count entries without clearing the list first; a Count of 0 adds nothing.
    void AddEntries(int Count)
    {
        // Each entry gets its own colour, 0x102030, then 0x204060 and so on, so the number of
        // entries does not hang on how the list treats equal colours.
        for (int I = 0; I < Count; ++I)
            Window->ColorList().AddCurrentColor(static_cast<TColor>(0x102030 * (I + 1)));
    }

    // The lower panel's controls, which the collapsed window hides.
    std::vector<QWidget *> LowerPanel() const
    {
        const TfmZozezIruved &W = *Window;
        return {Child<QFrame>(W, "blSplitter"),         Child<TPaintBox>(W, "pbPickedColor"),
                Child<QGroupBox>(W, "rgMixingMode"),    Child<QLabel>(W, "lbRValue"),
                Child<QLabel>(W, "lbGValue"),           Child<QLabel>(W, "lbBValue"),
                Child<QScrollBar>(W, "sbRValue"),       Child<QScrollBar>(W, "sbGValue"),
                Child<QScrollBar>(W, "sbBValue"),       Child<TPaintBox>(W, "pbGradient"),
                Child<TPaintBox>(W, "pbHarmonicColors")};
    }
};

// ---- Enabling rules

struct TEnablingCase
{
    const char *Name;
    // How many entries are added to the freshly cleared list.
    int Entries;
    int Selected; // -1 for none
    // Expected state of acSave and acClear, which need at least one entry.
    bool ListCommands;
    // Expected state of acCopy, acComment and acDelete, which need a selected entry.
    bool EntryCommands;
    // Expected state of acText, which needs two entries whether or not one is selected.
    bool Text;
};

// The rows vary entries and selection separately, so each rule is seen on both sides of its limit.
// With one selected entry the list and entry commands are on while acText is still off; a second
// entry without a selection turns acText on and the entry commands off.
constexpr TEnablingCase EnablingCases[] = {
    {"EmptyList", 0, -1, false, false, false},
    {"OneEntry", 1, -1, true, false, false},
    {"OneEntrySelected", 1, 0, true, true, false},
    {"TwoEntries", 2, -1, true, false, true},
    {"TwoEntriesSecondSelected", 2, 1, true, true, true},
};

// All rows run on the same window, one after another, so each must set up the whole state it
// depends on.
TEST_F(MainCommands, CommandsAreEnabledByTheListAndItsSelection)
{
    for (const auto &Row : EnablingCases) {
        SCOPED_TRACE(Row.Name);
        // Without this the entries would pile up: the third row would hold two entries instead of
        // one, and acText would be enabled against its expectation.
        Window->ColorList().Clear();
        AddEntries(Row.Entries);
        // Set after the entries are added, because index 1 exists only once both are there. The -1
        // rows also drop any selection that adding may have left.
        Window->ColorList().SetSelectedIndex(Row.Selected);
        // Called directly so that the checks do not have to wait for the idle-time update.
        Window->UpdateActions();

        EXPECT_EQ(Child<QAction>(*Window, "acSave")->isEnabled(), Row.ListCommands);
        EXPECT_EQ(Child<QAction>(*Window, "acClear")->isEnabled(), Row.ListCommands);
        EXPECT_EQ(Child<QAction>(*Window, "acCopy")->isEnabled(), Row.EntryCommands);
        EXPECT_EQ(Child<QAction>(*Window, "acComment")->isEnabled(), Row.EntryCommands);
        EXPECT_EQ(Child<QAction>(*Window, "acDelete")->isEnabled(), Row.EntryCommands);
        EXPECT_EQ(Child<QAction>(*Window, "acText")->isEnabled(), Row.Text);
        // These commands must stay enabled in every row, the empty list included. The object name
        // is printed because the row's trace alone would not tell which of them failed.
        for (QAction *Always :
             {Child<QAction>(*Window, "acOpen"), Child<QAction>(*Window, "acRGBWheel"),
              Child<QAction>(*Window, "acRYBWheel"), Child<QAction>(*Window, "acAbout"),
              Child<QAction>(*Window, "acHelp"), Child<QAction>(*Window, "acHotkeys"),
              Child<QAction>(*Window, "acLanguage"), Child<QAction>(*Window, "acShowCss"),
              Child<QAction>(*Window, "acStayOnTop"), Child<QAction>(*Window, "acAutoCopy"),
              Child<QAction>(*Window, "acZoom9x"), Child<QAction>(*Window, "acColorPickingArea7Px"),
              Child<QAction>(*Window, "acNumberOfColors54")})
            EXPECT_TRUE(Always->isEnabled()) << Always->objectName().toStdString();
    }
}

// Here UpdateActions is called only for the starting state; the later change must come from the
// window's own update while the event loop runs.
TEST_F(MainCommands, EnablingFollowsTheListWhenTheProgramGoesIdle)
{
    Window->UpdateActions();
    ASSERT_FALSE(Child<QAction>(*Window, "acSave")->isEnabled());
    // Created after the starting state is settled, so it records only the change that follows.
    QSignalSpy Changed(Child<QAction>(*Window, "acSave"), &QAction::enabledChanged);
    // Entries come and go without telling the window; the idle-time update catches up.
    QSignalBlocker Quiet(&Window->ColorList());
    // Two entries, because acText, checked at the end, stays disabled with one.
    AddEntries(2);
    // Runs the event loop, which gives the idle-time update its chance, and returns as soon as
    // acSave changes or after five seconds. Only a signal that arrives during the wait counts, so
    // an enabling made inside AddEntries would not satisfy it.
    ASSERT_TRUE(Changed.wait(5000));
    EXPECT_TRUE(Child<QAction>(*Window, "acSave")->isEnabled());
    EXPECT_TRUE(Child<QAction>(*Window, "acText")->isEnabled());
}

// Emitting aboutToShow stands in for opening the menu, so no popup has to appear and be closed
// again.
TEST_F(MainCommands, OpeningAMenuUpdatesItsCommands)
{
    Window->UpdateActions();
    {
        // Signals are held back only while the list changes. No event loop runs between here and
        // the emit below, so the idle-time update cannot step in either.
        QSignalBlocker Quiet(&Window->ColorList());
        AddEntries(1);
        Window->ColorList().SetSelectedIndex(0);
    }
    // Confirms that the commands are still out of date; otherwise the check after the emit would
    // prove nothing.
    ASSERT_FALSE(Child<QAction>(*Window, "acClear")->isEnabled());
    emit Child<QMenu>(*Window, "mmiColorList")->aboutToShow();
    EXPECT_TRUE(Child<QAction>(*Window, "acClear")->isEnabled());
    // The first menu's update may already have enabled acCopy, so it is made stale by hand. Entry
    // 0 is still selected, so a fresh update has to enable it again.
    Child<QAction>(*Window, "acCopy")->setEnabled(false);
    emit Child<QMenu>(*Window, "pmColorOperations")->aboutToShow();
    EXPECT_TRUE(Child<QAction>(*Window, "acCopy")->isEnabled());
}

// ---- Menus

TEST_F(MainCommands, MenusShowTheCommands)
{
    // Lists a menu's entries in display order, with a submenu represented by its menuAction. The
    // comparisons below are exact, so a command that is added, dropped or moved makes them fail.
    const auto Actions = [](QMenu *Menu) {
        std::vector<QAction *> Result;
        // Separators are actions too and stay in the result, which is why the Tools menu below
        // counts four entries for three commands and submenus.
        for (QAction *Action : Menu->actions())
            Result.push_back(Action->menu() ? Action->menu()->menuAction() : Action);
        return Result;
    };
    const TfmZozezIruved &W = *Window;
    // Held in a variable because begin and end must come from the same list, and actions() returns
    // a new one on each call.
    const QList<QAction *> BarActions = W.menuBar()->actions();
    const std::vector<QAction *> Bar(BarActions.begin(), BarActions.end());
    EXPECT_EQ(Bar, (std::vector<QAction *>{
                       Child<QMenu>(W, "mmiOptions")->menuAction(), Child<QMenu>(W, "mmiTools")->menuAction(),
                       Child<QMenu>(W, "mmiColorList")->menuAction(),
                       Child<QMenu>(W, "mmiEdit")->menuAction(), Child<QMenu>(W, "mmiHelp")->menuAction()}));
    EXPECT_EQ(Actions(Child<QMenu>(W, "mmiOptions")),
              (std::vector<QAction *>{Child<QMenu>(W, "mmiZoom")->menuAction(),
                                      Child<QMenu>(W, "mmiColorPickingArea")->menuAction(),
                                      Child<QAction>(W, "acHotkeys"), Child<QAction>(W, "acAutoCopy"),
                                      Child<QAction>(W, "acShowCss"), Child<QAction>(W, "acColorManaged"),
                                      Child<QAction>(W, "acStayOnTop"), Child<QAction>(W, "acLanguage")}));
    EXPECT_EQ(Actions(Child<QMenu>(W, "mmiZoom")),
              (std::vector<QAction *>{Child<QAction>(W, "acZoom3x"), Child<QAction>(W, "acZoom9x"),
                                      Child<QAction>(W, "acZoom15x"), Child<QAction>(W, "acZoomDisable")}));
    EXPECT_EQ(Actions(Child<QMenu>(W, "mmiColorPickingArea")),
              (std::vector<QAction *>{
                  Child<QAction>(W, "acColorPickingArea1Px"), Child<QAction>(W, "acColorPickingArea3Px"),
                  Child<QAction>(W, "acColorPickingArea5Px"), Child<QAction>(W, "acColorPickingArea7Px")}));
    // Picking from the screen first, apart from the tools for colours already picked.
    const std::vector<QAction *> Tools = Actions(Child<QMenu>(W, "mmiTools"));
    // An assertion that stops the test, since the next lines read Tools[1] and would run past the
    // end of a shorter list.
    ASSERT_EQ(Tools.size(), 4u);
    EXPECT_TRUE(Tools[1]->isSeparator());
    // The separator has just been recognised by isSeparator, so it serves as its own expected
    // value; the comparison still fixes the place of the other three entries.
    EXPECT_EQ(Tools, (std::vector<QAction *>{Child<QAction>(W, "acPick"), Tools[1],
                                             Child<QMenu>(W, "mmiColorWheels")->menuAction(),
                                             Child<QAction>(W, "acText")}));
    EXPECT_EQ(Actions(Child<QMenu>(W, "mmiColorWheels")),
              (std::vector<QAction *>{Child<QAction>(W, "acRGBWheel"), Child<QAction>(W, "acRYBWheel"),
                                      Child<QMenu>(W, "mmiNumberOfColours")->menuAction()}));
    EXPECT_EQ(Actions(Child<QMenu>(W, "mmiNumberOfColours")),
              (std::vector<QAction *>{
                  Child<QAction>(W, "acNumberOfColors6"), Child<QAction>(W, "acNumberOfColors18"),
                  Child<QAction>(W, "acNumberOfColors36"), Child<QAction>(W, "acNumberOfColors54")}));
    EXPECT_EQ(Actions(Child<QMenu>(W, "mmiColorList")),
              (std::vector<QAction *>{Child<QAction>(W, "acOpen"), Child<QAction>(W, "acSave"),
                                      Child<QAction>(W, "acClear")}));
    EXPECT_EQ(Actions(Child<QMenu>(W, "mmiEdit")),
              (std::vector<QAction *>{Child<QAction>(W, "acUndo"), Child<QAction>(W, "acRedo")}));
    EXPECT_EQ(Actions(Child<QMenu>(W, "mmiHelp")),
              (std::vector<QAction *>{Child<QAction>(W, "acHelp"), Child<QAction>(W, "acAbout")}));
    // This menu is not one of the bar's five, so it is found by its name alone.
    EXPECT_EQ(Actions(Child<QMenu>(W, "pmColorOperations")),
              (std::vector<QAction *>{Child<QAction>(W, "acCopy"), Child<QAction>(W, "acComment"),
                                      Child<QAction>(W, "acDelete")}));
}

// ---- The collapsible lower panel

TEST_F(MainCommands, ExpandAndCollapseFixTheHeightAndShowOrHideTheLowerPanel)
{
    TfmZozezIruved &W = *Window;
    // The window has to be on screen: isVisible is false for every child of a hidden window, so
    // the expanded state could not be checked otherwise.
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    // Each part is scaled by itself, since rounding could make Scale of the sum differ. Where
    // Scale leaves numbers unchanged this is 183 + 20 = 203 pixels.
    const int CollapsedHeight = W.Scale(183) + W.Scale(20);
    // Unscaled, 416 + 50 + 40 = 506 pixels.
    const int ExpandedHeight = W.Scale(416) + W.Scale(50) + W.Scale(40);
    const QImage Up(QStringLiteral(":/images/UP"));
    const QImage Down(QStringLiteral(":/images/DOWN"));
    // An image that fails to load is null and has size 0 by 0, so this also shows that the
    // resource was found.
    ASSERT_EQ(Up.size(), QSize(12, 12));
    // If the two images were equal, the glyph checks could not tell expanded from collapsed.
    ASSERT_NE(Up, Down);
    // The button shows Glyph with its white background left out.
    const auto ShowsGlyph = [&W](const QImage &Glyph) {
        // Rendered at the button's own icon size and turned into ARGB32, so that it can be
        // compared with the glyph pixel by pixel, transparency included.
        const QImage Icon = Child<QPushButton>(W, "bbExpand")
                                ->icon()
                                .pixmap(Child<QPushButton>(W, "bbExpand")->iconSize())
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        // Leaves before the loops, which take their bounds from Glyph and would read outside a
        // smaller icon.
        if (Icon.size() != Glyph.size())
            return false;
        for (int Y = 0; Y < Glyph.height(); ++Y)
            for (int X = 0; X < Glyph.width(); ++X) {
                const QRgb Expected = Glyph.pixel(X, Y);
                const QRgb Shown = Icon.pixel(X, Y);
                // A white glyph pixel must be fully transparent in the icon, whatever its colour;
                // any other pixel must match exactly. An opaque black one, 0xFF000000, has to come
                // back as 0xFF000000.
                if (Expected == qRgb(255, 255, 255) ? qAlpha(Shown) != 0 : Shown != Expected)
                    return false;
            }
        return true;
    };

    struct TState
    {
        const char *Name;
        int Height;
        bool PanelVisible;
        // Points to the local Up or Down image, both of which outlive the table. Down belongs to
        // the collapsed window and Up to the expanded one.
        const QImage *Glyph;
    };
    // The settings' default starts collapsed; each click toggles.
    const TState States[] = {
        {"AtStart", CollapsedHeight, false, &Down},
        {"AfterFirstClick", ExpandedHeight, true, &Up},
        {"AfterSecondClick", CollapsedHeight, false, &Down},
    };
    for (const TState &State : States) {
        SCOPED_TRACE(State.Name);
        // The first row is recognised by its address, so the starting state is checked before any
        // click. This works only because State is a reference; a copy would never have the address
        // of States[0].
        if (&State != &States[0])
            QTest::mouseClick(Child<QPushButton>(W, "bbExpand"), Qt::LeftButton);
        // Lets posted resize and layout events arrive before sizes are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(W.height(), State.Height);
        // Equal minimum and maximum heights are what keep the user from dragging the height, while
        // the width must keep a real range.
        EXPECT_EQ(W.minimumHeight(), State.Height);
        EXPECT_EQ(W.maximumHeight(), State.Height);
        EXPECT_LT(W.minimumWidth(), W.maximumWidth());
        // The height holds the menu bar and the client area, in which the visible part
        // of the layout fits.
        EXPECT_EQ(W.menuBar()->height() + W.centralWidget()->height(), State.Height);
        // The lowest visible control is pbHarmonicColors when expanded and bbCopy when collapsed.
        // The cast gives both branches of the conditional a common pointer type.
        const QWidget *Lowest = State.PanelVisible
                                    ? static_cast<QWidget *>(Child<TPaintBox>(W, "pbHarmonicColors"))
                                    : Child<QPushButton>(W, "bbCopy");
        EXPECT_LE(Lowest->geometry().bottom(), W.centralWidget()->height());
        for (QWidget *Control : LowerPanel())
            EXPECT_EQ(Control->isVisible(), State.PanelVisible) << Control->objectName().toStdString();
        EXPECT_TRUE(ShowsGlyph(*State.Glyph));
    }

    // The width stays free.
    const int Wider = W.width() + 50;
    // Qt holds a resize within the minimum and maximum size, so the new width is reached only if
    // the limits really leave room.
    W.resize(Wider, W.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(W.width(), Wider);
}

// ---- Zoom steps

TEST_F(MainCommands, PageUpAndPageDownStepTheZoomWithinThreeToFifteen)
{
    TfmZozezIruved &W = *Window;
    // Only the key bindings are checked here; the rows below trigger the actions directly, and the
    // next test sends real key presses.
    EXPECT_EQ(Child<QAction>(W, "acZoomUp")->shortcut(), QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(Child<QAction>(W, "acZoomDown")->shortcut(), QKeySequence(Qt::Key_PageDown));

    // One step: Before is checked, Command is triggered, and After must then be the only zoom
    // action checked.
    struct TStep
    {
        const char *Name;
        QAction *Command;
        QAction *Before;
        QAction *After;
    };
    // Covers both directions, both ends of the range, where a further step changes nothing, and
    // the disabled zoom, which neither command may switch on.
    const TStep Steps[] = {
        {"UpFrom3x", Child<QAction>(W, "acZoomUp"), Child<QAction>(W, "acZoom3x"),
         Child<QAction>(W, "acZoom9x")},
        {"UpFrom9x", Child<QAction>(W, "acZoomUp"), Child<QAction>(W, "acZoom9x"),
         Child<QAction>(W, "acZoom15x")},
        {"UpFrom15xStays", Child<QAction>(W, "acZoomUp"), Child<QAction>(W, "acZoom15x"),
         Child<QAction>(W, "acZoom15x")},
        {"DownFrom15x", Child<QAction>(W, "acZoomDown"), Child<QAction>(W, "acZoom15x"),
         Child<QAction>(W, "acZoom9x")},
        {"DownFrom9x", Child<QAction>(W, "acZoomDown"), Child<QAction>(W, "acZoom9x"),
         Child<QAction>(W, "acZoom3x")},
        {"DownFrom3xStays", Child<QAction>(W, "acZoomDown"), Child<QAction>(W, "acZoom3x"),
         Child<QAction>(W, "acZoom3x")},
        {"UpLeavesDisable", Child<QAction>(W, "acZoomUp"), Child<QAction>(W, "acZoomDisable"),
         Child<QAction>(W, "acZoomDisable")},
        {"DownLeavesDisable", Child<QAction>(W, "acZoomDown"), Child<QAction>(W, "acZoomDisable"),
         Child<QAction>(W, "acZoomDisable")},
    };
    for (const TStep &Step : Steps) {
        SCOPED_TRACE(Step.Name);
        // Sets the start explicitly, so a row does not depend on where the previous one ended. In
        // the first row acZoom3x is checked, acZoomUp is triggered, and acZoom9x must take over.
        Step.Before->setChecked(true);
        Step.Command->trigger();
        // Looks at all four, so an old step that stayed checked beside the new one is caught too.
        for (QAction *Zoom : {Child<QAction>(W, "acZoom3x"), Child<QAction>(W, "acZoom9x"),
                              Child<QAction>(W, "acZoom15x"), Child<QAction>(W, "acZoomDisable")})
            EXPECT_EQ(Zoom->isChecked(), Zoom == Step.After) << Zoom->objectName().toStdString();
    }
}

TEST_F(MainCommands, PageKeysInTheWindowRepaintTheMagnifierAtOnce)
{
    TfmZozezIruved &W = *Window;
    W.show();
    W.activateWindow();
    // Shortcuts act in the active window, so the key presses below need it to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
    Child<QAction>(W, "acZoom3x")->setChecked(true);
    // Works off the paints caused by showing the window and setting 3x, so that they are not
    // counted below.
    QCoreApplication::processEvents();

    int Paints = 0;
    QObject::connect(Child<TPaintBox>(W, "pbZoom"), &TPaintBox::Paint, [&](QPainter &) { ++Paints; });
    // The keys go to three different controls in turn, and the zoom must move from 3x to 9x, on to
    // 15x and back to 9x whichever has them.
    QTest::keyClick(Child<QLineEdit>(W, "edCurrentColor"), Qt::Key_PageUp);
    // Painted before the key returned, not at some later paint.
    EXPECT_GE(Paints, 1);
    EXPECT_TRUE(Child<QAction>(W, "acZoom9x")->isChecked());
    QTest::keyClick(Child<TColorListView>(W, "lbDraw"), Qt::Key_PageUp);
    EXPECT_TRUE(Child<QAction>(W, "acZoom15x")->isChecked());
    // A combo box by itself moves to its next item on Page Down. The index still being 0
    // afterwards shows that the key reached the zoom instead.
    QTest::keyClick(Child<QComboBox>(W, "cmbDisplayType"), Qt::Key_PageDown);
    EXPECT_TRUE(Child<QAction>(W, "acZoom9x")->isChecked());
    EXPECT_EQ(Child<QComboBox>(W, "cmbDisplayType")->currentIndex(), 0);
}

// ---- The CSS option and the hotkey hint

TEST_F(MainCommands, ShowCssCodeRewritesTheValueBoxAtOnce)
{
    TfmZozezIruved &W = *Window;
    Child<QComboBox>(W, "cmbDisplayType")->setCurrentIndex(0); // HTML
    // The colour holds red in its lowest byte: 0x0080FF is red FF, green 80 and blue 00, which the
    // box writes in the order red, green, blue as FF8000.
    W.PickLoop().SetCurrentColor(0x0080FF, false);
    ASSERT_EQ(Child<QLineEdit>(W, "edCurrentColor")->text(), "FF8000");
    // Triggering toggles the option. The text is read straight afterwards with no event processing
    // between, so the rewrite has to happen within the trigger itself.
    Child<QAction>(W, "acShowCss")->trigger();
    EXPECT_TRUE(Child<QAction>(W, "acShowCss")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(W, "edCurrentColor")->text(), "#FF8000");
    // The second trigger switches the option off, and the leading # must go again.
    Child<QAction>(W, "acShowCss")->trigger();
    EXPECT_EQ(Child<QLineEdit>(W, "edCurrentColor")->text(), "FF8000");
}

TEST_F(MainCommands, ValueBoxStartsWithTheHotkeyHint)
{
    // No colour has been set yet, so the box still holds the hint.
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), "Alt+X (Hotkeys)");
}

TEST_F(MainCommands, ALongHintShowsItsBeginning)
{
    // TearDown puts English back for the tests that follow.
    Language().SetLanguage("German");
    Child<QLineEdit>(*Window, "edCurrentColor")
        ->resize(20, Child<QLineEdit>(*Window, "edCurrentColor")->height());
    // Writes the hint again into a box now only 20 pixels wide. Setting the text of a line edit
    // leaves the cursor at the end, which would scroll the beginning out of sight, so the cursor
    // must be back at 0.
    Window->TranslateCaptions();
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->cursorPosition(), 0);
}

TEST_F(MainCommands, AWideCopyCaptionWidensTheWindowInsteadOfRunningUnderTheExpandButton)
{
    TfmZozezIruved &W = *Window;
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    // Taken before the font grows, as the measure for the widening.
    const int OpeningWidth = W.width();
    QFont Large = Child<QPushButton>(W, "bbCopy")->font();
    Large.setPointSize(Large.pointSize() * 3);
    Child<QPushButton>(W, "bbCopy")->setFont(Large);
    // Called with the language unchanged, because this is the step that must fit the button and
    // the window to the caption.
    W.TranslateCaptions();
    QCoreApplication::processEvents();

    // Makes sure that the tripled font really outgrew the design width of 160; otherwise the
    // checks below would say nothing about widening.
    ASSERT_GT(Child<QPushButton>(W, "bbCopy")->width(), W.Scale(160));
    EXPECT_GE(Child<QPushButton>(W, "bbCopy")->width(), Child<QPushButton>(W, "bbCopy")->sizeHint().width());
    EXPECT_GT(W.width(), OpeningWidth);
    // The minimum has to grow along, or the user could shrink the window until the buttons
    // overlap. Unscaled, the gap checked next is 462 - 432 = 30 pixels.
    EXPECT_EQ(W.minimumWidth(), W.width());
    // The same room between the two buttons as in the design.
    EXPECT_EQ(Child<QPushButton>(W, "bbExpand")->x() -
                  (Child<QPushButton>(W, "bbCopy")->x() + Child<QPushButton>(W, "bbCopy")->width()),
              W.Scale(462) - W.Scale(432));
}

TEST_F(MainCommands, StayOnTopAsksTheDesktopEachTime)
{
    // Drops any requests recorded while the window was being set up, so that only the two triggers
    // count.
    Platform.Record.StayOnTopRequests.clear();
    Child<QAction>(*Window, "acStayOnTop")->trigger();
    Child<QAction>(*Window, "acStayOnTop")->trigger();
    // Each trigger toggles the action, so the desktop must be asked first for true and then for
    // false, in that order and with no further request.
    EXPECT_EQ(Platform.Record.StayOnTopRequests, (std::vector<bool>{true, false}));
}

// ---- Translated captions

struct TCaptionCase
{
    const char *Name;
    // Reads the caption from the window it is given, at the time of the call, so the table can be
    // built before any window exists and serve every language.
    std::function<QString(const TfmZozezIruved &)> Caption;
    // The key handed to Translated when the row is checked, not the finished text.
    const char *Key;
};

// Shared by the English and the German test. Menus are read by title, actions and buttons by text,
// and the last two rows read tooltips, which is why bbCopy is covered twice.
const TCaptionCase TranslatedCaptions[] = {
    {"mmiHelp", [](const TfmZozezIruved &W) { return Child<QMenu>(W, "mmiHelp")->title(); }, "Help"},
    {"acHelp", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acHelp")->text(); }, "Online Help"},
    {"acAbout", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acAbout")->text(); }, "About"},
    {"acAutoCopy", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acAutoCopy")->text(); },
     "Auto Copy"},
    {"mmiColorList", [](const TfmZozezIruved &W) { return Child<QMenu>(W, "mmiColorList")->title(); },
     "Colour List"},
    {"acOpen", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acOpen")->text(); }, "Open"},
    {"acSave", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acSave")->text(); }, "Save As..."},
    {"acClear", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acClear")->text(); }, "Clear All"},
    {"mmiTools", [](const TfmZozezIruved &W) { return Child<QMenu>(W, "mmiTools")->title(); }, "Tools"},
    {"mmiColorWheels", [](const TfmZozezIruved &W) { return Child<QMenu>(W, "mmiColorWheels")->title(); },
     "Colour Wheels"},
    {"mmiNumberOfColours",
     [](const TfmZozezIruved &W) { return Child<QMenu>(W, "mmiNumberOfColours")->title(); },
     "Number of Colours"},
    {"acText", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acText")->text(); }, "Text"},
    {"mmiOptions", [](const TfmZozezIruved &W) { return Child<QMenu>(W, "mmiOptions")->title(); }, "Options"},
    {"mmiZoom", [](const TfmZozezIruved &W) { return Child<QMenu>(W, "mmiZoom")->title(); }, "Zoom"},
    {"acZoomDisable", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acZoomDisable")->text(); },
     "Disable"},
    {"mmiColorPickingArea",
     [](const TfmZozezIruved &W) { return Child<QMenu>(W, "mmiColorPickingArea")->title(); },
     "Colour Sample Area"},
    {"acColorPickingArea1Px",
     [](const TfmZozezIruved &W) { return Child<QAction>(W, "acColorPickingArea1Px")->text(); },
     "1 Pixel (Precise)"},
    {"acColorPickingArea3Px",
     [](const TfmZozezIruved &W) { return Child<QAction>(W, "acColorPickingArea3Px")->text(); },
     "3 by 3 Average"},
    {"acColorPickingArea5Px",
     [](const TfmZozezIruved &W) { return Child<QAction>(W, "acColorPickingArea5Px")->text(); },
     "5 by 5 Average"},
    {"acColorPickingArea7Px",
     [](const TfmZozezIruved &W) { return Child<QAction>(W, "acColorPickingArea7Px")->text(); },
     "7 by 7 Average"},
    {"acHotkeys", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acHotkeys")->text(); }, "Hotkeys"},
    {"acStayOnTop", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acStayOnTop")->text(); },
     "Stay on Top"},
    {"acShowCss", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acShowCss")->text(); },
     "Show CSS Code"},
    {"bbCopy", [](const TfmZozezIruved &W) { return Child<QPushButton>(W, "bbCopy")->text(); }, "Copy Value"},
    {"acCopy", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acCopy")->text(); },
     "Copy to Clipboard"},
    {"acDelete", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acDelete")->text(); },
     "Delete Colour"},
    {"acComment", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acComment")->text(); },
     "Comment Colour"},
    {"bbCopyHint", [](const TfmZozezIruved &W) { return Child<QPushButton>(W, "bbCopy")->toolTip(); },
     "Copy current colour value to clipboard"},
    {"bbExpandHint", [](const TfmZozezIruved &W) { return Child<QPushButton>(W, "bbExpand")->toolTip(); },
     "Colour editor and Harmonious colour finder"},
};

// Like TCaptionCase, but Text is compared as it stands and never goes through Translate.
struct TFixedCaptionCase
{
    const char *Name;
    std::function<QString(const TfmZozezIruved &)> Caption;
    const char *Text;
};

// Captions that must read the same in every language; they are checked while German is set.
const TFixedCaptionCase FixedCaptions[] = {
    {"acLanguage", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acLanguage")->text(); },
     "Language"},
    {"acRGBWheel", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acRGBWheel")->text(); }, "RGB"},
    {"acRYBWheel", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acRYBWheel")->text(); }, "RYB"},
    {"acZoom3x", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acZoom3x")->text(); }, "3x"},
    {"acZoom9x", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acZoom9x")->text(); }, "9x"},
    {"acZoom15x", [](const TfmZozezIruved &W) { return Child<QAction>(W, "acZoom15x")->text(); }, "15x"},
    {"acNumberOfColors6",
     [](const TfmZozezIruved &W) { return Child<QAction>(W, "acNumberOfColors6")->text(); }, "6"},
    {"acNumberOfColors18",
     [](const TfmZozezIruved &W) { return Child<QAction>(W, "acNumberOfColors18")->text(); }, "18"},
    {"acNumberOfColors36",
     [](const TfmZozezIruved &W) { return Child<QAction>(W, "acNumberOfColors36")->text(); }, "36"},
    {"acNumberOfColors54",
     [](const TfmZozezIruved &W) { return Child<QAction>(W, "acNumberOfColors54")->text(); }, "54"},
};

TEST_F(MainCommands, EnglishCaptionsReplaceTheDesignCaptions)
{
    for (const auto &Row : TranslatedCaptions) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Row.Caption(*Window), Translated(Row.Key));
    }
    // The design's own wordings never show.
    EXPECT_EQ(Child<QAction>(*Window, "acColorPickingArea1Px")->text(), "1 Pixel (Precise)");
    // These texts are written out, so unlike the loop above they do not depend on what Translate
    // returns.
    EXPECT_EQ(Child<QAction>(*Window, "acSave")->text(), "Save As...");
    EXPECT_EQ(Child<QAction>(*Window, "acDelete")->text(), "Delete Colour");
    EXPECT_EQ(Child<QAction>(*Window, "acComment")->text(), "Comment Colour");
}

TEST_F(MainCommands, LanguageChangeTranslatesTheCaptionsAndKeepsTheFixedOnes)
{
    Language().SetLanguage("German");
    // If the German texts were missing and the key came back unchanged, the loop below could pass
    // on English captions; this stops the test first.
    ASSERT_NE(Translated("Options"), "Options");
    // Puts a real value in the box in place of the hint before the captions are translated;
    // 0x0080FF shows as FF8000.
    Window->PickLoop().SetCurrentColor(0x0080FF, false);
    Window->TranslateCaptions();

    for (const auto &Row : TranslatedCaptions) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Row.Caption(*Window), Translated(Row.Key));
    }
    // Runs after the same TranslateCaptions call, so it shows that translating leaves these
    // captions alone.
    for (const auto &Row : FixedCaptions) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Row.Caption(*Window), Row.Text);
    }
    // The value box keeps the user's value; only the hint would be written again.
    EXPECT_EQ(Child<QLineEdit>(*Window, "edCurrentColor")->text(), "FF8000");
    // The button still shows its whole caption.
    EXPECT_GE(Child<QPushButton>(*Window, "bbCopy")->width(),
              Child<QPushButton>(*Window, "bbCopy")->sizeHint().width());
    // The scaled design width of 160 is the lower limit: a shorter caption must not make the
    // button narrower.
    EXPECT_GE(Child<QPushButton>(*Window, "bbCopy")->width(), Window->Scale(160));
}

} // namespace
