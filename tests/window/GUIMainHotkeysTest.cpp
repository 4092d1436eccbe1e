// The main window's side of the hotkeys: the Hotkeys command with its dialog, and what a
// refused registration does at start and after the dialog.
#include "support/MainWindowFixture.h"
#include "support/WhenModal.h"

#include "os/GUIHotkey.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using TestSupport::Child;
using TestSupport::TFakePlatform;

// The low byte is the key and the high bits are the modifiers: 0x8000 for Alt, 0x4000 for Ctrl and
// 0x2000 for Shift. So 0x605A is 0x4000 + 0x2000 + 0x5A, which is Ctrl+Shift+Z.
constexpr std::uint16_t AltX = 0x8058;
constexpr std::uint16_t CtrlShiftZ = 0x605A;
constexpr std::uint16_t CtrlQ = 0x4051;
constexpr std::uint16_t CtrlAltX = 0xC058;

using TRegistrations = std::vector<std::pair<int, std::uint16_t>>;
// These numbers are both the positions in Platform.Record.Grabbers and the first value of each
// pair in Registrations.
constexpr int Capture = 0;
constexpr int Freeze = 1;

using TestSupport::WhenModal;

// A key press as the user makes it: to the focused control of Dialog, else to Dialog.
void Press(QWidget &Dialog, Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    // The target is picked once, so the release goes to the control that got the press even if the
    // press moves the focus.
    QWidget *Target = Dialog.focusWidget() ? Dialog.focusWidget() : &Dialog;
    QKeyEvent Down(QEvent::KeyPress, Key, Modifiers);
    QApplication::sendEvent(Target, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Modifiers);
    QApplication::sendEvent(Target, &Up);
}

// Chooses Ctrl+Q for capture and Ctrl+Alt+X for freeze, then presses Button.
void ChooseNewCombinations(TfmHotKey &Dialog, const char *Button)
{
    // The dialog starts on the capture hotkey, so the first press sets that one. The radio button
    // then turns the following press to the freeze hotkey.
    Press(Dialog, Qt::Key_Q, Qt::ControlModifier);
    Child<QRadioButton>(Dialog, "rbScreenFreeze")->setChecked(true);
    Press(Dialog, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    Child<QPushButton>(Dialog, Button)->click();
}

// The text of the warning box that the window shows next, once the event loop runs.
QString NextWarning()
{
    QString Shown;
    WhenModal<QMessageBox>([&Shown](QMessageBox &Box) {
        Shown = Box.text();
        Box.accept();
    });
    // The box comes up through the event loop after the command has returned, and the wait runs
    // that loop. A box with an empty text would count as no box and the wait would fail after 5
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&Shown] { return !Shown.isEmpty(); }, 5000));
    return Shown;
}

// The platform is a fake whose grabbers note every registration in order, so the tests can check
// the sequence as well as the final state. The Hotkeys command returns only when its dialog has
// closed, so the steps inside the dialog are set up with WhenModal before the command is
// triggered.
class MainHotkeys : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        ASSERT_EQ(Platform.Record.Grabbers.size(), 2u);
        // Drops the registrations made while the window started, so the tests see only those that
        // the command causes.
        Platform.Record.Registrations.clear();
    }

    // The registration state of both grabbers while the dialog is open.
    void RecordStateWhileOpen()
    {
        // The tests call this before setting up the step that closes the dialog, so the state is
        // taken while it is still open.
        WhenModal<TfmHotKey>([this](TfmHotKey &) {
            for (const TestSupport::TFakeHotkeyGrabber *Grabber : Platform.Record.Grabbers)
                RegisteredWhileOpen.push_back(Grabber->Registered());
        });
    }

    QString ValueBox() const { return Find<QLineEdit>("edCurrentColor")->text(); }

    std::vector<bool> RegisteredWhileOpen;
};

TEST_F(MainHotkeys, OKTakesBothNewCombinationsRegisteringFreezeFirstAndRefreshesTheHint)
{
    RecordStateWhileOpen();
    WhenModal<TfmHotKey>([](TfmHotKey &Dialog) {
        EXPECT_EQ(Dialog.CaptureShortCut, AltX);
        EXPECT_EQ(Dialog.FreezeShortCut, CtrlShiftZ);
        ChooseNewCombinations(Dialog, "btnOK");
    });
    Find<QAction>("acHotkeys")->trigger();

    EXPECT_EQ(RegisteredWhileOpen, (std::vector<bool>{false, false}));
    // A code of 0 releases a hotkey. Both are released before the dialog opens, so that their keys
    // can be typed into it, and afterwards freeze is registered before capture.
    EXPECT_EQ(Platform.Record.Registrations,
              (TRegistrations{{Capture, 0}, {Freeze, 0}, {Freeze, CtrlAltX}, {Capture, CtrlQ}}));
    EXPECT_TRUE(Platform.Record.Grabbers[Capture]->Registered());
    EXPECT_TRUE(Platform.Record.Grabbers[Freeze]->Registered());
    EXPECT_EQ(ValueBox(), QStringLiteral("Ctrl+Q (Hotkeys)"));
    EXPECT_TRUE(Window->findChildren<TfmHotKey *>().isEmpty()) << "the command frees its dialog";
}

TEST_F(MainHotkeys, CancelRegistersBothOldCombinationsAgainAndKeepsTheHint)
{
    const QString Hint = ValueBox();
    ASSERT_EQ(Hint, QStringLiteral("Alt+X (Hotkeys)"));
    RecordStateWhileOpen();
    WhenModal<TfmHotKey>([](TfmHotKey &Dialog) { ChooseNewCombinations(Dialog, "btnCancel"); });
    Find<QAction>("acHotkeys")->trigger();

    EXPECT_EQ(RegisteredWhileOpen, (std::vector<bool>{false, false}));
    // The new combinations were typed but dropped. The old ones still have to be registered again,
    // because both were released for the dialog.
    EXPECT_EQ(Platform.Record.Registrations,
              (TRegistrations{{Capture, 0}, {Freeze, 0}, {Freeze, CtrlShiftZ}, {Capture, AltX}}));
    EXPECT_EQ(Platform.Record.Grabbers[Capture]->ShortCut(), AltX);
    EXPECT_EQ(Platform.Record.Grabbers[Freeze]->ShortCut(), CtrlShiftZ);
    EXPECT_EQ(ValueBox(), Hint);
}

TEST_F(MainHotkeys, ARefusedNewCombinationLeavesTheOldOneInForceAndShown)
{
    struct TCase
    {
        const char *Name;
        // A pointer to a member of the fake's record: it tells which of the two lists of refused
        // codes this row fills.
        std::vector<std::uint16_t> TestSupport::TFakeRecord::*Refusal;
        const char *Warning;
    };
    const TCase Cases[] = {
        {"TakenByAnotherProgram", &TestSupport::TFakeRecord::TakenCodes,
         "The hotkey Ctrl+Q is already assigned to another application. Please specify a different hotkey "
         "using "
         "the Options menu item."},
        {"RefusedByTheServer", &TestSupport::TFakeRecord::RefusedCodes,
         "The X server refused the hotkey 16465."},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // Both lists are emptied first, or the refusal of the previous row would still apply.
        Platform.Record.TakenCodes.clear();
        Platform.Record.RefusedCodes.clear();
        Platform.Record.*Row.Refusal = {CtrlQ};
        WhenModal<TfmHotKey>([](TfmHotKey &Dialog) { ChooseNewCombinations(Dialog, "btnOK"); });
        Find<QAction>("acHotkeys")->trigger();

        // For the server's refusal the message gives the code in decimal: 16465 is 0x4051, Ctrl+Q.
        EXPECT_EQ(NextWarning(), QString::fromUtf8(Row.Warning));
        EXPECT_EQ(Platform.Record.Grabbers[Capture]->ShortCut(), AltX) << "the old combination is back";
        EXPECT_TRUE(Platform.Record.Grabbers[Capture]->Registered());
        // The two hotkeys stand alone: freeze keeps its new combination although capture was
        // refused.
        EXPECT_EQ(Platform.Record.Grabbers[Freeze]->ShortCut(), CtrlAltX);
        EXPECT_TRUE(Platform.Record.Grabbers[Freeze]->Registered());
        EXPECT_EQ(ValueBox(), QStringLiteral("Alt+X (Hotkeys)")) << "the hint shows what is in force";
        EXPECT_TRUE(Window->findChildren<TfmHotKey *>().isEmpty());

        // The dialog opens with what is in force.
        WhenModal<TfmHotKey>([](TfmHotKey &Dialog) {
            EXPECT_EQ(Dialog.CaptureShortCut, AltX);
            Child<QPushButton>(Dialog, "btnCancel")->click();
        });
        Find<QAction>("acHotkeys")->trigger();
        // Back to the defaults for the next row.
        WhenModal<TfmHotKey>([](TfmHotKey &Dialog) {
            // Only freeze needs to be set back, since the refusal has already left capture at
            // Alt+X.
            Child<QRadioButton>(Dialog, "rbScreenFreeze")->setChecked(true);
            Press(Dialog, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            Child<QPushButton>(Dialog, "btnOK")->click();
        });
        Find<QAction>("acHotkeys")->trigger();
    }
}

TEST_F(MainHotkeys, RefusalsAfterALayoutChangeShowOneBoxAtATime)
{
    Platform.Record.TakenCodes = {AltX, CtrlShiftZ};
    for (int Burst = 0; Burst < 5; ++Burst)
        for (TestSupport::TFakeHotkeyGrabber *Grabber : Platform.Record.Grabbers) {
            // The taken codes change after each grabber, so capture meets taken codes in bursts 0,
            // 2 and 4 and freeze in bursts 1 and 3. These five refusals must end in one box that
            // holds one message for each hotkey.
            Grabber->LayoutChanged();
            Platform.Record.TakenCodes =
                Burst % 2 ? std::vector<std::uint16_t>{AltX, CtrlShiftZ} : std::vector<std::uint16_t>{};
        }
    QCoreApplication::processEvents();
    const QList<QMessageBox *> Boxes = Window->findChildren<QMessageBox *>();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0]->text().count(QStringLiteral("already assigned to another application")), 2)
        << Boxes[0]->text().toStdString();
    Boxes[0]->accept();
}

struct TStartCase
{
    const char *Name;
    const char *Stored;
    THotkeyCodes InForce;
    const char *Warning;
};

// Stored codes are decimal: 13 is Return, 88 is 0x58 or X, and 8280 is 0x2000 + 0x58, Shift+X.
// Such keys give way to the default. Two equal hotkeys are kept as stored, here Ctrl+Q twice, and
// only reported.
const TStartCase StartCases[] = {
    {"BareReturnIsReplacedByTheDefault",
     "Hotkey=13\r\n",
     {AltX, CtrlShiftZ},
     "The stored hotkey Return would take a key that other programs need for typing. Hueloft uses Alt+X "
     "instead."},
    {"BareLetterForFreeze",
     "HotkeyFreeze=88\r\n",
     {AltX, CtrlShiftZ},
     "The stored hotkey X would take a key that other programs need for typing. Hueloft uses Shift+Ctrl+Z "
     "instead."},
    {"ShiftAloneDoesNotMakeALetterSafe",
     "Hotkey=8280\r\n",
     {AltX, CtrlShiftZ},
     "The stored hotkey Shift+X would take a key that other programs need for typing. Hueloft uses Alt+X "
     "instead."},
    {"BothTheSame",
     "Hotkey=16465\r\nHotkeyFreeze=16465\r\n",
     {CtrlQ, CtrlQ},
     "Colour capture and screen freeze have the same hotkey, Ctrl+Q. Please specify a different hotkey using "
     "the Options menu item."},
};

TEST(MainHotkeysAtStart, AStoredCombinationThatWouldTakeATypingKeyOrClashesIsToldOnceTheWindowIsUp)
{
    for (const TStartCase &Row : StartCases) {
        SCOPED_TRACE(Row.Name);
        TestSupport::TTemporaryHome Home;
        {
            // Opened in a block of its own, so the file is closed and its content written out
            // before the window reads its settings.
            QFile Settings(Home.SettingsPath());
            ASSERT_TRUE(Settings.open(QIODevice::Append));
            Settings.write(Row.Stored);
        }
        // Declared before the window, so it is destroyed after it: the window works with this
        // platform until its end.
        TFakePlatform Platform;
        TfmZozezIruved Window(Platform);
        Child<QTimer>(Window, "Timer")->stop();
        // The warning is only queued during construction and appears once the event loop runs in
        // NextWarning().
        EXPECT_TRUE(Window.findChildren<QMessageBox *>().isEmpty()) << "no box while the window is made";
        EXPECT_EQ(NextWarning(), QString::fromUtf8(Row.Warning));
        ASSERT_EQ(Platform.Record.Grabbers.size(), 2u);
        EXPECT_EQ(Platform.Record.Grabbers[Capture]->ShortCut(), Row.InForce.Capture);
        EXPECT_EQ(Platform.Record.Grabbers[Freeze]->ShortCut(), Row.InForce.Freeze);
        EXPECT_TRUE(Platform.Record.Grabbers[Capture]->Registered());
    }
}

// Plasma's portal answered with no shortcuts at all: the hint line says so, no box opens,
// and the value box never shows the wished keys as if they worked.
TEST(MainHotkeysAtStart, ADesktopThatBindsNothingIsExplainedOnTheHintLineWithoutABox)
{
    TestSupport::TTemporaryHome Home;
    TFakePlatform Platform;
    // Set before the window is made, as its grabbers start their work during construction.
    Platform.Record.DesktopAssignsKeys = true;
    TfmZozezIruved Window(Platform);
    Child<QTimer>(Window, "Timer")->stop();
    Window.show();
    auto *ValueBox = Child<QLineEdit>(Window, "edCurrentColor");
    auto *HintLine = Child<QLabel>(Window, "lbHint");
    EXPECT_EQ(ValueBox->text(), QString()) << "the desktop has not answered yet";

    for (TestSupport::TFakeHotkeyGrabber *Grabber : Platform.Record.Grabbers)
        Grabber->DesktopAnswers(false);
    QCoreApplication::processEvents();
    // Gives a box that comes late the time to appear, so its absence below means something.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Window.findChildren<QMessageBox *>().isEmpty());
    EXPECT_FALSE(HintLine->isHidden());
    EXPECT_TRUE(HintLine->text().startsWith(QStringLiteral("The desktop has bound no keys")))
        << HintLine->text().toStdString();
    EXPECT_FALSE(ValueBox->text().contains(QStringLiteral("Alt+X"))) << ValueBox->text().toStdString();

    // The user assigns keys in the desktop's settings: those are shown, and only those.
    Platform.Record.Grabbers[Capture]->DesktopAnswers(true, "Meta+P");
    EXPECT_TRUE(HintLine->isHidden());
    EXPECT_TRUE(ValueBox->text().startsWith(QStringLiteral("Meta+P"))) << ValueBox->text().toStdString();
}

// One refused hotkey must not stop the start: the other is registered and the screen freezer is
// made.
TEST(MainHotkeysAtStart, ARefusedCaptureHotkeyIsToldAndTheWindowStartsWithTheRest)
{
    TestSupport::TTemporaryHome Home;
    TFakePlatform Platform;
    Platform.Record.RefusedCodes = {AltX};
    TfmZozezIruved Window(Platform);
    Child<QTimer>(Window, "Timer")->stop();

    // 32856 is 0x8058 in decimal, the code of Alt+X.
    EXPECT_EQ(NextWarning(), QStringLiteral("The X server refused the hotkey 32856."));
    ASSERT_EQ(Platform.Record.Grabbers.size(), 2u);
    EXPECT_FALSE(Platform.Record.Grabbers[Capture]->Registered());
    EXPECT_TRUE(Platform.Record.Grabbers[Freeze]->Registered());
    ASSERT_NE(Platform.Record.Freezer, nullptr);
    // Both presses still reach the window: the freeze at once, the capture once posted.
    Platform.Record.Grabbers[Freeze]->Press();
    EXPECT_TRUE(Platform.Record.Freezer->Frozen());
    Platform.Record.Grabbers[Capture]->Press();
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.ColorList().Count(), 1);
    // Taking the colour also ends the freeze that the other hotkey began.
    EXPECT_FALSE(Platform.Record.Freezer->Frozen());
}

} // namespace
