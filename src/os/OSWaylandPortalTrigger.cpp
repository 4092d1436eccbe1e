// Shortcut codes in the trigger syntax of freedesktop.org shortcuts, which the
// GlobalShortcuts portal takes for a preferred trigger: the modifiers, then the key's
// keysym name, joined by '+'.
#include "os/OSWaylandPortalShortcuts.h"

#include "os/ShortCut.h"

#include <cstdint>
#include <utility>

namespace OSWayland::Portal {

std::string PortalTrigger(std::uint16_t Code)
{
    const ShortCut::TKeyCombination Combination = ShortCut::ShortCutToKey(Code);
    if (Combination.Key == 0 || ShortCut::IsModifierKey(static_cast<std::uint8_t>(Combination.Key)))
        return {};
    const std::string Key = ShortCut::VirtualKeyToKeysymName(static_cast<std::uint8_t>(Combination.Key));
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
