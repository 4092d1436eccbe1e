#pragma once

#include "os/OS.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The codes of the two hotkeys.
struct THotkeyCodes
{
    std::uint16_t Capture = 0;
    std::uint16_t Freeze = 0;
    bool operator==(const THotkeyCodes &) const = default;
};

/// The two system-wide hotkeys: their grabbers, the order in which they register, which
/// codes end up in force, and what to tell the user when a registration fails. It shows
/// nothing itself: the warnings go to the window.
class THotkeyRegistration
{
public:
    /// Either grabber may be null where the desktop grabs no keys.
    THotkeyRegistration(std::unique_ptr<OS::THotkeyGrabber> Capture,
                        std::unique_ptr<OS::THotkeyGrabber> Freeze);
    ~THotkeyRegistration();
    THotkeyRegistration(const THotkeyRegistration &) = delete;
    THotkeyRegistration &operator=(const THotkeyRegistration &) = delete;

    /// Registers the stored codes, capture first. A stored code that would take a key
    /// from other programs is never registered: its default takes its place. A code that
    /// cannot be registered stays the code (it is tried again at the next start). Returns
    /// the codes in force and adds the warnings to Warnings.
    THotkeyCodes Start(THotkeyCodes Stored, THotkeyCodes Defaults, std::vector<std::string> &Warnings);

    /// Both hotkeys off, so that their presses reach the hotkey dialog.
    void Suspend();

    /// Registers Wanted, freeze first. A new code that cannot be registered leaves the
    /// old one in force: the old combination is registered again. Returns the codes in
    /// force and adds the warnings to Warnings.
    THotkeyCodes Resume(THotkeyCodes Old, THotkeyCodes Wanted, std::vector<std::string> &Warnings);

    /// Called when a hotkey is pressed.
    std::function<void()> OnCapture;
    std::function<void()> OnFreeze;
    /// Called with a warning that comes up by itself: a new keyboard layout whose keys
    /// cannot be grabbed.
    std::function<void(const std::string &Warning)> OnWarning;

    /// Called when the desktop turns out to give no global hotkeys at all.
    std::function<void()> OnUnavailable;
    /// Called when the desktop has registered a hotkey again by itself, whatever came of it:
    /// a desktop that assigns the keys itself may have assigned others.
    std::function<void()> OnReregistered;

    /// The capture hotkey's keys as the desktop describes them where it has the last word
    /// on them; empty where the code is what is grabbed.
    std::string CaptureTrigger() const { return FCapture ? FCapture->DesktopTrigger() : std::string(); }
    /// True where the desktop chooses the capture hotkey's keys: only CaptureTrigger, once
    /// the desktop has named it, is in force, never the code.
    bool DesktopAssignsCaptureKeys() const { return FCapture && FCapture->DesktopAssignsKeys(); }
    /// True when the desktop answered without binding the capture hotkey.
    bool DesktopBoundNoCaptureKeys() const { return FCaptureNotBound; }

    /// The warning for Result of registering Code; empty for a success.
    static std::string WarningText(const OS::THotkeyResult &Result, std::uint16_t Code);

private:
    /// Tells OnUnavailable when Result says the desktop gives no hotkeys; true then.
    bool ReportUnavailable(const OS::THotkeyResult &Result) const;
    std::uint16_t Register(OS::THotkeyGrabber *Grabber, std::uint16_t Old, std::uint16_t Wanted,
                           std::vector<std::string> &Warnings);

    std::unique_ptr<OS::THotkeyGrabber> FCapture;
    std::unique_ptr<OS::THotkeyGrabber> FFreeze;
    bool FCaptureNotBound = false;
};
