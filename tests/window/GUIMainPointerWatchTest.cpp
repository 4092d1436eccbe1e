// The pick loop driven by a pointer watcher: the timer sleeps while the pointer rests,
// wakes at a reported move, follows the pointer until it rests again and hands the watch
// back; the window's own warps show without a report from the desktop.
#include "window/GUIMain.h"

#include "list/ColorListModel.h"
#include "settings/DontAskAgain.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TestSupport::Child;
using TestSupport::TFakePlatform;
using TestSupport::TFakeServices;

// The close question's "don't ask again" identifier.
constexpr const char *CloseQuestionId = "{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}";

class PointerWatch : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.Valid());
        Window = std::make_unique<TfmZozezIruved>(Platform);
        ASSERT_NE(Platform.Record.PointerWatcher, nullptr);
    }

    QTimer &Timer() { return *Child<QTimer>(*Window, "Timer"); }
    QString Position() { return Child<QLabel>(*Window, "lbPosition")->text(); }

    // The first tick reads where the pointer is and the next finds it resting.
    void LetThePointerRest()
    {
        Window->PickLoopTick();
        Window->PickLoopTick();
        ASSERT_FALSE(Timer().isActive());
    }

    // The desktop reports a move at (X, Y) and the report reaches the window.
    void ReportMoveTo(int X, int Y)
    {
        Platform.Record.Pointer = OS::TScreenPoint{X, Y};
        Platform.Record.PointerWatcher->Move();
        QCoreApplication::processEvents();
    }

    TestSupport::TTemporaryHome Home;
    TFakePlatform Platform{TFakeServices::AllWithPointerWatcher};
    std::unique_ptr<TfmZozezIruved> Window;
};

TEST_F(PointerWatch, TheFirstTickReadsThePointerAndARestingPointerStopsTheTimer)
{
    Platform.Record.Pointer = OS::TScreenPoint{12, 34};
    EXPECT_TRUE(Timer().isActive());
    EXPECT_EQ(Timer().interval(), 100);
    Window->PickLoopTick();
    EXPECT_EQ(Position(), "[12, 34]");
    EXPECT_TRUE(Timer().isActive());
    Window->PickLoopTick();
    EXPECT_FALSE(Timer().isActive());
    EXPECT_EQ(Platform.Record.Rearms, (std::vector<OS::TScreenPoint>{{12, 34}}));

    // Ticks that still come (a test, a late timer event) ask nothing of the desktop.
    const int Queries = Platform.Record.PointerQueries;
    const int Samples = Platform.Record.SampleCalls;
    for (int Tick = 0; Tick < 5; ++Tick)
        Window->PickLoopTick();
    EXPECT_EQ(Platform.Record.PointerQueries, Queries);
    EXPECT_EQ(Platform.Record.SampleCalls, Samples);
}

TEST_F(PointerWatch, AReportedMoveShowsAtOnceAndTheLoopFollowsUntilThePointerRests)
{
    LetThePointerRest();
    ReportMoveTo(5, 6);
    EXPECT_EQ(Position(), "[5, 6]");
    EXPECT_TRUE(Timer().isActive());

    // No more reports come while the loop follows the pointer itself.
    Platform.Record.Pointer = OS::TScreenPoint{7, 8};
    Window->PickLoopTick();
    EXPECT_EQ(Position(), "[7, 8]");
    EXPECT_TRUE(Timer().isActive());
    Window->PickLoopTick();
    EXPECT_FALSE(Timer().isActive());
    EXPECT_EQ(Platform.Record.Rearms.back(), (OS::TScreenPoint{7, 8}));
}

TEST_F(PointerWatch, ReportsWhileTheLoopFollowsChangeNothingButTheNextTick)
{
    LetThePointerRest();
    ReportMoveTo(5, 6);
    const int Samples = Platform.Record.SampleCalls;
    // A burst of reports at the same place: one sample, made at the first.
    ReportMoveTo(5, 6);
    ReportMoveTo(5, 6);
    EXPECT_EQ(Platform.Record.SampleCalls, Samples);
    EXPECT_TRUE(Timer().isActive());
}

TEST_F(PointerWatch, TheWindowsOwnMoveShowsWithinOneTickWithoutAReportFromTheDesktop)
{
    Platform.Record.Pointer = OS::TScreenPoint{100, 100};
    LetThePointerRest();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    QLineEdit *Value = Child<QLineEdit>(*Window, "edCurrentColor");
    Value->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Value->hasFocus(); }));
    // The warp is told to the watcher, whose report wakes the loop.
    QTest::keyClick(Value, Qt::Key_Right, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(Position(), "[101, 100]");
}

TEST_F(PointerWatch, ACaptureLooksFirstWhereAPointerMovedWithoutAReportIs)
{
    Platform.Record.Pointer = OS::TScreenPoint{1, 1};
    LetThePointerRest();
    // Another program warped it; the desktop reported nothing yet.
    Platform.Record.Pointer = OS::TScreenPoint{30, 40};
    QCoreApplication::postEvent(Window.get(), new QEvent(TfmZozezIruved::WM_CAPTURECOLOR));
    QCoreApplication::processEvents();
    ASSERT_EQ(Window->ColorList().Count(), 1);
    EXPECT_EQ(Window->ColorList().Color(0), Platform.Record.ScreenColor(30, 40, 1));
    EXPECT_EQ(Position(), "[30, 40]");
}

TEST_F(PointerWatch, ANewColourManagementChoiceReadsTheRestingPointersColourAgain)
{
    LetThePointerRest();
    const int Samples = Platform.Record.SampleCalls;
    Child<QAction>(*Window, "acColorManaged")->trigger();
    EXPECT_EQ(Platform.Record.SampleCalls, Samples + 1);
    EXPECT_FALSE(Platform.Record.ColorManaged);
    Window->PickLoopTick();
    EXPECT_FALSE(Timer().isActive());
}

TEST_F(PointerWatch, AChangeOfTheScreenUnderTheRestingPointerIsReadOnceAndTheTimerSleepsAgain)
{
    LetThePointerRest();
    const int Samples = Platform.Record.SampleCalls;
    const OS::TScreenPoint RestsAt = Platform.Record.Rearms.back();
    Platform.Record.PointerWatcher->ChangeScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(Platform.Record.SampleCalls, Samples + 1);
    EXPECT_FALSE(Timer().isActive());
    EXPECT_EQ(Platform.Record.Rearms.back(), RestsAt) << "the watch goes on where it was";
}

TEST_F(PointerWatch, AMoveWhileMinimisedShowsOnceTheWindowIsBack)
{
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    LetThePointerRest();
    Window->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(Window->isMinimized());
    ReportMoveTo(40, 50);
    Window->PickLoopTick();
    EXPECT_FALSE(Timer().isActive());
    EXPECT_EQ(Position(), "Position");

    Window->setWindowState(Qt::WindowNoState);
    ASSERT_FALSE(Window->isMinimized());
    EXPECT_EQ(Position(), "[40, 50]");
}

TEST_F(PointerWatch, ClosingFreesTheWatcherAndStopsTheTimer)
{
    DontAskAgain::Set(CloseQuestionId);
    ASSERT_TRUE(Window->close());
    EXPECT_FALSE(Timer().isActive());
    EXPECT_EQ(Platform.Record.PointerWatcher, nullptr);
    EXPECT_EQ(Platform.Record.Freed.front(), "PointerWatcher");
}

} // namespace
