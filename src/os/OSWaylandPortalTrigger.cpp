// Shortcut codes in the trigger syntax of freedesktop.org shortcuts, which the
// GlobalShortcuts portal takes for a preferred trigger: the modifiers, then the key's
// keysym name, joined by '+'.
#include "os/OSWaylandPortalShortcuts.h"

#include "os/ShortCut.h"

#include <cstdint>
#include <utility>

namespace OSWayland::Portal {

namespace {

struct TKeysymName
{
    std::uint32_t Keysym;
    const char *Name;
};

// The xkbcommon names of the keysyms that ShortCut::VirtualKeyToKeysym gives, where they
// are not a letter, a digit or a function key.
constexpr TKeysymName KeysymNames[] = {
    {0xFF08, "BackSpace"},
    {0xFF09, "Tab"},
    {0xFF0B, "Clear"},
    {0xFF0D, "Return"},
    {0xFF13, "Pause"},
    {0xFF14, "Scroll_Lock"},
    {0xFF1B, "Escape"},
    {0x0020, "space"},
    {0xFF50, "Home"},
    {0xFF51, "Left"},
    {0xFF52, "Up"},
    {0xFF53, "Right"},
    {0xFF54, "Down"},
    {0xFF55, "Page_Up"},
    {0xFF56, "Page_Down"},
    {0xFF57, "End"},
    {0xFF60, "Select"},
    {0xFF61, "Print"},
    {0xFF62, "Execute"},
    {0xFF63, "Insert"},
    {0xFF67, "Menu"},
    {0xFF6A, "Help"},
    {0xFF7F, "Num_Lock"},
    {0xFFAA, "KP_Multiply"},
    {0xFFAB, "KP_Add"},
    {0xFFAC, "KP_Separator"},
    {0xFFAD, "KP_Subtract"},
    {0xFFAE, "KP_Decimal"},
    {0xFFAF, "KP_Divide"},
    {0xFFB0, "KP_0"},
    {0xFFB1, "KP_1"},
    {0xFFB2, "KP_2"},
    {0xFFB3, "KP_3"},
    {0xFFB4, "KP_4"},
    {0xFFB5, "KP_5"},
    {0xFFB6, "KP_6"},
    {0xFFB7, "KP_7"},
    {0xFFB8, "KP_8"},
    {0xFFB9, "KP_9"},
    {0xFFFF, "Delete"},
    {0x003B, "semicolon"},
    {0x003D, "equal"},
    {0x002C, "comma"},
    {0x002D, "minus"},
    {0x002E, "period"},
    {0x002F, "slash"},
    {0x0060, "grave"},
    {0x005B, "bracketleft"},
    {0x005C, "backslash"},
    {0x005D, "bracketright"},
    {0x0027, "apostrophe"},
    {0x1008FF11, "XF86AudioLowerVolume"},
    {0x1008FF12, "XF86AudioMute"},
    {0x1008FF13, "XF86AudioRaiseVolume"},
    {0x1008FF14, "XF86AudioPlay"},
    {0x1008FF15, "XF86AudioStop"},
    {0x1008FF16, "XF86AudioPrev"},
    {0x1008FF17, "XF86AudioNext"},
    {0x1008FF18, "XF86HomePage"},
    {0x1008FF19, "XF86Mail"},
    {0x1008FF1B, "XF86Search"},
    {0x1008FF1D, "XF86Calculator"},
    {0x1008FF26, "XF86Back"},
    {0x1008FF27, "XF86Forward"},
    {0x1008FF28, "XF86Stop"},
    {0x1008FF29, "XF86Refresh"},
    {0x1008FF30, "XF86Favorites"},
    {0x1008FF32, "XF86AudioMedia"},
    {0x1008FF33, "XF86MyComputer"},
};

constexpr std::uint32_t KeysymF1 = 0xFFBE;
constexpr std::uint32_t KeysymF24 = 0xFFD5;

std::string KeysymName(std::uint32_t Keysym)
{
    if ((Keysym >= 'a' && Keysym <= 'z') || (Keysym >= '0' && Keysym <= '9'))
        return std::string(1, static_cast<char>(Keysym));
    if (Keysym >= KeysymF1 && Keysym <= KeysymF24)
        return "F" + std::to_string(Keysym - KeysymF1 + 1);
    for (const TKeysymName &Entry : KeysymNames)
        if (Entry.Keysym == Keysym)
            return Entry.Name;
    return {};
}

} // namespace

std::string PortalTrigger(std::uint16_t Code)
{
    const ShortCut::TKeyCombination Combination = ShortCut::ShortCutToKey(Code);
    if (Combination.Key == 0 || ShortCut::IsModifierKey(static_cast<std::uint8_t>(Combination.Key)))
        return {};
    const std::string Key =
        KeysymName(ShortCut::VirtualKeyToKeysym(static_cast<std::uint8_t>(Combination.Key)));
    if (Key.empty())
        return {};
    std::string Trigger;
    using ShortCut::TModifier;
    for (const auto &[Modifier, Name] :
         {std::pair{TModifier::Shift, "SHIFT+"}, std::pair{TModifier::Ctrl, "CTRL+"},
          std::pair{TModifier::Alt, "ALT+"}, std::pair{TModifier::Meta, "LOGO+"}})
        if (ShortCut::HasModifier(Combination.Modifiers, Modifier))
            Trigger += Name;
    return Trigger + Key;
}

} // namespace OSWayland::Portal
