#pragma once

#include <cstdint>
#include <string>

/// Where the desktop gives programs no global hotkeys, its own key bindings run the
/// program's commands: the lines to add for sway and i3, and for Hyprland, that bind
/// `hueloft capture` and `hueloft freeze` to the two hotkeys' combinations (shortcut codes).
/// A code of 0, or a key without a name, gives no line; no line at all gives empty text.
std::string DesktopKeyBindingText(std::uint16_t Capture, std::uint16_t Freeze);
