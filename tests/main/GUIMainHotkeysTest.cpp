// The main window's side of the hotkeys: the Hotkeys command with its dialog, and what a
// refused registration does at start and after the dialog.
#include "support/MainWindowFixture.h"
#include "support/WhenModal.h"

#include "os/GUIHotkey.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using TestSupport::Child;
using TestSupport::TFakePlatform;

// The high byte holds the modifiers and the low byte the key's letter: 0x8000 goes with Alt,
// 0x4000 with Ctrl and 0x2000 with Shift, so 0x605A is 0x4000 + 0x2000 + 0x5A ('Z').
constexpr std::uint16_t AltX = 0x8058;
constexpr std::uint16_t CtrlShiftZ = 0x605A;
constexpr std::uint16_t CtrlQ = 0x4051;
constexpr std::uint16_t PlainX = 0x0058;

using TRegistrations = std::vector<std::pair<int, std::uint16_t>>;
// Indexes into Platform.Record.Grabbers, and the first member of each recorded registration.
constexpr int Capture = 0;
constexpr int Freeze = 1;

using TestSupport::WhenModal;

// A key press as the user makes it: to the focused control of Dialog, else to Dialog.
void Press(QWidget &Dialog, Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    // Chosen once, so the release goes to the same control even if the press moves the focus.
    QWidget *Target = Dialog.focusWidget() ? Dialog.focusWidget() : &Dialog;
    QKeyEvent Down(QEvent::KeyPress, Key, Modifiers);
    // sendEvent() delivers before it returns and takes no ownership, so the events can live on the
    // stack.
    QApplication::sendEvent(Target, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Modifiers);
    QApplication::sendEvent(Target, &Up);
}

// Chooses Ctrl+Q for capture and plain X for freeze, then presses Button.
void ChooseNewCombinations(TfmHotKey &Dialog, const char *Button)
{
    // No radio button is touched before this key, so Ctrl+Q reaches the capture hotkey only as
    // long as the dialog opens with capture selected.
    Press(Dialog, Qt::Key_Q, Qt::ControlModifier);
    Child<QRadioButton>(Dialog, "rbScreenFreeze")->setChecked(true);
    Press(Dialog, Qt::Key_X, Qt::NoModifier);
    Child<QPushButton>(Dialog, Button)->click();
}

class MainHotkeys : public TestSupport::TMainWindowTest
{
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        ASSERT_EQ(Platform.Record.Grabbers.size(), 2u);
        // Drops what the window registered at its start, because the tests compare the whole list
        // with what the command alone adds.
        Platform.Record.Registrations.clear();
    }

    // The registration state of both grabbers while the dialog is open.
    void RecordStateWhileOpen()
    {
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
    // Asked for ahead of the callback that closes the dialog, since the state has to be read while
    // it is open.
    RecordStateWhileOpen();
    WhenModal<TfmHotKey>([](TfmHotKey &Dialog) {
        EXPECT_EQ(Dialog.CaptureShortCut, AltX);
        EXPECT_EQ(Dialog.FreezeShortCut, CtrlShiftZ);
        ChooseNewCombinations(Dialog, "btnOK");
    });
    Find<QAction>("acHotkeys")->trigger();

    EXPECT_EQ(RegisteredWhileOpen, (std::vector<bool>{false, false}));
    // Code 0 releases a hotkey: both are released for the time the dialog is open, capture first,
    // and then registered in the opposite order.
    EXPECT_EQ(Platform.Record.Registrations,
              (TRegistrations{{Capture, 0}, {Freeze, 0}, {Freeze, PlainX}, {Capture, CtrlQ}}));
    EXPECT_TRUE(Platform.Record.Grabbers[Capture]->Registered());
    EXPECT_TRUE(Platform.Record.Grabbers[Freeze]->Registered());
    // The hint names the capture combination only; the plain X chosen for freeze does not appear
    // in it.
    EXPECT_EQ(ValueBox(), QStringLiteral("Hotkeys: Ctrl+Q"));
    EXPECT_TRUE(Window->findChildren<TfmHotKey *>().isEmpty()) << "the command frees its dialog";
}

TEST_F(MainHotkeys, CancelRegistersBothOldCombinationsAgainAndKeepsTheHint)
{
    const QString Hint = ValueBox();
    ASSERT_EQ(Hint, QStringLiteral("Hotkeys: Alt+X"));
    RecordStateWhileOpen();
    // New combinations are chosen before Cancel, so a dialog that let them through would show in
    // the codes below.
    WhenModal<TfmHotKey>([](TfmHotKey &Dialog) { ChooseNewCombinations(Dialog, "btnCancel"); });
    Find<QAction>("acHotkeys")->trigger();

    EXPECT_EQ(RegisteredWhileOpen, (std::vector<bool>{false, false}));
    EXPECT_EQ(Platform.Record.Registrations,
              (TRegistrations{{Capture, 0}, {Freeze, 0}, {Freeze, CtrlShiftZ}, {Capture, AltX}}));
    EXPECT_EQ(Platform.Record.Grabbers[Capture]->ShortCut(), AltX);
    EXPECT_EQ(Platform.Record.Grabbers[Freeze]->ShortCut(), CtrlShiftZ);
    EXPECT_EQ(ValueBox(), Hint);
}

TEST_F(MainHotkeys, ARefusedRegistrationAfterTheDialogIsShownAndTheOtherHotkeyStillWorks)
{
    // Set after SetUp(), so the registrations at the window's start were not affected by it.
    Platform.Record.RefusedCodes = {CtrlQ};
    QString Shown;
    WhenModal<TfmHotKey>([&Shown](TfmHotKey &Dialog) {
        // Prepared before the click on OK, because the error box is modal and the command cannot
        // go on until it is accepted.
        WhenModal<QMessageBox>([&Shown](QMessageBox &Box) {
            Shown = Box.text();
            Box.accept();
        });
        ChooseNewCombinations(Dialog, "btnOK");
    });
    Find<QAction>("acHotkeys")->trigger();

    // The message gives the code in decimal: 0x4051 is 4 * 4096 + 81 = 16465.
    EXPECT_EQ(Shown, QStringLiteral("The X server refused the hotkey 16465."));
    EXPECT_EQ(Platform.Record.Grabbers[Capture]->ShortCut(), CtrlQ) << "the code is kept";
    EXPECT_FALSE(Platform.Record.Grabbers[Capture]->Registered());
    EXPECT_TRUE(Platform.Record.Grabbers[Freeze]->Registered());
    EXPECT_TRUE(Window->findChildren<TfmHotKey *>().isEmpty());
}

TEST(MainHotkeysAtStart, ARefusedCaptureHotkeyShowsAnErrorAndTheWindowStartsWithTheRest)
{
    TestSupport::TTemporaryHome Home;
    TFakePlatform Platform;
    Platform.Record.RefusedCodes = {AltX};
    QString Shown;
    // Must come before the window is built: the box opens inside the constructor, which waits for
    // it to be accepted.
    WhenModal<QMessageBox>([&Shown](QMessageBox &Box) {
        Shown = Box.text();
        Box.accept();
    });
    TfmZozezIruved Window(Platform);
    // A stopped timer cannot tick during processEvents() below, so what the window does there
    // comes from the presses.
    Child<QTimer>(Window, "Timer")->stop();

    EXPECT_EQ(Shown, QStringLiteral("The X server refused the hotkey 32856."));
    ASSERT_EQ(Platform.Record.Grabbers.size(), 2u);
    EXPECT_FALSE(Platform.Record.Grabbers[Capture]->Registered());
    EXPECT_TRUE(Platform.Record.Grabbers[Freeze]->Registered());
    ASSERT_NE(Platform.Record.Freezer, nullptr);
    // Both presses still reach the window: the freeze at once, the capture once posted.
    Platform.Record.Grabbers[Freeze]->Press();
    EXPECT_TRUE(Platform.Record.Freezer->Frozen());
    // The fake delivers the press although the registration was refused, so this checks the
    // window's handler and not the registration.
    Platform.Record.Grabbers[Capture]->Press();
    QCoreApplication::processEvents();
    EXPECT_EQ(Window.ColorList().Count(), 1);
    // The capture also ended the freeze that the first press had started.
    EXPECT_FALSE(Platform.Record.Freezer->Frozen());
}

} // namespace
