// The hotkey dialog: its texts and layout, and which key presses become a hotkey.
#include "os/GUIHotkey.h"

#include "lang/GUILang.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A code holds the modifiers in its high byte and the key in its low byte: 0x80 is Alt, 0x40 Ctrl,
// 0x20 Shift and 0x10 Meta. Alt+X is therefore 0x8000 + 0x58, where 0x58 is the letter X.
constexpr std::uint16_t AltX = 0x8058;
// 0x4000 + 0x2000 + 0x5A: Ctrl, Shift and the letter Z.
constexpr std::uint16_t CtrlShiftZ = 0x605A;

// Finds a control by its object name, so these names are part of what the tests rely on. A missing
// control is reported by name, but the function still returns null: the assertion that would stop
// here cannot be used in a function that returns a value.
template <typename T>
T *Child(QWidget &Parent, const char *Name)
{
    T *Found = Parent.findChild<T *>(QString::fromLatin1(Name));
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
}

class HotkeyDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        Language().SetLanguage("");
        // Two different codes, so a test can tell which of the two hotkeys a key press has
        // changed. They are set before the dialog is shown, and the labels are expected to show
        // them from then on.
        Dialog.CaptureShortCut = AltX;
        Dialog.FreezeShortCut = CtrlShiftZ;
        Dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    }

    // A key press as the user makes it: to the focused control, else to the dialog.
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QWidget *Target = Dialog.focusWidget() ? Dialog.focusWidget() : &Dialog;
        // Sent as events: QTest has no text for keys such as AltGr and Compose.
        QKeyEvent Down(QEvent::KeyPress, Key, Modifiers);
        QApplication::sendEvent(Target, &Down);
        // The release follows the press, so the dialog sees a complete keystroke and not a key
        // that stays down.
        QKeyEvent Up(QEvent::KeyRelease, Key, Modifiers);
        QApplication::sendEvent(Target, &Up);
    }

    TfmHotKey Dialog;
};

TEST_F(HotkeyDialog, ShowsItsTextsAndBothCodesWithCaptureSelected)
{
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Hotkeys"));
    EXPECT_EQ(Child<QLabel>(Dialog, "lbHotKeys")->text(),
              QStringLiteral("Select a new hotkey combination by pressing the keys."));
    EXPECT_EQ(Child<QRadioButton>(Dialog, "rbColorCapture")->text(), QStringLiteral("Colour capture:"));
    EXPECT_EQ(Child<QRadioButton>(Dialog, "rbScreenFreeze")->text(), QStringLiteral("Screen freeze:"));
    EXPECT_TRUE(Child<QRadioButton>(Dialog, "rbColorCapture")->isChecked());
    EXPECT_EQ(Child<QLabel>(Dialog, "lbColorCaptureKeys")->text(), QStringLiteral("Alt+X"));
    EXPECT_EQ(Child<QLabel>(Dialog, "lbScreenFreezeKeys")->text(), QStringLiteral("Shift+Ctrl+Z"));
    EXPECT_EQ(Child<QPushButton>(Dialog, "btnOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(Child<QPushButton>(Dialog, "btnCancel")->text(), QStringLiteral("Cancel"));
    // The minimum is 100 pixels at 120 dots per inch, scaled to the screen in use: at 96 it is 100
    // * 96 / 120 = 80.
    EXPECT_GE(Child<QPushButton>(Dialog, "btnOK")->width(), 100 * Dialog.logicalDpiX() / 120);
}

// One key press and the capture code it must leave behind. As the code is AltX before the press,
// an Expected of AltX means that the press was refused or ignored.
struct TKeyCase
{
    const char *Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    std::uint16_t Expected;
};

// Accepted rows can be worked out from the parts of a code: Ctrl+Shift+Q is 0x4000 + 0x2000 + 0x51
// = 0x6051. The keypad's Enter gives the code of Return, 0x0D, and its keypad modifier leaves no
// trace in the result.
const TKeyCase KeyCases[] = {
    {"CtrlShiftQ", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, 0x6051},
    {"PlainLetterWouldTakeATypingKey", Qt::Key_X, Qt::NoModifier, AltX},
    {"ShiftAloneDoesNotMakeALetterSafe", Qt::Key_X, Qt::ShiftModifier, AltX},
    {"MetaMakesALetterSafe", Qt::Key_X, Qt::MetaModifier, 0x1058},
    {"FunctionKeyWithAlt", Qt::Key_F5, Qt::AltModifier, 0x8074},
    {"FunctionKeyAlone", Qt::Key_F5, Qt::NoModifier, 0x0074},
    {"MediaKeyAlone", Qt::Key_MediaTogglePlayPause, Qt::NoModifier, 0x00B3},
    {"KeypadEnterIsReturn", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 0x400D},
    {"TheOtherRowsCombination", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, AltX},
    {"LoneShift", Qt::Key_Shift, Qt::ShiftModifier, AltX},
    {"LoneCtrl", Qt::Key_Control, Qt::ControlModifier, AltX},
    {"LoneAlt", Qt::Key_Alt, Qt::AltModifier, AltX},
    {"LoneSuper", Qt::Key_Super_L, Qt::MetaModifier, AltX},
    {"LoneMeta", Qt::Key_Meta, Qt::MetaModifier, AltX},
    {"AltGrHasNoVirtualKey", Qt::Key_AltGr, Qt::NoModifier, AltX},
    {"ComposeHasNoVirtualKey", Qt::Key_Multi_key, Qt::NoModifier, AltX},
};

TEST_F(HotkeyDialog, AKeyPressBecomesTheCaptureCodeUnlessItIsAModifierOrHasNoVirtualKey)
{
    for (const TKeyCase &Row : KeyCases) {
        SCOPED_TRACE(Row.Name);
        // Set afresh for every row. Otherwise a refused press would show the code accepted in an
        // earlier row, and the comparison with AltX would fail.
        Dialog.CaptureShortCut = AltX;
        Press(Row.Key, Row.Modifiers);
        EXPECT_EQ(Dialog.CaptureShortCut, Row.Expected);
        // The capture row is selected, so the other code must stay as it was, whatever the key.
        EXPECT_EQ(Dialog.FreezeShortCut, CtrlShiftZ);
    }
}

TEST_F(HotkeyDialog, WithScreenFreezeCheckedKeysGoToTheFreezeCodeAndItsLabel)
{
    // The checked radio button decides which code a key press goes to. The dialog starts with the
    // capture button checked, so the test has to switch.
    Child<QRadioButton>(Dialog, "rbScreenFreeze")->setChecked(true);
    Press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(Dialog.FreezeShortCut, 0x4050);
    EXPECT_EQ(Dialog.CaptureShortCut, AltX);
    EXPECT_EQ(Child<QLabel>(Dialog, "lbScreenFreezeKeys")->text(), QStringLiteral("Ctrl+P"));
}

// A press that must be refused, with the exact text the dialog has to give as the reason.
struct TRefusalCase
{
    const char *Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char *Refusal;
};

// The three reasons for a refusal. The last row depends on SetUp, which gives the freeze hotkey
// the code CtrlShiftZ.
const TRefusalCase RefusalCases[] = {
    {"Letter", Qt::Key_X, Qt::NoModifier,
     "Hold Ctrl, Alt or Meta with this key: other programs need it for typing."},
    {"AltGr", Qt::Key_X, Qt::GroupSwitchModifier | Qt::ControlModifier, "AltGr cannot be part of a hotkey."},
    {"OtherRow", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier,
     "This combination is already the other hotkey."},
};

TEST_F(HotkeyDialog, ARefusedCombinationSaysWhyAndATakenOneClearsTheLine)
{
    QLabel *Refusal = Child<QLabel>(Dialog, "lbRefusal");
    // Before the first refusal there is no line at all, so the visibility checked in the loop
    // comes from the key presses.
    EXPECT_FALSE(Refusal->isVisible());
    for (const TRefusalCase &Row : RefusalCases) {
        SCOPED_TRACE(Row.Name);
        Press(Row.Key, Row.Modifiers);
        EXPECT_EQ(Dialog.CaptureShortCut, AltX);
        EXPECT_TRUE(Refusal->isVisible());
        EXPECT_EQ(Refusal->text(), QString::fromUtf8(Row.Refusal));
        // A refusal leaves the dialog open, so the user can try another combination straight away.
        EXPECT_TRUE(Dialog.isVisible());
    }
    // F7 needs no modifier, since function keys are not used for typing. Its code 0x76 replaces
    // AltX, and the reason left by the last refused row has to disappear.
    Press(Qt::Key_F7, Qt::NoModifier);
    EXPECT_EQ(Dialog.CaptureShortCut, 0x0076);
    EXPECT_FALSE(Refusal->isVisible());
}

} // namespace
