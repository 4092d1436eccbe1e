// Reordering the colour list by dragging with the real pointer: the view reports where
// a drag began and where it was dropped. On a private X server, so that no other test
// moves the pointer meanwhile.
#include "window/GUIColorListView.h"

#include "support/XvfbServer.h"

#include <QApplication>
#include <QProcess>
#include <QDeadlineTimer>
#include <QStringListModel>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the event loop until Done holds or the time is up.
template <typename TPredicate>
bool WaitFor(TPredicate Done, int Milliseconds = 10000)
{
    const QDeadlineTimer Deadline(Milliseconds);
    while (!Done()) {
        if (Deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QStringList DragCommands(QPoint From, QPoint To)
{
    const auto Point = [](QPoint P) { return QStringList{QString::number(P.x()), QString::number(P.y())}; };
    QStringList Arguments =
        QStringList{"mousemove"} + Point(From) + QStringList{"sleep", "0.2", "mousedown", "1"};
    // Past the drag distance in small steps, then to the target, then a little more so
    // that the target sees the pointer over it.
    for (int Step = 1; Step <= 3; ++Step)
        Arguments += QStringList{"sleep", "0.1", "mousemove"} + Point(From + QPoint(0, 4 * Step));
    Arguments += QStringList{"sleep", "0.2", "mousemove"} + Point(To);
    Arguments += QStringList{"sleep", "0.2", "mousemove"} + Point(To + QPoint(1, 0));
    Arguments += QStringList{"sleep", "0.2", "mouseup", "1"};
    return Arguments;
}

TEST(ColorListViewDrag, ReportsTheRowWhereTheDragBeganAndTheRowOfTheDrop)
{
    TestSupport::TXvfbServer Server("640x480x24");
    ASSERT_TRUE(Server.Running());
    qputenv("DISPLAY", Server.Display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    int Argc = 1;
    char Name[] = "ColorListViewDragTest";
    char *Argv[] = {Name, nullptr};
    QApplication Application(Argc, Argv);

    QStringListModel Model({"a", "b", "c", "d"});
    TColorListView View;
    View.setModel(&Model);
    View.SetItemHeight(20);
    View.setWindowFlags(Qt::FramelessWindowHint);
    View.setGeometry(50, 50, 200, 160);
    std::vector<int> Starts;
    std::vector<int> Drops;
    QObject::connect(&View, &TColorListView::StartDrag, [&](int Index) { Starts.push_back(Index); });
    QObject::connect(&View, &TColorListView::DragDrop, [&](int Index) { Drops.push_back(Index); });
    View.show();
    ASSERT_TRUE(WaitFor([&] { return View.windowHandle() && View.windowHandle()->isExposed(); }));

    const auto RowPoint = [&](int Row) {
        return View.viewport()->mapToGlobal(View.visualRect(Model.index(Row)).center());
    };
    // Well below the last entry, inside the view.
    const QPoint Empty = View.viewport()->mapToGlobal(QPoint(20, 4 * 20 + 40));

    struct TCase
    {
        const char *Name;
        QPoint From;
        QPoint To;
        int Start;
        int Drop;
    };
    const TCase Cases[] = {
        {"TopOntoBottom", RowPoint(0), RowPoint(3), 0, 3},
        {"BottomOntoTop", RowPoint(3), RowPoint(0), 3, 0},
        {"FromBelowTheEntries", Empty, RowPoint(1), -1, 1},
        {"DroppedBelowTheEntries", RowPoint(1), Empty, 1, -1},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Starts.clear();
        Drops.clear();
        QProcess Pointer;
        Pointer.start(QStringLiteral("xdotool"), DragCommands(Row.From, Row.To));
        ASSERT_TRUE(WaitFor([&] { return !Drops.empty(); }, 15000));
        ASSERT_TRUE(WaitFor([&] { return Pointer.state() == QProcess::NotRunning; }, 5000));
        EXPECT_EQ(Starts, std::vector<int>{Row.Start});
        EXPECT_EQ(Drops, std::vector<int>{Row.Drop});
        // The view itself moves nothing: the owner applies its own rule.
        EXPECT_EQ(Model.stringList(), (QStringList{"a", "b", "c", "d"}));
    }
}

} // namespace
