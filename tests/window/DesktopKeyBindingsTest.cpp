// The lines a user adds to a desktop's own key bindings name the hotkeys' combinations.
#include "window/DesktopKeyBindings.h"

#include "os/ShortCut.h"

#include <gtest/gtest.h>

namespace {

using ShortCut::KeyToShortCut;
using ShortCut::TModifier;
namespace VirtualKey = ShortCut::VirtualKey;

// Compares the whole text, so the headings, the blank line between the two blocks and the line
// ends all count. The same letter comes out as x for sway and as X for Hyprland, and Shift is
// named before Control.
TEST(DesktopKeyBindings, TheDefaultsBindBothCommands)
{
    EXPECT_EQ(DesktopKeyBindingText(KeyToShortCut('X', TModifier::Alt),
                                    KeyToShortCut('Z', TModifier::Shift | TModifier::Ctrl)),
              "sway and i3 (~/.config/sway/config, ~/.config/i3/config):\n"
              "bindsym Mod1+x exec hueloft capture\n"
              "bindsym Shift+Control+z exec hueloft freeze\n"
              "\n"
              "Hyprland (~/.config/hypr/hyprland.conf):\n"
              "bind = ALT, X, exec, hueloft capture\n"
              "bind = SHIFT CTRL, Z, exec, hueloft freeze\n");
}

TEST(DesktopKeyBindings, KeysAreNamedAsTheDesktopsNameThem)
{
    struct TCase
    {
        std::uint16_t Code;
        const char *Sway;
        const char *Hyprland;
    };
    // With no modifier the Hyprland line keeps its comma, as in "bind = , F9", while the sway line
    // goes straight to the key. Function keys have consecutive codes, so F1 + 8 is F9.
    const TCase Cases[] = {
        {KeyToShortCut(VirtualKey::F1 + 8, TModifier::None), "bindsym F9 exec", "bind = , F9, exec"},
        {KeyToShortCut(VirtualKey::Return, TModifier::Meta | TModifier::Alt), "bindsym Mod1+Mod4+Return exec",
         "bind = ALT SUPER, Return, exec"},
        {KeyToShortCut('7', TModifier::Ctrl), "bindsym Control+7 exec", "bind = CTRL, 7, exec"},
        {KeyToShortCut(VirtualKey::MediaPlayPause, TModifier::None), "bindsym XF86AudioPlay exec",
         "bind = , XF86AudioPlay, exec"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Sway);
        // Zero stands for no freeze combination: only the capture lines are written, which the
        // search for "freeze" below confirms.
        const std::string Text = DesktopKeyBindingText(Row.Code, 0);
        EXPECT_NE(Text.find(Row.Sway), std::string::npos) << Text;
        EXPECT_NE(Text.find(Row.Hyprland), std::string::npos) << Text;
        EXPECT_EQ(Text.find("freeze"), std::string::npos) << Text;
    }
}

TEST(DesktopKeyBindings, NoCombinationGivesNoText)
{
    EXPECT_EQ(DesktopKeyBindingText(0, 0), "");
    // Alt+Print is a nonzero code and still gives an empty text, without even the headings.
    EXPECT_EQ(DesktopKeyBindingText(KeyToShortCut(VirtualKey::Print, TModifier::Alt), 0), "");
}

} // namespace
