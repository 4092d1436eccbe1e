#pragma once

// The desktop portal (xdg-desktop-portal) on the session bus: what a Wayland session lets a
// program ask of the desktop. Every call is bounded in time and says clearly what is
// missing when the portal or one of its interfaces is.
#include "os/OS.h"

#include <memory>

namespace OSWayland {

/// The screen image through org.freedesktop.portal.Screenshot (non-interactive first,
/// interactive where the desktop refuses that) and one colour through its PickColor.
std::unique_ptr<OS::TScreenCapture> CreatePortalScreenCapture();

/// True when the portal offers org.freedesktop.portal.GlobalShortcuts; asked once per
/// process, within a short limit.
bool PortalOffersGlobalShortcuts();

/// A hotkey for Action through the GlobalShortcuts portal; the grabbers of one process
/// share one portal session.
std::unique_ptr<OS::THotkeyGrabber> CreatePortalHotkeyGrabber(OS::THotkeyAction Action);

} // namespace OSWayland
