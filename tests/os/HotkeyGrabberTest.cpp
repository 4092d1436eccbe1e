// The X11 hotkey grabber on a private X server: real key presses through XTest, other X
// clients holding combinations, lock keys and keyboard mapping changes.
#include "os/OSX11.h"

#include "support/PrivateDisplayApplication.h"

#include <QLineEdit>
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

// Registers the private display before main() runs; GoogleTest owns the object. The tests in this
// program share that one X server, so a test has to undo what it changes there.
[[maybe_unused]] testing::Environment *const Display =
    testing::AddGlobalTestEnvironment(new TPrivateDisplayApplication);

constexpr std::uint16_t AltX = 0x8058;
constexpr std::uint16_t CtrlShiftZ = 0x605A;
// The longest time to wait for an event from the server; a condition that holds earlier ends the
// wait.
constexpr int WaitMilliseconds = 5000;

using OS::THotkeyStatus;

// Another program on the same display, with its own connection and its own grabs.
class TOtherClient
{
public:
    // The null display name makes xcb take the DISPLAY variable. Grabs belong to a connection, so
    // a connection of its own is what makes this a rival to the grabber under test.
    TOtherClient() : FConnection(xcb_connect(nullptr, nullptr))
    {
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        FSymbols = xcb_key_symbols_alloc(FConnection);
    }
    // The symbol table uses the connection and is freed before it. Closing the connection also
    // makes the server drop the grabs this client still holds, so they do not reach into the next
    // test.
    ~TOtherClient()
    {
        xcb_key_symbols_free(FSymbols);
        xcb_disconnect(FConnection);
    }
    // The class owns its connection and symbol table, and a copy would free both twice.
    TOtherClient(const TOtherClient &) = delete;
    TOtherClient &operator=(const TOtherClient &) = delete;

    /// Lets go of every grab on the root.
    void UngrabAll()
    {
        xcb_ungrab_key(FConnection, XCB_GRAB_ANY, FRoot, XCB_MOD_MASK_ANY);
        // A round trip: when the answer is here, the server has handled the ungrab before it, and
        // another client can take the combination.
        std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }

    /// Grabs Keysym with Modifiers; true when the server allowed it.
    bool Grab(xcb_keysym_t Keysym, std::uint16_t Modifiers)
    {
        xcb_keycode_t *Keycodes = xcb_key_symbols_get_keycode(FSymbols, Keysym);
        // The list may be null, and it ends with XCB_NO_SYMBOL, so a first entry of that value
        // means that no key gives this symbol. Both cases count as not granted.
        bool Granted = Keycodes && *Keycodes != XCB_NO_SYMBOL;
        if (Granted) {
            // The checked request waits for the server's verdict. The server answers with an error
            // when another client already holds the same key with the same modifiers, and no error
            // means the grab is in place. Only the first keycode of the symbol is tried.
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
    void SetUp() override { ASSERT_NE(OSX11::QtConnection(), nullptr) << "these tests need their X display"; }

    // A grabber that counts its presses in Presses.
    std::unique_ptr<OSX11::THotkeyGrabber> CountingGrabber(int &Presses)
    {
        auto Grabber = std::make_unique<OSX11::THotkeyGrabber>();
        Grabber->OnHotkey = [&Presses](OS::THotkeyGrabber *) { ++Presses; };
        return Grabber;
    }

    // Returns when the tool has ended, not when the press has been reported. The grabber's
    // callback needs the event loop, so a check has to go through WaitFor.
    static void Press(const std::string &Keys)
    {
        ASSERT_EQ(TPrivateDisplayApplication::Run({"xdotool", "key", Keys}), 0) << Keys;
    }

    static bool WaitFor(const int &Presses, int Expected)
    {
        // qWaitFor runs the event loop between its looks at the counter, which is what lets the
        // callback happen at all. It asks for the exact number, so a counter that is already
        // beyond it ends in a timeout.
        return QTest::qWaitFor([&] { return Presses == Expected; }, WaitMilliseconds);
    }

    // Looks through the grabs the object says it holds and leaves their modifiers aside. It shows
    // which physical key is taken without pressing it.
    static bool HoldsKeycode(const OSX11::THotkeyGrabber &Grabber, int Keycode)
    {
        return std::ranges::any_of(Grabber.Grabs(),
                                   [&](const auto &Grab) { return Grab.Keycode == Keycode; });
    }

    static void Run(const std::vector<std::string> &Args)
    {
        ASSERT_EQ(TPrivateDisplayApplication::Run(Args), 0) << Args[0];
    }
};

TEST_F(HotkeyGrabber, PressingTheCombinationReportsIt)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    EXPECT_EQ(Grabber->SetShortCut(AltX).Status, THotkeyStatus::Done);
    EXPECT_TRUE(Grabber->Registered());
    EXPECT_FALSE(Grabber->Grabs().empty());
    Press("alt+x");
    EXPECT_TRUE(WaitFor(Presses, 1));
    // The same letter without Alt or with another modifier is not the hotkey. The two presses in
    // between must add nothing, so the total after the last one is 2 and not 4.
    Press("x");
    Press("ctrl+x");
    Press("alt+x");
    EXPECT_TRUE(WaitFor(Presses, 2));
}

TEST_F(HotkeyGrabber, APressWhileOneOfTheProgramsOwnWindowsHasTheFocusIsReportedToo)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    Grabber->SetShortCut(AltX);
    QLineEdit Focused;
    Focused.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Focused));
    // The tool moves the X focus to the line edit. The test then waits until Qt knows about it, so
    // the key press really falls into a window of the same program.
    ASSERT_EQ(TPrivateDisplayApplication::Run(
                  {"xdotool", "windowfocus", "--sync", std::to_string(Focused.winId())}),
              0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Focused.hasFocus(); }, WaitMilliseconds));
    Press("alt+x");
    EXPECT_TRUE(WaitFor(Presses, 1));
}

// A lock key by its xdotool name; pressing it once switches the lock on, and a second press
// switches it off.
struct TLockCase
{
    const char *Name;
    const char *LockKey;
};

// X counts an active lock among the modifiers of a key press, and a grab for Ctrl+Shift alone does
// not match a press made with a lock on. The grabber has to cover these states as well.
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
        // Switches the lock off again. It is state of the shared server and would otherwise stay
        // on for the next row and the later tests.
        Press(Row.LockKey);
    }
}

TEST_F(HotkeyGrabber, ACombinationAnotherClientHoldsIsReportedTakenAndNothingEnds)
{
    TOtherClient Other;
    // Mod1 is the modifier that Alt belongs to here, so this is Alt+X with no lock key on, taken
    // before the grabber asks for it.
    ASSERT_TRUE(Other.Grab('x', XCB_MOD_MASK_1));
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    EXPECT_EQ(Grabber->SetShortCut(AltX).Status, THotkeyStatus::TakenByOtherProgram);
    EXPECT_FALSE(Grabber->Registered());
    EXPECT_TRUE(Grabber->Grabs().empty());
    // The wanted code is kept even though nothing is grabbed, so the object still knows the
    // combination it failed to get.
    EXPECT_EQ(Grabber->ShortCut(), AltX);
    // The part of the combination that was free is not kept either.
    TOtherClient Third;
    // Other holds the plain combination only, so the variant with Caps Lock was free when the
    // grabber tried. If the grabber had kept that variant after its failure, a third client would
    // be refused here.
    EXPECT_TRUE(Third.Grab('x', XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK));
}

TEST_F(HotkeyGrabber, TheSameCombinationForBothGrabbersWarnsTheSecond)
{
    int FirstPresses = 0;
    int SecondPresses = 0;
    const auto First = CountingGrabber(FirstPresses);
    const auto Second = CountingGrabber(SecondPresses);
    EXPECT_EQ(First->SetShortCut(CtrlShiftZ).Status, THotkeyStatus::Done);
    // The X server refuses a grab only when another client holds it. The status here is a
    // different one and names this program as the holder.
    EXPECT_EQ(Second->SetShortCut(CtrlShiftZ).Status, THotkeyStatus::TakenByThisProgram);
    EXPECT_TRUE(First->Registered());
    EXPECT_FALSE(Second->Registered());

    // The second grabber's failure released nothing of the first's.
    Press("ctrl+shift+z");
    // The shared combination still reaches the first grabber. Had the failed attempt cleaned up by
    // releasing the key, this press would not be reported.
    EXPECT_TRUE(WaitFor(FirstPresses, 1));
    EXPECT_EQ(SecondPresses, 0);

    // Once the first lets it go, the second can have it.
    First->SetShortCut(0);
    EXPECT_EQ(Second->SetShortCut(CtrlShiftZ).Status, THotkeyStatus::Done);
    EXPECT_TRUE(Second->Registered());
}

TEST_F(HotkeyGrabber, CodeZeroRegistersNothingAndWarnsNothing)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    // Done here means that the wish for no hotkey was fulfilled, so a caller can't conclude from
    // this status that a combination is held; Registered() tells that.
    EXPECT_EQ(Grabber->SetShortCut(0).Status, THotkeyStatus::Done);
    EXPECT_FALSE(Grabber->Registered());
    EXPECT_TRUE(Grabber->Grabs().empty());
}

TEST_F(HotkeyGrabber, ANewCombinationDropsTheOldOne)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    Grabber->SetShortCut(AltX);
    Grabber->SetShortCut(CtrlShiftZ);
    TOtherClient Other;
    // A second client can take Alt+X straight away, which shows that the server has handled the
    // release by the time SetShortCut returns.
    EXPECT_TRUE(Other.Grab('x', XCB_MOD_MASK_1));
    Press("ctrl+shift+z");
    EXPECT_TRUE(WaitFor(Presses, 1));
}

TEST_F(HotkeyGrabber, AGrabberThatGoesReleasesItsCombination)
{
    int Presses = 0;
    // The counter outlives the temporary grabber, whose destructor runs before the next statement.
    // The other client's success below therefore depends on the destructor releasing the key.
    CountingGrabber(Presses)->SetShortCut(0x805A); // Alt+Z, gone at the end of the line
    TOtherClient Other;
    EXPECT_TRUE(Other.Grab('z', XCB_MOD_MASK_1));
}

TEST_F(HotkeyGrabber, MetaIsGrabbedAsSuperSoTheKeyAloneStaysWithOtherPrograms)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    // The parts add up to 0x9051: 0x1000 for Meta, 0x8000 for Alt and 0x51 for the letter Q.
    ASSERT_EQ(Grabber->SetShortCut(0x1000 | 0x8000 | 'Q').Status, THotkeyStatus::Done); // Meta+Alt+Q
    ASSERT_TRUE(Grabber->Registered());
    TOtherClient Other;
    // If the Meta bit were dropped on the way to the server, the grabber would hold plain Alt+Q
    // and this request would be refused.
    EXPECT_TRUE(Other.Grab('q', XCB_MOD_MASK_1)) << "Alt+Q without Super is not taken";
    Press("super+alt+q");
    EXPECT_TRUE(WaitFor(Presses, 1));
}

TEST_F(HotkeyGrabber, ACombinationThatWouldTakeATypingKeyIsNeverGrabbed)
{
    // Shift alone does not help, because Shift with a letter is still typing. For Shift+X the code
    // is 0x2000 + 0x58 = 0x2058.
    for (const std::uint16_t Code : {0x000D, 0x0058, 0x2058}) { // Return, X, Shift+X
        SCOPED_TRACE(Code);
        int Presses = 0;
        const auto Grabber = CountingGrabber(Presses);
        // A valid combination comes first, so that the empty list of grabs below proves a release
        // and not just that nothing was ever taken.
        Grabber->SetShortCut(AltX);
        EXPECT_EQ(Grabber->SetShortCut(Code).Status, THotkeyStatus::NotAllowed);
        EXPECT_FALSE(Grabber->Registered());
        EXPECT_TRUE(Grabber->Grabs().empty()) << "the old combination is let go too";
        // The refused code is still stored, as it is after a combination was taken by another
        // program. ShortCut() alone therefore does not say that the hotkey works.
        EXPECT_EQ(Grabber->ShortCut(), Code);
    }
}

// Only for the time the screen is frozen: the arrow keys then move the pointer.
TEST_F(HotkeyGrabber, AGrabberAllowedATypingKeyTakesTheBareArrowKeyAndOnlyIt)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    // Has to come before SetShortCut: by default a key without Ctrl, Alt or Meta is answered with
    // NotAllowed.
    Grabber->AllowTypingKey(true);
    ASSERT_EQ(Grabber->SetShortCut(0x0027).Status, THotkeyStatus::Done); // Right
    Press("Right");
    EXPECT_TRUE(WaitFor(Presses, 1));
    // Neither Shift with the same arrow nor another arrow may count. With the next plain press the
    // total has to be 2.
    Press("shift+Right");
    Press("Left");
    Press("Right");
    EXPECT_TRUE(WaitFor(Presses, 2));
}

TEST_F(HotkeyGrabber, ReturnStandsForBothEnterKeys)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    ASSERT_EQ(Grabber->SetShortCut(0x400D).Status, THotkeyStatus::Done); // Ctrl+Return
    Press("ctrl+Return");
    EXPECT_TRUE(WaitFor(Presses, 1));
    // The keypad's Enter is a key with its own keycode, yet it has to trigger the same code,
    // 0x4000 + 0x0D, so the grabber must hold both keys.
    Press("ctrl+KP_Enter");
    EXPECT_TRUE(WaitFor(Presses, 2));
}

TEST_F(HotkeyGrabber, ANewKeyboardLayoutGrabsTheKeyWhereItNowIs)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    ASSERT_EQ(Grabber->SetShortCut(CtrlShiftZ).Status, THotkeyStatus::Done);
    // On a German layout Z is where Y is on a US one (keycode 29, not 52).
    ASSERT_TRUE(HoldsKeycode(*Grabber, 52));
    Run({"setxkbmap", "de"});
    // The layout change reaches the program as an event, some time after the tool has ended. The
    // wait asks for both halves: the new key is taken, and the old one is given back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return HoldsKeycode(*Grabber, 29) && !HoldsKeycode(*Grabber, 52); },
                                WaitMilliseconds));
    Press("ctrl+shift+z");
    EXPECT_TRUE(WaitFor(Presses, 1));
    // Puts the layout back for the later tests on the same server and checks the way back too,
    // where the key moves from keycode 29 to 52.
    Run({"setxkbmap", "us"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return HoldsKeycode(*Grabber, 52); }, WaitMilliseconds));
    Press("ctrl+shift+z");
    EXPECT_TRUE(WaitFor(Presses, 2));
}

TEST_F(HotkeyGrabber, ABurstOfMappingChangesReportsARefusalOnceAndAFreedCombinationIsTaken)
{
    TOtherClient Other;
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    // The combination is free at first, which proves that it can be grabbed on this server. The
    // later failure is then due to the other client alone.
    ASSERT_EQ(Grabber->SetShortCut(0x807A).Status, THotkeyStatus::Done); // Alt+F11
    std::vector<THotkeyStatus> Reports;
    // Collects what the grabber reports after it has registered again by itself. The refusal of
    // the direct call further down is expected in its return value and must not appear in this
    // list.
    Grabber->OnReregistered = [&](OS::THotkeyGrabber *, const OS::THotkeyResult &Result) {
        Reports.push_back(Result.Status);
    };
    // Another program takes the combination while the layout changes, five times in a row.
    Grabber->SetShortCut(0);
    ASSERT_TRUE(Other.Grab(0xFFC8, XCB_MOD_MASK_1)); // F11
    Grabber->SetShortCut(0x807A);
    ASSERT_FALSE(Grabber->Registered());
    // The two commands alternate so that each run changes the mapping. Rounds 0, 2 and 4 give
    // keycode 250 the symbol F13, rounds 1 and 3 clear it, and the key ends up with F13.
    for (int Change = 0; Change < 5; ++Change)
        Run({"xmodmap", "-e", Change % 2 ? "keycode 250 =" : "keycode 250 = F13"});
    // That nothing is reported cannot be waited for as a condition, so the test gives late events
    // a fixed time to arrive.
    QTest::qWait(500);
    EXPECT_TRUE(Reports.empty()) << "nothing changed, nothing to tell";
    // Once the other program lets go, the next layout change takes the combination.
    Other.UngrabAll();
    // Releasing the key tells the grabber nothing; it tries again when the mapping changes. The
    // burst left F13 on this keycode, so clearing it is a real change.
    Run({"xmodmap", "-e", "keycode 250 ="});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Grabber->Registered(); }, WaitMilliseconds));
    // Exactly one report for the whole test: the five failed attempts stayed silent, and the
    // success is told once.
    EXPECT_EQ(Reports, (std::vector<THotkeyStatus>{THotkeyStatus::Done}));
}

TEST_F(HotkeyGrabber, AKeyboardMappingChangeGrabsTheKeysNewKeycodes)
{
    int Presses = 0;
    const auto Grabber = CountingGrabber(Presses);
    // 0x7B is F12, so the code is 0x807B.
    Grabber->SetShortCut(0x8000 | 0x7B); // Alt+F12
    ASSERT_TRUE(Grabber->Registered());
    // Hides the fixture's function of the same name to save the first argument; the qualified name
    // in the body still reaches that function.
    const auto HoldsKeycode = [&](int Keycode) { return HotkeyGrabber::HoldsKeycode(*Grabber, Keycode); };
    // Keycode 250 must not be held yet, or the wait after the mapping change would prove nothing.
    ASSERT_FALSE(HoldsKeycode(250));
    ASSERT_EQ(TPrivateDisplayApplication::Run({"xmodmap", "-e", "keycode 250 = F12"}), 0);
    // F12 now sits on two keys, and the grabber has to take the added one after the change is
    // announced.
    EXPECT_TRUE(QTest::qWaitFor([&] { return HoldsKeycode(250); }, WaitMilliseconds));
    EXPECT_TRUE(Grabber->Registered());
    ASSERT_EQ(TPrivateDisplayApplication::Run({"xmodmap", "-e", "keycode 250 ="}), 0);
    // With the symbol removed from the key, its grab has to go as well. The command also leaves
    // the shared server's keycode 250 without a symbol again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !HoldsKeycode(250); }, WaitMilliseconds));
}

} // namespace
