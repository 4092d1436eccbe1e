// Undo and redo of the list's commands as a user reaches them: the Delete key, a drag, the
// Clear All menu item, Ctrl+Z and Ctrl+Shift+Z, pressed and clicked for real through
// xdotool on the test's own X server.
#include "window/GUIMain.h"

#include "lang/GUILang.h"
#include "list/ColorListModel.h"
#include "support/MainWindowFixture.h"
#include "window/GUIColorListView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::Child;

// The fixture puts the same four entries, Red, Green, Blue and Black, into a shown and active
// window before each test. Input comes from a separate process through the X server, so its effect
// arrives some time after the call. Each test therefore sends input with Keys or Xdotool and then
// polls with ListBecomes.
class Undo : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        SetEntries({Red, Green, Blue, Black});
        Window->show();
        Window->activateWindow();
        // xdotool's key presses go to whichever window has the focus, so no test may start before
        // this one is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        List = Find<TColorListView>("lbDraw");
    }

    // Runs xdotool with Arguments on the test's display to its end, keeping the window's
    // event loop running meanwhile.
    void Xdotool(const QStringList &Arguments)
    {
        QProcess Tool;
        Tool.start(QStringLiteral("xdotool"), Arguments);
        ASSERT_TRUE(Tool.waitForStarted());
        // The wait runs the event loop, so the window handles the input while xdotool is still
        // sending it. A blocking wait would leave a long drag unhandled until the tool had ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Tool.state() == QProcess::NotRunning; }, 20000));
        ASSERT_EQ(Tool.exitCode(), 0) << Tool.readAllStandardError().toStdString();
    }

    // Builds the words of one command without running it, so that callers can chain more: a point
    // at 10, 20 plus "click", "1" becomes "mousemove 10 20 click 1".
    static QStringList At(QPoint Global)
    {
        return {QStringLiteral("mousemove"), QString::number(Global.x()), QString::number(Global.y())};
    }

    // visualRect answers in the viewport's coordinates, so the viewport, not the list, has to map
    // the point to the screen.
    QPoint Row(int Index) const
    {
        return List->viewport()->mapToGlobal(List->visualRect(Window->ColorList().index(Index)).center());
    }

    void Keys(const char *Keys) { Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), "100", Keys}); }

    // Waits for the list to hold Expected, top first.
    ::testing::AssertionResult ListBecomes(const std::vector<TColor> &Expected)
    {
        // Returns as soon as the list matches, after five seconds at most. A list that already
        // equals Expected passes at once, so a check proves a step only if that step changes the
        // list.
        if (QTest::qWaitFor([&] { return Entries() == Expected; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the list has " << Entries().size() << " entries";
    }

    TColorListView *List = nullptr;
};

TEST_F(Undo, CtrlZTakesBackADeleteAndCtrlShiftZDoesItAgain)
{
    Xdotool(At(Row(1)) + QStringList{"click", "1"});
    // Delete acts on the selected entry, so the click must have taken effect before the key is
    // sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->ColorList().SelectedIndex() == 1; }));
    Keys("Delete");
    ASSERT_TRUE(ListBecomes({Red, Blue, Black}));
    Keys("ctrl+z");
    EXPECT_TRUE(ListBecomes({Red, Green, Blue, Black}));
    EXPECT_EQ(Window->ColorList().SelectedIndex(), 1) << "the entry comes back selected";
    Keys("ctrl+shift+z");
    EXPECT_TRUE(ListBecomes({Red, Blue, Black}));
}

TEST_F(Undo, ClearAllFromTheMenuAsksNothingAndCtrlZBringsTheListBack)
{
    QMenuBar *Bar = Window->menuBar();
    QMenu *ListMenu = Find<QMenu>("mmiColorList");
    Xdotool(At(Bar->mapToGlobal(Bar->actionGeometry(ListMenu->menuAction()).center())) +
            QStringList{"click", "1"});
    // The position of the menu's entry on the screen can be used only once the menu is open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListMenu->isVisible(); }));
    QAction *Clear = Find<QAction>("acClear");
    Xdotool(At(ListMenu->mapToGlobal(ListMenu->actionGeometry(Clear).center())) + QStringList{"click", "1"});
    ASSERT_TRUE(ListBecomes({}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no question before clearing";

    Keys("ctrl+z");
    EXPECT_TRUE(ListBecomes({Red, Green, Blue, Black}));
    Keys("ctrl+shift+z");
    EXPECT_TRUE(ListBecomes({}));
}

TEST_F(Undo, CtrlZPutsADraggedEntryBack)
{
    // Past the drag distance in small steps, then onto the target and a little more.
    QStringList Drag = At(Row(0)) + QStringList{"sleep", "0.2", "mousedown", "1"};
    // Moves 4, 8 and 12 pixels below the centre of the first row with the button held. All the
    // steps go into one xdotool run, so the pauses between them are kept.
    for (int Step = 1; Step <= 3; ++Step)
        Drag += QStringList{"sleep", "0.1"} + At(Row(0) + QPoint(0, 4 * Step));
    Drag +=
        QStringList{"sleep", "0.2"} + At(Row(2)) + QStringList{"sleep", "0.2"} + At(Row(2) + QPoint(1, 0));
    Drag += QStringList{"sleep", "0.2", "mouseup", "1"};
    Xdotool(Drag);
    // Red is dropped on Blue's row and lands behind it, which moves Green and Blue up by one.
    ASSERT_TRUE(ListBecomes({Green, Blue, Red, Black}));
    Keys("ctrl+z");
    EXPECT_TRUE(ListBecomes({Red, Green, Blue, Black}));
    Keys("ctrl+y");
    EXPECT_TRUE(ListBecomes({Green, Blue, Red, Black}));
}

TEST_F(Undo, TheCommandsAreEnabledOnlyWithAStepToTakeBackOrRedo)
{
    QAction *UndoAction = Find<QAction>("acUndo");
    QAction *RedoAction = Find<QAction>("acRedo");
    // The enabled states are brought up to date by this call, so it is repeated after every step
    // before they are read.
    Window->UpdateActions();
    EXPECT_FALSE(UndoAction->isEnabled());
    EXPECT_FALSE(RedoAction->isEnabled());
    Find<QAction>("acClear")->trigger();
    Window->UpdateActions();
    EXPECT_TRUE(UndoAction->isEnabled());
    EXPECT_FALSE(RedoAction->isEnabled());
    // Triggering a disabled action does nothing, so this step also relies on the undo action
    // having been enabled above.
    UndoAction->trigger();
    Window->UpdateActions();
    EXPECT_FALSE(UndoAction->isEnabled());
    EXPECT_TRUE(RedoAction->isEnabled());
    EXPECT_EQ(UndoAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(RedoAction->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                            QKeySequence(QStringLiteral("Ctrl+Y"))}));
}

} // namespace
