// The built picker's global hotkeys on a private X server, with and without a window
// manager: Alt+X takes the colour under the pointer into the list and onto the clipboard
// (also with a lock key on and in a burst), a combination another program holds warns
// and changes nothing else, the freeze hotkey holds the screen still until a capture,
// and the Hotkeys dialog changes the combinations or gives the old ones back.
#include "support/PickerOnDisplay.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::TChildProcess;
using TestSupport::WaitUntil;

// Another program on the test's display: it holds key grabs, and it looks at the root's
// children to see the frozen screen.
class TOtherClient
{
public:
    explicit TOtherClient(const std::string &Display) : FConnection(xcb_connect(Display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(FConnection))
            return;
        const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
        FRoot = Screen->root;
        FRootWidth = Screen->width_in_pixels;
        FRootHeight = Screen->height_in_pixels;
        FSymbols = xcb_key_symbols_alloc(FConnection);
    }
    ~TOtherClient()
    {
        if (FSymbols)
            xcb_key_symbols_free(FSymbols);
        xcb_disconnect(FConnection);
    }
    TOtherClient(const TOtherClient &) = delete;
    TOtherClient &operator=(const TOtherClient &) = delete;

    bool Connected() const { return FSymbols != nullptr; }

    /// Grabs Keysym with Modifiers on the root; true when the server allowed it.
    bool Grab(xcb_keysym_t Keysym, std::uint16_t Modifiers)
    {
        const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> Keycodes(
            xcb_key_symbols_get_keycode(FSymbols, Keysym), &std::free);
        if (!Keycodes || *Keycodes == XCB_NO_SYMBOL)
            return false;
        xcb_generic_error_t *Error =
            xcb_request_check(FConnection, xcb_grab_key_checked(FConnection, 1, FRoot, Modifiers, *Keycodes,
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(Error);
        return Error == nullptr;
    }

    /// Shows a window of one colour (0xRRGGBB in the usual depth 24) at once, as a program
    /// that opens one does, until this client goes.
    void ShowWindow(int X, int Y, int Width, int Height, std::uint32_t Pixel)
    {
        const xcb_screen_t *Screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
        const xcb_window_t Window = xcb_generate_id(FConnection);
        const std::uint32_t Values[] = {Pixel, 1};
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, Window, FRoot, std::int16_t(X), std::int16_t(Y),
                          std::uint16_t(Width), std::uint16_t(Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          Screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, Values);
        xcb_map_window(FConnection, Window);
        std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }

    /// True while a viewable override-redirect window covers the whole root: the frozen
    /// screen.
    bool FrozenScreenShown() { return FrozenScreenPlace() >= 0; }

    /// True when the frozen screen lies below the root's child that holds Window (its
    /// frame under a window manager, else Window itself).
    bool FrozenScreenBelow(const std::string &Window)
    {
        xcb_window_t TopLevel = xcb_window_t(std::stoul(Window));
        for (;;) {
            xcb_query_tree_reply_t *Tree =
                xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, TopLevel), nullptr);
            if (!Tree)
                return false;
            const xcb_window_t Parent = Tree->parent;
            std::free(Tree);
            if (Parent == FRoot || Parent == XCB_NONE)
                break;
            TopLevel = Parent;
        }
        const std::vector<xcb_window_t> Children = RootChildren();
        for (int I = 0; I < int(Children.size()); ++I)
            if (Children[std::size_t(I)] == TopLevel)
                return FrozenScreenPlace() >= 0 && FrozenScreenPlace() < I;
        return false;
    }

private:
    // The root's children, bottom first.
    std::vector<xcb_window_t> RootChildren()
    {
        std::vector<xcb_window_t> Result;
        if (xcb_query_tree_reply_t *Tree =
                xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, FRoot), nullptr)) {
            const xcb_window_t *Children = xcb_query_tree_children(Tree);
            Result.assign(Children, Children + xcb_query_tree_children_length(Tree));
            std::free(Tree);
        }
        return Result;
    }

    // The frozen screen's place among the root's children, -1 when none is shown.
    int FrozenScreenPlace()
    {
        const std::vector<xcb_window_t> Children = RootChildren();
        for (int I = 0; I < int(Children.size()); ++I) {
            xcb_get_window_attributes_reply_t *Attributes = xcb_get_window_attributes_reply(
                FConnection, xcb_get_window_attributes(FConnection, Children[std::size_t(I)]), nullptr);
            xcb_get_geometry_reply_t *Geometry = xcb_get_geometry_reply(
                FConnection, xcb_get_geometry(FConnection, Children[std::size_t(I)]), nullptr);
            const bool Found = Attributes && Geometry && Attributes->override_redirect &&
                               Attributes->map_state == XCB_MAP_STATE_VIEWABLE && Geometry->x == 0 &&
                               Geometry->y == 0 && Geometry->width == FRootWidth &&
                               Geometry->height == FRootHeight;
            std::free(Attributes);
            std::free(Geometry);
            if (Found)
                return I;
        }
        return -1;
    }

    xcb_connection_t *FConnection;
    xcb_window_t FRoot = 0;
    int FRootWidth = 0;
    int FRootHeight = 0;
    xcb_key_symbols_t *FSymbols = nullptr;
};

enum class TDesktopKind
{
    Bare,
    WithWindowManager,
};

class HotkeyProgram : public testing::TestWithParam<TDesktopKind>
{
protected:
    void SetUp() override
    {
        Picker.Prepare();
        if (GetParam() == TDesktopKind::WithWindowManager)
            Manager = Picker.StartWindowManager();
    }

    // Starts the picker and waits for its window; with Auto Copy checked through the
    // menu when asked.
    void Start(bool AutoCopy = true)
    {
        Program = Picker.StartPicker();
        Window = Picker.WaitForMainWindow();
        ASSERT_FALSE(Window.empty()) << "the main window did not appear; running: " << Program.Running()
                                     << "\n"
                                     << Picker.Output("xwininfo -root -tree");
        if (AutoCopy)
            ChooseFromOptions(4); // Zoom, Colour Sample Area, Hotkeys, Auto Copy
    }

    // A click on the title of the first menu, Options; done once its pop-up is up.
    void OpenOptionsMenu()
    {
        const auto Visible = [&] {
            return TestSupport::NonEmptyLines(Picker.Output("xdotool search --onlyvisible --class hueloft"))
                .size();
        };
        const std::size_t Before = Visible();
        const auto Where = Picker.Geometry(Window);
        // A window manager may still be busy with the new window and swallow a click:
        // try again then.
        bool Opened = false;
        for (int Attempt = 0; Attempt < 3 && !Opened; ++Attempt) {
            Picker.ClickAt(Where.X + 20, Where.Y + 10);
            Opened = WaitUntil([&] { return Visible() > Before; }, std::chrono::seconds(5));
        }
        EXPECT_TRUE(Opened) << "the menu did not open";
    }

    // Opens the Options menu, then takes its Nth item.
    void ChooseFromOptions(int Item)
    {
        OpenOptionsMenu();
        std::string Keys;
        for (int I = 0; I < Item; ++I)
            Keys += " Down";
        Picker.Xdotool("key --delay 60" + Keys + " Return");
    }

    // Opens Options > Hotkeys and gives the dialog the focus; its window, or empty.
    std::string OpenHotkeysDialog()
    {
        ChooseFromOptions(3); // Zoom, Colour Sample Area, Hotkeys
        const std::string Dialog = Picker.WaitForWindow("^Hotkeys$");
        if (!Dialog.empty())
            Picker.Focus(Dialog);
        return Dialog;
    }

    // Answers the warning box with Return. A window manager under load may give it the
    // focus late: the press is repeated while the box is still there.
    void AnswerWarning(const std::string &Warning)
    {
        ASSERT_TRUE(WaitUntil([&] {
            if (Picker.WindowsNamed("^Hueloft$", true).empty())
                return true;
            Picker.Focus(Warning);
            Picker.Xdotool("key Return");
            return Picker.WindowsNamed("^Hueloft$", true).empty();
        }));
    }

    // The freeze hotkey pressed twice: the frozen screen comes, then goes.
    bool FreezeHotkeyFreezesAndThaws(TOtherClient &Observer)
    {
        Picker.Xdotool("key ctrl+shift+z");
        const bool Frozen = WaitUntil([&] { return Observer.FrozenScreenShown(); });
        Picker.Xdotool("key ctrl+shift+z");
        return Frozen && WaitUntil([&] { return !Observer.FrozenScreenShown(); });
    }

    // Writes the colour list to a text file through Colour List > Save As... and returns
    // its lines.
    std::vector<std::string> SavedList()
    {
        const std::string Path = Picker.HomePath() + "/saved" + std::to_string(++Saves) + ".txt";
        OpenOptionsMenu();
        // From Options, Left wraps round to Help, then Edit, then reaches Colour List, whose
        // first item (Open) is highlighted; Save As... is the next.
        Picker.Xdotool("key --delay 100 Left Left Left Down Return");
        const std::string Dialog = Picker.WaitForWindow("^Save As$");
        if (Dialog.empty()) {
            ADD_FAILURE() << "the save dialog did not open";
            return {};
        }
        Picker.Focus(Dialog);
        Picker.Xdotool("type --delay 20 '" + Path + "'");
        Picker.Xdotool("key --delay 60 Return");
        std::vector<std::string> Lines;
        WaitUntil([&] {
            Lines = TestSupport::NonEmptyLines(TestSupport::ShellOutput("cat '" + Path + "' 2>/dev/null"));
            return !Lines.empty();
        });
        return Lines;
    }

    void Paint(const std::string &Colour)
    {
        ASSERT_EQ(Picker.Server().Run({"xsetroot", "-solid", Colour}), 0);
    }

    // Puts the pointer at (X, Y) and waits until the pick loop has seen it there, its
    // swatch showing Expected: a capture reads where the loop last saw the pointer.
    // The swatch may show the colour already, sampled where the pointer stood before the
    // window covered that place: once the program has gone idle, a tick has seen the move.
    void PointAt(int X, int Y, const std::string &Expected)
    {
        Picker.MovePointer(X, Y);
        EXPECT_TRUE(WaitUntil([&] { return SwatchColour() == Expected; }, std::chrono::seconds(10)))
            << "the swatch shows " << SwatchColour() << ", not " << Expected;
        WaitUntilIdle();
    }

    // Everything that was sent to the program has been handled.
    void WaitUntilIdle() { EXPECT_TRUE(TestSupport::WaitUntilIdle(Program.Pid())); }

    // The colour shown in the swatch of the colour under the pointer, read from the screen
    // at a point inside it at 96 and at 120 dots per inch.
    std::string SwatchColour()
    {
        const auto Where = Picker.Geometry(Window);
        return Picker.PickAt(Where.X + 40, Where.Y + 50);
    }

    bool ClipboardBecomes(const std::string &Text)
    {
        return WaitUntil([&] { return Picker.Clipboard() == Text; }, std::chrono::seconds(10));
    }

    TestSupport::TPickerOnDisplay Picker;
    TChildProcess Manager;
    TChildProcess Program;
    std::string Window;
    int Saves = 0;
};

TEST_P(HotkeyProgram, AltXTakesTheColourUnderThePointerAlsoWithALockKeyOn)
{
    Paint("#102030");
    ASSERT_NO_FATAL_FAILURE(Start());
    PointAt(10, 10, "102030");
    Picker.Xdotool("key alt+x");
    EXPECT_TRUE(ClipboardBecomes("102030")) << Picker.Clipboard();

    // The capture samples afresh where the loop last saw the pointer.
    Paint("#405060");
    Picker.Xdotool("key Caps_Lock");
    Picker.Xdotool("key alt+x");
    EXPECT_TRUE(ClipboardBecomes("405060")) << Picker.Clipboard();
    Picker.Xdotool("key Caps_Lock");

    Paint("#708090");
    Picker.Xdotool("key Num_Lock");
    Picker.Xdotool("key alt+x");
    EXPECT_TRUE(ClipboardBecomes("708090")) << Picker.Clipboard();
    Picker.Xdotool("key Num_Lock");

    // Also while the picker itself has the keyboard focus.
    Paint("#A0B0C0");
    Picker.Focus(Window);
    Picker.Xdotool("key alt+x");
    EXPECT_TRUE(ClipboardBecomes("A0B0C0")) << Picker.Clipboard();

    const std::vector<std::string> Saved = SavedList();
    ASSERT_EQ(Saved.size(), 4u);
    EXPECT_EQ(Saved[0].substr(0, 8), "A0 B0 C0");
    EXPECT_EQ(Saved[3].substr(0, 8), "10 20 30");
    EXPECT_TRUE(Program.Running());
}

TEST_P(HotkeyProgram, ACombinationAnotherProgramHoldsWarnsOnceTheWindowIsUpAndThePickerRunsOn)
{
    TOtherClient Other(Picker.Server().Display());
    ASSERT_TRUE(Other.Connected());
    ASSERT_TRUE(Other.Grab('x', XCB_MOD_MASK_1));
    Program = Picker.StartPicker();
    // The window comes first, then the warning with the application title.
    Window = Picker.WaitForMainWindow();
    EXPECT_FALSE(Window.empty());
    const std::string Warning = Picker.WaitForWindow("^Hueloft$");
    ASSERT_FALSE(Warning.empty());
    ASSERT_NO_FATAL_FAILURE(AnswerWarning(Warning));
    EXPECT_TRUE(Program.Running());

    // The freeze hotkey registered all the same.
    EXPECT_TRUE(FreezeHotkeyFreezesAndThaws(Other));
    EXPECT_TRUE(Program.Running());
}

TEST_P(HotkeyProgram, TheFreezeHotkeyHoldsTheScreenStillUntilACaptureTakesFromIt)
{
    TOtherClient Observer(Picker.Server().Display());
    ASSERT_TRUE(Observer.Connected());
    Paint("#102030");
    ASSERT_NO_FATAL_FAILURE(Start());
    PointAt(10, 10, "102030");

    Picker.Xdotool("key ctrl+shift+z");
    ASSERT_TRUE(WaitUntil([&] { return Observer.FrozenScreenShown(); }));
    EXPECT_TRUE(Observer.FrozenScreenBelow(Window)) << "the picker's window stays above the frozen screen";
    Paint("#405060");
    // What the screen shows is what any program reads from it, the picker's own pick
    // loop included.
    EXPECT_EQ(Picker.PickAt(10, 10), "102030");
    const auto Where = Picker.Geometry(Window);
    const int InsideX = Where.X + 3;
    const int InsideY = Where.Y + Where.Height - 3;
    PointAt(InsideX, InsideY, Picker.PickAt(InsideX, InsideY));
    PointAt(12, 12, "102030");
    Picker.Xdotool("key alt+x");
    EXPECT_TRUE(ClipboardBecomes("102030")) << Picker.Clipboard();
    EXPECT_TRUE(WaitUntil([&] { return !Observer.FrozenScreenShown(); })) << "a capture unfreezes";
    EXPECT_EQ(Picker.PickAt(10, 10), "405060");

    // Twice: frozen, then live again.
    Picker.Xdotool("key ctrl+shift+z");
    ASSERT_TRUE(WaitUntil([&] { return Observer.FrozenScreenShown(); }));
    Picker.Xdotool("key ctrl+shift+z");
    ASSERT_TRUE(WaitUntil([&] { return !Observer.FrozenScreenShown(); }));
    Paint("#708090");
    EXPECT_EQ(Picker.PickAt(10, 10), "708090");
    EXPECT_TRUE(Program.Running());
}

TEST_P(HotkeyProgram, TheSwatchFollowsAWindowThatAppearsUnderTheStillPointer)
{
    TOtherClient Other(Picker.Server().Display());
    ASSERT_TRUE(Other.Connected());
    Paint("#2E8B57");
    ASSERT_NO_FATAL_FAILURE(Start());
    PointAt(20, 20, "2E8B57");
    Other.ShowWindow(0, 0, 100, 100, 0xFF8800);
    // The pointer never moves again: only the change of the screen can wake the readout.
    // The limit is generous for a loaded machine; bench_PickLoop measures the delay.
    EXPECT_TRUE(WaitUntil([&] { return SwatchColour() == "FF8800"; }, std::chrono::seconds(10)))
        << "the swatch still shows " << SwatchColour();
    Picker.Xdotool("key alt+x");
    EXPECT_TRUE(ClipboardBecomes("FF8800")) << Picker.Clipboard();
}

TEST_P(HotkeyProgram, EscapeThawsTheFramedScreenAndTheKeysReachOtherProgramsAgain)
{
    TOtherClient Observer(Picker.Server().Display());
    ASSERT_TRUE(Observer.Connected());
    Paint("#102030");
    ASSERT_NO_FATAL_FAILURE(Start(false));
    PointAt(20, 20, "102030");
    constexpr xcb_keysym_t Left = 0xFF51;
    constexpr xcb_keysym_t Escape = 0xFF1B;
    ASSERT_TRUE(Observer.Grab(Escape, XCB_MOD_MASK_4)) << "a combination of Escape the picker never takes";

    Picker.Xdotool("key ctrl+shift+z");
    ASSERT_TRUE(WaitUntil([&] { return Observer.FrozenScreenShown(); }));
    // A frame at the screen's edge tells it is frozen; no sample holds it.
    EXPECT_NE(Picker.PickAt(0, 0), "102030") << "no frame at the corner of the frozen screen";
    EXPECT_EQ(Picker.PickAt(20, 20), "102030");
    EXPECT_FALSE(Observer.Grab(Left, 0)) << "the picker holds the arrows while frozen";

    // Whichever window has the focus, the press reaches the picker's grab.
    Picker.Xdotool("key Escape");
    EXPECT_TRUE(WaitUntil([&] { return !Observer.FrozenScreenShown(); })) << "Escape thaws";
    EXPECT_EQ(Picker.PickAt(0, 0), "102030") << "the frame goes with the freeze";
    EXPECT_TRUE(Observer.Grab(Left, 0)) << "the arrows are let go";
    EXPECT_TRUE(Observer.Grab(Escape, 0)) << "Escape is let go";
    EXPECT_TRUE(Program.Running());
}

TEST_P(HotkeyProgram, TheHotkeysDialogChangesTheCombinationOrGivesTheOldOnesBack)
{
    TOtherClient Observer(Picker.Server().Display());
    ASSERT_TRUE(Observer.Connected());
    Paint("#102030");
    ASSERT_NO_FATAL_FAILURE(Start());

    std::string Dialog = OpenHotkeysDialog();
    ASSERT_FALSE(Dialog.empty());
    // Both hotkeys are off while the dialog is open: the freeze combination reaches it
    // instead of freezing (and is refused, being the other row's). A plain X would take
    // the letter from every program and is refused too; Ctrl+Alt+C is taken.
    Picker.Xdotool("key --delay 60 ctrl+shift+z");
    // Only once the program has handled the press does "not frozen" mean anything.
    WaitUntilIdle();
    EXPECT_FALSE(Observer.FrozenScreenShown());
    Picker.Xdotool("key --delay 60 ctrl+alt+c x");
    // Return is OK once it is not part of a combination.
    Picker.Xdotool("key --delay 60 Return");
    ASSERT_TRUE(WaitUntil([&] { return Picker.WindowsNamed("^Hotkeys$", true).empty(); }));
    // The program handles its events in order: with Return handled, the freeze
    // combination before it was handled too, whatever the processor load.
    EXPECT_FALSE(Observer.FrozenScreenShown());

    PointAt(10, 10, "102030");
    Picker.Xdotool("key ctrl+alt+c");
    EXPECT_TRUE(ClipboardBecomes("102030")) << "Ctrl+Alt+C captures now: " << Picker.Clipboard();
    Paint("#405060");
    Picker.Xdotool("key alt+x x");
    WaitUntilIdle();
    EXPECT_EQ(Picker.Clipboard(), "102030") << "neither Alt+X nor X captures";

    // Cancel gives both old combinations back, whatever was pressed meanwhile.
    Dialog = OpenHotkeysDialog();
    ASSERT_FALSE(Dialog.empty());
    Picker.Xdotool("key --delay 60 alt+q Escape");
    ASSERT_TRUE(WaitUntil([&] { return Picker.WindowsNamed("^Hotkeys$", true).empty(); }));
    PointAt(10, 10, "405060");
    Picker.Xdotool("key ctrl+alt+c");
    EXPECT_TRUE(ClipboardBecomes("405060")) << Picker.Clipboard();
    EXPECT_TRUE(FreezeHotkeyFreezesAndThaws(Observer));
}

TEST_P(HotkeyProgram, ACombinationAnotherProgramHoldsLeavesTheOldOneWorking)
{
    TOtherClient Other(Picker.Server().Display());
    ASSERT_TRUE(Other.Connected());
    Paint("#102030");
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string Dialog = OpenHotkeysDialog();
    ASSERT_FALSE(Dialog.empty());
    // Another program takes the combination after the dialog has recorded it (while it
    // holds it, the press would go to that program, not to the dialog).
    Picker.Xdotool("key --delay 60 ctrl+alt+c");
    ASSERT_TRUE(Other.Grab('c', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    Picker.Xdotool("key Return");

    const std::string Warning = Picker.WaitForWindow("^Hueloft$");
    ASSERT_FALSE(Warning.empty());
    ASSERT_NO_FATAL_FAILURE(AnswerWarning(Warning));
    PointAt(10, 10, "102030");
    Picker.Xdotool("key alt+x");
    EXPECT_TRUE(ClipboardBecomes("102030")) << "Alt+X still captures: " << Picker.Clipboard();
    EXPECT_TRUE(Program.Running());
}

TEST_P(HotkeyProgram, TwoHundredPressesAsFastAsTheyComeGiveTwoHundredEntries)
{
    Paint("#336699");
    ASSERT_NO_FATAL_FAILURE(Start(false));
    PointAt(10, 10, "336699");
    std::string Keys;
    for (int I = 0; I < 200; ++I)
        Keys += " alt+x";
    Picker.Xdotool("key --delay 0" + Keys);
    // Every capture reads where the pick loop last saw the pointer: it stays until all
    // of them are done.
    WaitUntilIdle();

    // The window still follows the pointer: its swatch of the colour under the pointer
    // turns to the new colour.
    Paint("#CC3300");
    PointAt(12, 12, "CC3300");

    const std::vector<std::string> Saved = SavedList();
    EXPECT_EQ(Saved.size(), 200u);
    for (const std::string &Line : Saved)
        if (Line.substr(0, 8) != "33 66 99") {
            ADD_FAILURE() << "an entry of another colour: " << Line;
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(Desktops, HotkeyProgram,
                         testing::Values(TDesktopKind::Bare, TDesktopKind::WithWindowManager),
                         [](const testing::TestParamInfo<TDesktopKind> &Info) {
                             return Info.param == TDesktopKind::Bare ? "WithoutWindowManager"
                                                                     : "WithWindowManager";
                         });

} // namespace
