// The hotkey dialog driven by real key presses (XTest) on a private X server: what the
// keyboard reports for Return, Escape, the keypad, Super and AltGr, and which presses
// close the dialog.
#include "os/GUIHotkey.h"

#include "lang/GUILang.h"
#include "support/PrivateDisplayApplication.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using TestSupport::TPrivateDisplayApplication;

// Registered before main() so that the private display is ready when the tests start. GoogleTest
// owns the environment and deletes it.
[[maybe_unused]] testing::Environment *const Display =
    testing::AddGlobalTestEnvironment(new TPrivateDisplayApplication);

constexpr std::uint16_t AltX = 0x8058;
constexpr std::uint16_t CtrlShiftZ = 0x605A;
// An upper limit and not a delay: the waits end as soon as their condition holds, so a long limit
// costs time only when a test fails.
constexpr int WaitMilliseconds = 5000;

// One real key press on a freshly opened dialog and the state it must lead to. Capture equal to
// AltX means that the press changed no code, either because it was refused or because it closed
// the dialog.
struct TCase
{
    const char *Name;
    const char *Keys; // as xdotool names them
    std::uint16_t Capture;
    int Closed; // QDialog::Accepted, QDialog::Rejected, or StillOpen
    // Rows without a text expect an empty refusal line.
    const char *Refusal = "";
};

// Must differ from both results of a dialog, Rejected being 0 and Accepted 1.
constexpr int StillOpen = -1;

// Return and Escape work as buttons only without a modifier. With Ctrl or Alt they become hotkeys:
// Ctrl+Return is 0x4000 + 0x0D = 0x400D, and Alt+Escape is 0x8000 + 0x1B = 0x801B.
const TCase Cases[] = {
    {"ReturnIsOK", "Return", AltX, QDialog::Accepted},
    {"EscapeIsCancel", "Escape", AltX, QDialog::Rejected},
    {"CtrlReturnIsTakenAndClosesNothing", "ctrl+Return", 0x400D, StillOpen},
    {"CtrlKeypadEnterIsCtrlReturn", "ctrl+KP_Enter", 0x400D, StillOpen},
    {"AltEscapeIsTaken", "alt+Escape", 0x801B, StillOpen},
    {"SuperIsMeta", "super+alt+q", 0x9051, StillOpen},
    {"PlainLetterIsRefused", "x", AltX, StillOpen,
     "Hold Ctrl, Alt or Meta with this key: other programs need it for typing."},
    {"AltGrIsRefused", "ISO_Level3_Shift+ctrl+x", AltX, StillOpen, "AltGr cannot be part of a hotkey."},
    {"FunctionKeyAlone", "F9", 0x0078, StillOpen},
};

class HotkeyDialogKeys : public testing::Test
{
protected:
    static void Press(const std::string &Keys)
    {
        ASSERT_EQ(TPrivateDisplayApplication::Run({"xdotool", "key", "--clearmodifiers", Keys}), 0) << Keys;
    }

    // A dialog shown with the keyboard focus, as the Hotkeys command opens it.
    static std::unique_ptr<TfmHotKey> OpenDialog()
    {
        auto Dialog = std::make_unique<TfmHotKey>();
        Dialog->CaptureShortCut = AltX;
        Dialog->FreezeShortCut = CtrlShiftZ;
        // open() returns at once, while exec() would hold the test in its own loop until the
        // dialog closes.
        Dialog->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
        // XTest keys go to the window that has the X input focus, so the focus is set explicitly.
        // The tool runs as another client, and Qt learns of the change through an event; hence the
        // wait for isActiveWindow() below.
        EXPECT_EQ(TPrivateDisplayApplication::Run(
                      {"xdotool", "windowfocus", "--sync", std::to_string(Dialog->winId())}),
                  0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Dialog->isActiveWindow(); }, WaitMilliseconds));
        return Dialog;
    }
};

TEST_F(HotkeyDialogKeys, EachPressIsTakenRefusedOrClosesTheDialog)
{
    Language().SetLanguage("");
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // A new dialog for every row, because some rows close it and others change its code.
        const std::unique_ptr<TfmHotKey> Dialog = OpenDialog();
        Press(Row.Keys);
        if (Row.Closed == StillOpen) {
            // A taken press changes the label; a refused one shows why.
            const QLabel *Refusal = Dialog->findChild<QLabel *>(QStringLiteral("lbRefusal"));
            ASSERT_NE(Refusal, nullptr);
            // The key travels through the X server and arrives some time after the tool has ended,
            // so the test waits for either sign of its effect.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return Dialog->CaptureShortCut != AltX || Refusal->isVisible(); }, WaitMilliseconds));
            // A short extra time in which a wrong closing of the dialog could still happen, since
            // the change awaited above may come before it.
            QTest::qWait(50);
            EXPECT_TRUE(Dialog->isVisible());
            EXPECT_EQ(Refusal->text(), QString::fromUtf8(Row.Refusal));
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialog->isVisible(); }, WaitMilliseconds));
            EXPECT_EQ(Dialog->result(), Row.Closed);
        }
        EXPECT_EQ(Dialog->CaptureShortCut, Row.Capture);
        EXPECT_EQ(Dialog->FreezeShortCut, CtrlShiftZ);
        Dialog->close();
    }
}

TEST_F(HotkeyDialogKeys, ReturnIsOKEvenWhileCancelHasTheFocus)
{
    const std::unique_ptr<TfmHotKey> Dialog = OpenDialog();
    // With the focus on Cancel, a dialog that left Return to the focused button would end as
    // Rejected.
    Dialog->findChild<QPushButton *>(QStringLiteral("btnCancel"))->setFocus();
    Press("Return");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialog->isVisible(); }, WaitMilliseconds));
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
}

} // namespace
