#pragma once

// System-wide hotkeys through org.freedesktop.portal.GlobalShortcuts: the program names its
// actions and the keys it would like, and the desktop has the last word on the keys.
#include "os/OS.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OSWayland::Portal {

/// The portal's identifiers and descriptions of the two actions.
inline constexpr const char *CaptureShortcutId = "capture-colour";
inline constexpr const char *FreezeShortcutId = "freeze-screen";
inline constexpr const char *CaptureShortcutDescription = "Capture colour";
inline constexpr const char *FreezeShortcutDescription = "Screen freeze";

/// Code (a shortcut code) in the portal's trigger syntax: "SHIFT+",
/// "CTRL+", "ALT+", "LOGO+" (each when held, in that order) and the key's keysym name
/// ("a", "F5", "Print", "Page_Up"). Empty for code 0, a modifier alone or a key without a
/// keysym.
std::string PortalTrigger(std::uint16_t Code);

/// True when the portal offers GlobalShortcuts; asked once per process within the short
/// property limit (a few times at most where the portal did not answer in time), false at
/// once without a session bus.
bool OffersGlobalShortcuts();
/// Forgets the answer, so that the next call asks again (tests with another portal).
void ForgetGlobalShortcutsOffer();

/// The grabber of Action. Every grabber of the process shares one portal session.
std::unique_ptr<OS::THotkeyGrabber> CreateHotkeyGrabber(OS::THotkeyAction Action);

} // namespace OSWayland::Portal
