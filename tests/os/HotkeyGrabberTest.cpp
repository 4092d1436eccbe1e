// The X11 hotkey grabber on a private X server: real key presses through XTest, other X
// clients holding combinations, lock keys and keyboard mapping changes.
#include "os/OSX11.h"

#include "support/PrivateDisplayApplication.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::TPrivateDisplayApplication;

[[maybe_unused]] testing::Environment *const Display =
    testing::AddGlobalTestEnvironment(new TPrivateDisplayApplication);

constexpr std::uint16_t AltX = 0x8058;
constexpr std::uint16_t CtrlShiftZ = 0x605A;
constexpr int WaitMilliseconds = 5000;

std::vector<QString> Warnings;

void RecordWarning(const QString &Caption, const QString &Text)
{
    Warnings.push_back(Caption + QStringLiteral(": ") + Text);
}

// Another program on the same display, with its own connection and its own grabs.
class TOtherClient
{
public:
    TOtherClient() : FConnection(xcb_connect(nullptr, nullptr))
    {
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        FSymbols = xcb_key_symbols_alloc(FConnection);
    }
    ~TOtherClient()
    {
        xcb_key_symbols_free(FSymbols);
        xcb_disconnect(FConnection);
    }
    TOtherClient(const TOtherClient &) = delete;
    TOtherClient &operator=(const TOtherClient &) = delete;

    /// Grabs Keysym with Modifiers; true when the server allowed it.
    bool Grab(xcb_keysym_t Keysym, std::uint16_t Modifiers)
    {
        xcb_keycode_t *Keycodes = xcb_key_symbols_get_keycode(FSymbols, Keysym);
        bool Granted = Keycodes && *Keycodes != XCB_NO_SYMBOL;
        if (Granted) {
            xcb_generic_error_t *Error = xcb_request_check(
                FConnection, xcb_grab_key_checked(FConnection, 1, FRoot, Modifiers, Keycodes[0],
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            Granted = Error == nullptr;
            std::free(Error);
        }
        std::free(Keycodes);
        return Granted;
    }

private:
    xcb_connection_t *FConnection;
    xcb_window_t FRoot = 0;
    xcb_key_symbols_t *FSymbols = nullptr;
};

class HotkeyGrabber : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(OSX11::QtConnection(), nullptr) << "these tests need their X display";
        Warnings.clear();
        FPreviousPresenter = OS::SetWarningPresenter(&RecordWarning);
    }
    void TearDown() override { OS::SetWarningPresenter(FPreviousPresenter); }

    // A grabber that counts its presses in Presses.
    std::unique_ptr<OSX11::THotkeyGrabber> CountingGrabber(int &Presses)
    {
        auto Grabber = std::make_unique<OSX11::THotkeyGrabber>();
        Grabber->OnHotkey = [&Presses](OS::THotkeyGrabber *) { ++Presses; };
        return Grabber;
    }

    static void Press(const std::string &Keys)
    {
        ASSERT_EQ(TPrivateDisplayApplication::Run({"xdotool", "key", Keys}), 0) << Keys;
    }

    static bool WaitFor(const int &Presses, int Expected)
    {
        return QTest::qWaitFor([&] { return Presses == Expected; }, WaitMilliseconds);
    }

private:
    OS::TWarningPresenter FPreviousPresenter = nullptr;
};

TEST_F(HotkeyGrabber, PressingTheCombinationReportsIt)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    Grabber->SetShortCut(AltX);
    EXPECT_TRUE(Grabber->Registered());
    EXPECT_FALSE(Grabber->Grabs().empty());
    Press("alt+x");
    EXPECT_TRUE(WaitFor(Presses, 1));
    Press("x");
    Press("ctrl+x");
    Press("alt+x");
    EXPECT_TRUE(WaitFor(Presses, 2));
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(HotkeyGrabber, APressWhileOneOfTheProgramsOwnWindowsHasTheFocusIsReportedToo)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    Grabber->SetShortCut(AltX);
    QLineEdit Focused;
    Focused.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Focused));
    ASSERT_EQ(TPrivateDisplayApplication::Run(
                  {"xdotool", "windowfocus", "--sync", std::to_string(Focused.winId())}),
              0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Focused.hasFocus(); }, WaitMilliseconds));
    Press("alt+x");
    EXPECT_TRUE(WaitFor(Presses, 1));
}

struct TLockCase
{
    const char *Name;
    const char *LockKey;
};

constexpr TLockCase LockCases[] = {
    {"CapsLock", "Caps_Lock"},
    {"NumLock", "Num_Lock"},
};

TEST_F(HotkeyGrabber, TheCombinationWorksWithALockKeyOn)
{
    for (const TLockCase &Row : LockCases) {
        SCOPED_TRACE(Row.Name);
        int Presses = 0;
        const auto Grabber = CountingGrabber(Presses);
        Grabber->SetShortCut(CtrlShiftZ);
        ASSERT_TRUE(Grabber->Registered());
        Press(Row.LockKey);
        Press("ctrl+shift+z");
        EXPECT_TRUE(WaitFor(Presses, 1));
        Press(Row.LockKey);
    }
}

TEST_F(HotkeyGrabber, ACombinationAnotherClientHoldsIsReportedTakenAndNothingEnds)
{
    TOtherClient Other;
    ASSERT_TRUE(Other.Grab('x', XCB_MOD_MASK_1));
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    Grabber->SetShortCut(AltX);
    EXPECT_FALSE(Grabber->Registered());
    EXPECT_TRUE(Grabber->Grabs().empty());
    EXPECT_EQ(Grabber->ShortCut(), AltX);
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0],
              QStringLiteral("Hueloft: The hotkey Alt+X is already assigned to another application. "
                             "Please specify a different hotkey using the Options menu item."));
    // The part of the combination that was free is not kept either.
    TOtherClient Third;
    EXPECT_TRUE(Third.Grab('x', XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK));
}

TEST_F(HotkeyGrabber, TheSameCombinationForBothGrabbersWarnsTheSecond)
{
    int FirstPresses = 0;
    int SecondPresses = 0;
    const auto First = CountingGrabber(FirstPresses);
    const auto Second = CountingGrabber(SecondPresses);
    First->SetShortCut(CtrlShiftZ);
    Second->SetShortCut(CtrlShiftZ);
    EXPECT_TRUE(First->Registered());
    EXPECT_FALSE(Second->Registered());
    EXPECT_EQ(Warnings.size(), 1u);

    // The second grabber's failure released nothing of the first's.
    Press("ctrl+shift+z");
    EXPECT_TRUE(WaitFor(FirstPresses, 1));
    EXPECT_EQ(SecondPresses, 0);

    // Once the first lets it go, the second can have it.
    First->SetShortCut(0);
    Second->SetShortCut(CtrlShiftZ);
    EXPECT_TRUE(Second->Registered());
    EXPECT_EQ(Warnings.size(), 1u);
}

TEST_F(HotkeyGrabber, CodeZeroRegistersNothingAndWarnsNothing)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    Grabber->SetShortCut(0);
    EXPECT_FALSE(Grabber->Registered());
    EXPECT_TRUE(Grabber->Grabs().empty());
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(HotkeyGrabber, ANewCombinationDropsTheOldOne)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    Grabber->SetShortCut(AltX);
    Grabber->SetShortCut(CtrlShiftZ);
    TOtherClient Other;
    EXPECT_TRUE(Other.Grab('x', XCB_MOD_MASK_1));
    Press("ctrl+shift+z");
    EXPECT_TRUE(WaitFor(Presses, 1));
}

TEST_F(HotkeyGrabber, AGrabberThatGoesReleasesItsCombination)
{
    int Presses = 0;
    CountingGrabber(Presses)->SetShortCut(0x805A); // Alt+Z, gone at the end of the line
    TOtherClient Other;
    EXPECT_TRUE(Other.Grab('z', XCB_MOD_MASK_1));
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(HotkeyGrabber, MetaIsNotGrabbedSoTheKeyWorksWithoutSuper)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    Grabber->SetShortCut(0x1000 | 0x8000 | 'Q'); // Meta+Alt+Q
    ASSERT_TRUE(Grabber->Registered());
    Press("alt+q");
    EXPECT_TRUE(WaitFor(Presses, 1));
}

TEST_F(HotkeyGrabber, AKeyboardMappingChangeGrabsTheKeysNewKeycodes)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    Grabber->SetShortCut(0x8000 | 0x7B); // Alt+F12
    ASSERT_TRUE(Grabber->Registered());
    const auto HoldsKeycode = [&](int Keycode) {
        const auto &Grabs = Grabber->Grabs();
        return std::any_of(Grabs.begin(), Grabs.end(),
                           [&](const auto &Grab) { return Grab.Keycode == Keycode; });
    };
    ASSERT_FALSE(HoldsKeycode(250));
    ASSERT_EQ(TPrivateDisplayApplication::Run({"xmodmap", "-e", "keycode 250 = F12"}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return HoldsKeycode(250); }, WaitMilliseconds));
    EXPECT_TRUE(Grabber->Registered());
    ASSERT_EQ(TPrivateDisplayApplication::Run({"xmodmap", "-e", "keycode 250 ="}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !HoldsKeycode(250); }, WaitMilliseconds));
}

} // namespace
