/*
 * Turns two shortcut codes into configuration lines in two syntaxes. Each code is split into
 * modifiers and a key, the key is looked up as a keysym name, and both writers get the same parts.
 * The two lists grow in step, so they hold the same bindings in the same order.
 */
#include "window/DesktopKeyBindings.h"

#include "os/ShortCut.h"

#include <cctype>
#include <utility>
#include <vector>

namespace {

using ShortCut::HasModifier;
using ShortCut::TModifier;

struct TBinding
{
    std::uint16_t Code;
    const char *Command;
};

// sway and i3: "Shift+Control+Mod1+Mod4+x".
std::string SwayCombination(const ShortCut::TKeyCombination &Keys, const std::string &Name)
{
    std::string Text;
    // Each word carries its own plus sign, so the name can follow directly: Shift and Ctrl with
    // "x" give "Shift+Control+x", and no modifiers give just "x".
    for (const auto &[Modifier, Word] :
         {std::pair{TModifier::Shift, "Shift+"}, std::pair{TModifier::Ctrl, "Control+"},
          std::pair{TModifier::Alt, "Mod1+"}, std::pair{TModifier::Meta, "Mod4+"}})
        if (HasModifier(Keys.Modifiers, Modifier))
            Text += Word;
    return Text + Name;
}

// Hyprland: "SHIFT CTRL ALT SUPER, X".
std::string HyprlandCombination(const ShortCut::TKeyCombination &Keys, std::string Name)
{
    std::string Modifiers;
    for (const auto &[Modifier, Word] :
         {std::pair{TModifier::Shift, "SHIFT"}, std::pair{TModifier::Ctrl, "CTRL"},
          std::pair{TModifier::Alt, "ALT"}, std::pair{TModifier::Meta, "SUPER"}})
        if (HasModifier(Keys.Modifiers, Modifier))
            Modifiers += (Modifiers.empty() ? "" : " ") + std::string(Word);
    // Only one-character names are raised; longer ones keep their spelling. The cast matters
    // because toupper is undefined for negative char values.
    if (Name.size() == 1)
        Name[0] = char(std::toupper(static_cast<unsigned char>(Name[0])));
    return Modifiers + ", " + Name;
}

} // namespace

std::string DesktopKeyBindingText(std::uint16_t Capture, std::uint16_t Freeze)
{
    std::string Sway;
    std::string Hyprland;
    for (const TBinding &Binding : {TBinding{Capture, "capture"}, TBinding{Freeze, "freeze"}}) {
        if (Binding.Code == 0)
            continue;
        const ShortCut::TKeyCombination Keys = ShortCut::ShortCutToKey(Binding.Code);
        const std::string Name = ShortCut::VirtualKeyToKeysymName(static_cast<std::uint8_t>(Keys.Key));
        if (Name.empty())
            continue;
        Sway += "bindsym " + SwayCombination(Keys, Name) + " exec hueloft " + Binding.Command + "\n";
        Hyprland += "bind = " + HyprlandCombination(Keys, Name) + ", exec, hueloft " + Binding.Command + "\n";
    }
    // Sway and Hyprland are always extended together, so testing one is enough to avoid headings
    // with nothing below them.
    if (Sway.empty())
        return {};
    return "sway and i3 (~/.config/sway/config, ~/.config/i3/config):\n" + Sway +
           "\nHyprland (~/.config/hypr/hyprland.conf):\n" + Hyprland;
}
