// The main window's construction, layout, keyboard aid, close question and teardown, on
// a fake desktop.
#include "window/GUIMain.h"

#include "base/TextFile.h"
#include "list/ColorListModel.h"
#include "settings/DontAskAgain.h"
#include "support/FakePlatform.h"
#include "support/MainWindowFixture.h"
#include "support/WhenModal.h"
#include "window/GUIColorListView.h"
#include "window/GUIPaintBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::Child;

using TestSupport::TFakePlatform;

// Key under which the close question's "don't ask again" answer is kept. The tests preset and read
// the answer by this id and look for it as text in dialogs.ini. It has to equal the id the window
// passes on: with another one, a test that presets the answer would meet a question that nobody
// answers.
constexpr const char *CloseQuestionId = "{46FF719E-48AA-4FCC-80F9-B376FBF72F6F}";

// Window, Platform, Home and Dialogs come from the base fixture, with Window already built on the
// fake Platform when a test body starts. Tests act on Window and its named child controls, then
// read what reached the desktop from Platform.Record. A test that closes the window needs an
// answer to the close question beforehand, either queued with AnswerNextQuestion or stored through
// DontAskAgain.
class MainWindow : public TestSupport::TMainWindowTest
{
protected:
    // Tests that compare geometry or send keys call this first, as layouts settle when the window
    // is shown and keyboard focus needs an active window. A failed ASSERT leaves only this helper,
    // not the calling test.
    void ShowAndActivate()
    {
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }

    // Runs Answer on the next question box, once it is up.
    static void AnswerNextQuestion(std::function<void(QMessageBox &)> Answer)
    {
        // Has to be called before Window->close(), because close() runs the question as a modal
        // box and does not return until it is answered.
        TestSupport::WhenModal<QMessageBox>(std::move(Answer));
    }

    // Expects a box that has a check box. The tick is set before the click because the click ends
    // the question, and the answer is taken with the state the check box has then.
    static void Press(QMessageBox &Box, QMessageBox::StandardButton Button, bool DontAskAgain)
    {
        ASSERT_NE(Box.checkBox(), nullptr);
        Box.checkBox()->setChecked(DontAskAgain);
        Box.button(Button)->click();
    }

    // Lies below the fixture's own configuration folder, so its existence shows whether this test
    // stored an answer.
    QString AnswersFile() const { return Home.ConfigPath() + "/Hueloft/dialogs.ini"; }
};

TEST_F(MainWindow, OpensWithTheStateTheDesignGives)
{
    // The blank at the end belongs to the expected title.
    EXPECT_EQ(Window->windowTitle(), "Hueloft ");
    EXPECT_EQ(Child<QLabel>(*Window, "lbDist")->text(), "|0, 0|");
    EXPECT_EQ(Child<QLabel>(*Window, "lbColor")->text(), "Color");
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->text(), "Position");
    // Selecting the stored mixer mode turned the "no colour" value into white.
    EXPECT_EQ(Window->PickLoop().CurrentColor(), 0xFFFFFFu);
    // Ties the box to the constant: a display type added without an entry in the box fails here.
    EXPECT_EQ(Child<QComboBox>(*Window, "cmbDisplayType")->count(), DisplayTypeCount);
    EXPECT_EQ(Child<QComboBox>(*Window, "cmbDisplayType")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(*Window, "cmbDisplayType")->maxVisibleItems(), 20);
    EXPECT_EQ(Child<QTimer>(*Window, "Timer")->interval(), 100);
    EXPECT_EQ(Window->font().pointSize(), 9);
    EXPECT_EQ(Window->ColorList().Count(), 0);
    // The window opens exactly at its minimum width. The widening test relies on this when it asks
    // for less than the opening width.
    EXPECT_EQ(Window->minimumWidth(), Window->Scale(500));
    EXPECT_EQ(Window->width(), Window->Scale(500));
    EXPECT_EQ(Child<QButtonGroup>(*Window, "rgMixingModeButtons")->checkedId(), 0);
}

TEST_F(MainWindow, ComponentsStandAtTheirScaledDesignPlaces)
{
    // Places are in design units, before scaling. Name is the Qt object name by which the control
    // is looked up, so renaming a control breaks its row.
    struct TCase
    {
        const char *Name;
        int Left, Top, Width, Height;
    };
    const TCase Cases[] = {
        {"pbColor", 8, 6, 92, 63},
        {"bbPick", 104, 6, 24, 63},
        {"pbZoom", 136, 6, 126, 126},
        {"lbDraw", 272, 6, 220, 126},
        {"bbExpand", 462, 143, 30, 27},
        {"blSplitter", 9, 183, 483, 3},
        {"pbPickedColor", 8, 199, 120, 67},
        {"rgMixingMode", 136, 199, 356, 38},
        {"sbRValue", 136, 284, 356, 13},
        {"sbGValue", 136, 305, 356, 13},
        {"sbBValue", 136, 326, 356, 13},
        {"pbGradient", 8, 352, 484, 50},
        {"pbHarmonicColors", 8, 416, 484, 50},
    };
    ShowAndActivate();
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Looked up as a plain QWidget because the rows mix paint boxes, buttons, scroll bars and
        // a group box.
        const auto *Control = Window->findChild<QWidget *>(QString::fromLatin1(Row.Name));
        ASSERT_NE(Control, nullptr);
        // Each of the four numbers is scaled by itself. Scaling the right edge and subtracting the
        // left one could round to a width that is one pixel off.
        EXPECT_EQ(Control->geometry(), QRect(Window->Scale(Row.Left), Window->Scale(Row.Top),
                                             Window->Scale(Row.Width), Window->Scale(Row.Height)));
    }
    // The display-type box may take what its longest entry needs from the value box.
    const QRect TypeBox = Child<QComboBox>(*Window, "cmbDisplayType")->geometry();
    EXPECT_EQ(TypeBox.topLeft(), QPoint(Window->Scale(8), Window->Scale(143)));
    EXPECT_EQ(TypeBox.height(), Window->Scale(25));
    EXPECT_GE(TypeBox.width(), Window->Scale(120));
    const QRect ValueBox = Child<QLineEdit>(*Window, "edCurrentColor")->geometry();
    // The gap is 136 - 128 = 8 design units, 128 being where the type box ends at its design width
    // of 8 + 120. It is taken as a difference of two scaled edges, so rounding falls as it does
    // for the edges themselves.
    EXPECT_EQ(ValueBox.left() - TypeBox.left() - TypeBox.width(), Window->Scale(136) - Window->Scale(128));
    EXPECT_EQ(ValueBox.top(), Window->Scale(143));
    // The right edge stays at 136 + 126 = 262 units, level with pbZoom above. When the type box
    // grows, the value box therefore gives way on its left side only.
    EXPECT_EQ(ValueBox.left() + ValueBox.width(), Window->Scale(136) + Window->Scale(126));
    EXPECT_EQ(ValueBox.height(), Window->Scale(25));
    // Only the positions of the labels are compared, since their widths follow their captions.
    EXPECT_EQ(Child<QLabel>(*Window, "lbColor")->pos(), QPoint(Window->Scale(8), Window->Scale(73)));
    EXPECT_EQ(Child<QLabel>(*Window, "lbPosition")->pos(), QPoint(Window->Scale(8), Window->Scale(93)));
    EXPECT_EQ(Child<QLabel>(*Window, "lbDist")->pos(), QPoint(Window->Scale(8), Window->Scale(114)));
    EXPECT_EQ(Child<QLabel>(*Window, "lbRValue")->pos(), QPoint(Window->Scale(8), Window->Scale(281)));
    EXPECT_EQ(Child<QPushButton>(*Window, "bbCopy")->pos(), QPoint(Window->Scale(272), Window->Scale(143)));
    // A lower bound, because the button grows with its caption beyond the 160 units of the design.
    EXPECT_GE(Child<QPushButton>(*Window, "bbCopy")->width(), Window->Scale(160));
    EXPECT_EQ(Child<TColorListView>(*Window, "lbDraw")->ItemHeight(), Window->Scale(20));
}

TEST_F(MainWindow, LabelsAndTheCopyButtonFitTheirCaptions)
{
    ShowAndActivate();
    Child<QLabel>(*Window, "lbColor")->setText("A much longer caption than Color");
    Child<QPushButton>(*Window, "bbCopy")->setText("A caption far too long for one hundred and sixty units");
    // Setting a text only asks for a new layout, which is carried out when events are processed,
    // so the sizes are polled rather than read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return Child<QLabel>(*Window, "lbColor")->width() >=
                   Child<QLabel>(*Window, "lbColor")->sizeHint().width() &&
               Child<QPushButton>(*Window, "bbCopy")->width() >=
                   Child<QPushButton>(*Window, "bbCopy")->sizeHint().width();
    }));
    // Shows that the button really grew. A caption that fitted into 160 units would satisfy the
    // wait above without any change.
    EXPECT_GT(Child<QPushButton>(*Window, "bbCopy")->width(), Window->Scale(160));
}

TEST_F(MainWindow, WideningMovesAndStretchesTheAnchoredControlsOnly)
{
    ShowAndActivate();
    // All places are noted before resizing, so the checks below compare differences and do not
    // depend on the scale.
    const int Width = Window->width();
    const QRect List = Child<TColorListView>(*Window, "lbDraw")->geometry();
    const QRect Expand = Child<QPushButton>(*Window, "bbExpand")->geometry();
    const QRect Slider = Child<QScrollBar>(*Window, "sbRValue")->geometry();
    const QRect Gradient = Child<TPaintBox>(*Window, "pbGradient")->geometry();
    const QRect Zoom = Child<TPaintBox>(*Window, "pbZoom")->geometry();
    const QRect Mixer = Child<QGroupBox>(*Window, "rgMixingMode")->geometry();

    Window->resize(Width + 100, Window->height());
    // The list's new width signals that the layout has been carried out; the other controls are
    // read only after that.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Child<TColorListView>(*Window, "lbDraw")->width() == List.width() + 100; }));
    // Anchored to the right edge alone: the button moves by the full 100 pixels and keeps its
    // size.
    EXPECT_EQ(Child<QPushButton>(*Window, "bbExpand")->geometry(), Expand.translated(100, 0));
    // Anchored on both sides: adjusted() shifts only the right edge, so the left edge stays and
    // the width grows by 100.
    EXPECT_EQ(Child<QScrollBar>(*Window, "sbRValue")->geometry(), Slider.adjusted(0, 0, 100, 0));
    EXPECT_EQ(Child<TPaintBox>(*Window, "pbGradient")->geometry(), Gradient.adjusted(0, 0, 100, 0));
    EXPECT_EQ(Child<TPaintBox>(*Window, "pbZoom")->geometry(), Zoom);
    EXPECT_EQ(Child<QGroupBox>(*Window, "rgMixingMode")->geometry(), Mixer);

    // The window opened at its minimum width, so a request for 50 pixels less is held at Width.
    Window->resize(Width - 50, Window->height());
    EXPECT_EQ(Window->width(), Width) << "never narrower than it opened";
}

TEST_F(MainWindow, TheKeyboardOrderFollowsTheDesign)
{
    // The mixing mode's radio buttons are reached through their group; the size check protects the
    // three indexed reads below.
    const auto Buttons = Child<QButtonGroup>(*Window, "rgMixingModeButtons")->buttons();
    ASSERT_EQ(Buttons.size(), 3);
    const QList<QWidget *> Expected = {
        Child<TColorListView>(*Window, "lbDraw"), Child<QPushButton>(*Window, "bbCopy"),
        Child<QComboBox>(*Window, "cmbDisplayType"), Child<QLineEdit>(*Window, "edCurrentColor"), Buttons[0],
        Buttons[1], Buttons[2], Child<QScrollBar>(*Window, "sbRValue"),
        Child<QScrollBar>(*Window, "sbGValue"), Child<QScrollBar>(*Window, "sbBValue"),
        Child<QPushButton>(*Window, "bbUseMixedColor"), Child<QPushButton>(*Window, "bbExpand"),
        // The Pick button leads the window: it stands top left.
        Child<QToolButton>(*Window, "bbPick")};
    QList<QWidget *> Order;
    // The focus chain is a ring, so the walk may begin anywhere. Starting at the list makes the
    // result line up with Expected.
    QWidget *Step = Child<TColorListView>(*Window, "lbDraw");
    // The body runs before the condition because the walk starts on the very widget that ends it.
    // The size limit stops a chain that never comes back to the list: with 13 expected entries it
    // gives up at 14, which is enough to make the comparison fail.
    do {
        // The chain also holds widgets that Tab skips, such as labels; they are left out of the
        // comparison.
        if (Step->focusPolicy() & Qt::TabFocus)
            Order.append(Step);
        Step = Step->nextInFocusChain();
    } while (Step != Child<TColorListView>(*Window, "lbDraw") && Order.size() <= Expected.size());
    EXPECT_EQ(Order, Expected);
}

TEST_F(MainWindow, TheCopyButtonShowsItsPictureWhereTheDesktopShowsPicturesOnButtons)
{
    // The style is asked instead of assuming an answer, so the test holds on desktops with and
    // without pictures on buttons.
    const bool Pictures = Window->style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr,
                                                     Child<QPushButton>(*Window, "bbCopy"));
    EXPECT_EQ(!Child<QPushButton>(*Window, "bbCopy")->icon().isNull(), Pictures);
}

TEST_F(MainWindow, CtrlWithAnArrowMovesThePointerByOnePixel)
{
    // Dx and Dy are added to a pointer that starts at 100, 100, so CtrlUp expects 100, 99. They
    // are not read when Moves is false; such rows expect no recorded move at all.
    struct TCase
    {
        const char *Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Dx, Dy;
        bool Moves;
    };
    const TCase Cases[] = {
        {"CtrlRight", Qt::Key_Right, Qt::ControlModifier, 1, 0, true},
        {"CtrlLeft", Qt::Key_Left, Qt::ControlModifier, -1, 0, true},
        {"CtrlUp", Qt::Key_Up, Qt::ControlModifier, 0, -1, true},
        {"CtrlDown", Qt::Key_Down, Qt::ControlModifier, 0, 1, true},
        {"CtrlAltRight", Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, 1, 0, true},
        {"CtrlShiftLeft", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, -1, 0, true},
        {"RightAlone", Qt::Key_Right, Qt::NoModifier, 0, 0, false},
        {"AltRight", Qt::Key_Right, Qt::AltModifier, 0, 0, false},
        {"CtrlA", Qt::Key_A, Qt::ControlModifier, 0, 0, false},
    };
    ShowAndActivate();
    // The display-type box passes these keys on to its parents, which the hook sees too:
    // it must act once per press all the same.
    Child<QComboBox>(*Window, "cmbDisplayType")->setFocus();
    // Focus may arrive only after events have been processed, and the keys are meant for the
    // focused box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Child<QComboBox>(*Window, "cmbDisplayType")->hasFocus(); }));
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Platform.Record.Pointer = OS::TScreenPoint{100, 100};
        // Emptied for each row, so that a count of one means one move for this key press and not a
        // leftover from the row before.
        Platform.Record.PointerMoves.clear();
        QTest::keyClick(Child<QComboBox>(*Window, "cmbDisplayType"), Row.Key, Row.Modifiers);
        if (Row.Moves) {
            // An ASSERT, because the next line reads the first element.
            ASSERT_EQ(Platform.Record.PointerMoves.size(), 1u);
            EXPECT_EQ(Platform.Record.PointerMoves[0], (OS::TScreenPoint{100 + Row.Dx, 100 + Row.Dy}));
        } else {
            EXPECT_TRUE(Platform.Record.PointerMoves.empty());
        }
    }
}

TEST_F(MainWindow, CtrlArrowsWorkWhateverControlHasTheFocus)
{
    ShowAndActivate();
    // The casts give the list a single element type, without which the loop could not deduce one.
    for (QWidget *Control : {static_cast<QWidget *>(Child<QLineEdit>(*Window, "edCurrentColor")),
                             static_cast<QWidget *>(Child<QPushButton>(*Window, "bbCopy")),
                             static_cast<QWidget *>(Child<TColorListView>(*Window, "lbDraw"))}) {
        SCOPED_TRACE(Control->objectName().toStdString());
        Control->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Control->hasFocus(); }));
        Platform.Record.Pointer = OS::TScreenPoint{10, 10};
        Platform.Record.PointerMoves.clear();
        // Line edit, button and list each have their own use for keys; the pointer must still move
        // once for each of them, from 10, 10 to 11, 10.
        QTest::keyClick(Control, Qt::Key_Right, Qt::ControlModifier);
        ASSERT_EQ(Platform.Record.PointerMoves.size(), 1u);
        EXPECT_EQ(Platform.Record.PointerMoves[0], (OS::TScreenPoint{11, 10}));
    }
}

TEST_F(MainWindow, CtrlArrowsLeaveThePointerWhereTheDesktopCannotMoveIt)
{
    // The fixture's window was built while moving the pointer was on offer. It is destroyed and
    // built anew so that construction already sees the changed offer.
    Window.reset();
    Platform.Offers.MovePointer = false;
    Window = std::make_unique<TfmZozezIruved>(Platform);
    ShowAndActivate();
    Child<QComboBox>(*Window, "cmbDisplayType")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Child<QComboBox>(*Window, "cmbDisplayType")->hasFocus(); }));
    Platform.Record.Pointer = OS::TScreenPoint{100, 100};
    QTest::keyClick(Child<QComboBox>(*Window, "cmbDisplayType"), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(Platform.Record.PointerMoves.empty());
}

TEST_F(MainWindow, ThePointerStaysWhenTheDesktopCannotReportIt)
{
    ShowAndActivate();
    Child<QComboBox>(*Window, "cmbDisplayType")->setFocus();
    // Moving is still on offer here; only the position is unknown. Without a starting point there
    // is no target one pixel further, so no move may be recorded.
    Platform.Record.Pointer.reset();
    QTest::keyClick(Child<QComboBox>(*Window, "cmbDisplayType"), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(Platform.Record.PointerMoves.empty());
}

TEST_F(MainWindow, CancellingTheCloseQuestionKeepsTheWindowOpen)
{
    ShowAndActivate();
    QString Asked;
    // Runs inside close() below, which is why it may write to Asked by reference.
    AnswerNextQuestion([&](QMessageBox &Box) {
        Asked = Box.text();
        EXPECT_TRUE(Box.windowTitle().isEmpty() || Box.windowTitle() == "Hueloft");
        EXPECT_EQ(Box.defaultButton(), Box.button(QMessageBox::Ok));
        // The box is ticked on purpose although the answer is Cancel: the check of the answers
        // file below shows that the tick alone stores nothing.
        Press(Box, QMessageBox::Cancel, true);
    });
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Asked,
              "Are you sure you want to close Hueloft? All picked colours will be lost unless you saved "
              "the colour list.");
    // A cancelled close must not have begun the teardown, or the window would stay open without
    // its services.
    EXPECT_TRUE(Platform.Record.Freed.empty());
    EXPECT_FALSE(QFile::exists(AnswersFile())) << "only OK remembers the answer";
}

TEST_F(MainWindow, TheQuestionIsAskedEvenWithAnEmptyListAndOkCloses)
{
    ShowAndActivate();
    bool Asked = false;
    AnswerNextQuestion([&](QMessageBox &Box) {
        Asked = true;
        Press(Box, QMessageBox::Ok, false);
    });
    EXPECT_TRUE(Window->close());
    // Without this check a window that closed silently would pass as well.
    EXPECT_TRUE(Asked);
    EXPECT_FALSE(Window->isVisible());
    EXPECT_FALSE(QFile::exists(AnswersFile()));
}

TEST_F(MainWindow, DontAskAgainWithOkClosesWithoutAskingFromThenOn)
{
    ShowAndActivate();
    AnswerNextQuestion([&](QMessageBox &Box) { Press(Box, QMessageBox::Ok, true); });
    ASSERT_TRUE(Window->close());
    // Checked twice: through the interface the program uses, and in the file itself, which is what
    // a later start has to go by.
    EXPECT_TRUE(DontAskAgain::IsSet(CloseQuestionId));
    EXPECT_TRUE(QString::fromStdString(TextFile::ReadFileBytes(AnswersFile().toStdString()))
                    .contains(CloseQuestionId));

    // A platform of its own keeps the second window out of the first one's records. It is declared
    // before the window because the window goes first at the end of the test and still reports to
    // it.
    TFakePlatform SecondPlatform;
    TfmZozezIruved Second(SecondPlatform);
    Second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Second));
    // Nothing answers: a question would block here.
    EXPECT_TRUE(Second.close());
}

TEST_F(MainWindow, AFailureWhileAskingStillCloses)
{
    // The answers' folder cannot be made: a regular file stands where it would go.
    QFile Blocker(Home.Path() + "/blocker");
    // Opening for writing creates the empty file; its content does not matter.
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    // A folder below a regular file cannot be created, whatever rights the user running the test
    // has. The window exists already, yet the message expected below names this folder, so the
    // variable has to be read later than construction.
    qputenv("XDG_CONFIG_HOME", (Home.Path() + "/blocker/config").toUtf8());
    ShowAndActivate();
    AnswerNextQuestion([&](QMessageBox &Box) { Press(Box, QMessageBox::Ok, true); });
    // The settings cannot be written there either: the user is told, and it still closes.
    QString Told;
    // Set before close(), which reports the error while it runs.
    Dialogs.OnShowError = [&](const QString &Text) { Told = Text; };
    EXPECT_TRUE(Window->close());
    // Only the path is looked for, so the wording of the message may change.
    EXPECT_TRUE(Told.contains(Home.Path() + "/blocker/config/Hueloft/Hueloft.cfg")) << Told.toStdString();
}

TEST_F(MainWindow, ClosingStopsThePickLoopAndFreesTheServicesInOrderOnce)
{
    // With the answer stored beforehand, close() goes ahead without a question box.
    DontAskAgain::Set(CloseQuestionId);
    ShowAndActivate();
    // Started explicitly, so that finding it inactive afterwards is the work of closing.
    Child<QTimer>(*Window, "Timer")->start();
    ASSERT_TRUE(Window->close());
    EXPECT_FALSE(Child<QTimer>(*Window, "Timer")->isActive());
    // The exact order matters, not just the set. "Desktop" is absent because closing leaves it to
    // the destructor, as the end of the test shows.
    const std::vector<std::string> Services = {"Freezer", "Grabber 24666", "Grabber 32856", "Sampler"};
    EXPECT_EQ(Platform.Record.Freed, Services);

    // A capture that was already on its way finds nothing to do.
    QCoreApplication::postEvent(Window.get(), new QEvent(TfmZozezIruved::WM_CAPTURECOLOR));
    // Delivers the posted event while the closed window still exists. Qt owns a posted event and
    // deletes it, so the test does not.
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->ColorList().Count(), 0);

    Window.reset();
    // Each service appears once, followed by "Desktop": the destructor must not free again what
    // closing has freed.
    std::vector<std::string> All = Services;
    All.push_back("Desktop");
    EXPECT_EQ(Platform.Record.Freed, All);
}

TEST_F(MainWindow, DestroyingAnOpenWindowFreesTheServicesInOrder)
{
    // close() was never called here, so the destructor has to do the whole teardown by itself, in
    // the same order as closing followed by destruction.
    Window.reset();
    const std::vector<std::string> Expected = {"Freezer", "Grabber 24666", "Grabber 32856", "Sampler",
                                               "Desktop"};
    EXPECT_EQ(Platform.Record.Freed, Expected);
}

TEST_F(MainWindow, ASecondStartAsksTheRunningWindowToComeToTheFront)
{
    ShowAndActivate();
    Window->setWindowState(Qt::WindowMinimized);
    // Called directly; no second process is started. It has to undo the minimized state as well as
    // keep the window visible.
    Window->ActivateFromOutside();
    EXPECT_FALSE(Window->isMinimized());
    EXPECT_TRUE(Window->isVisible());
}

} // namespace
