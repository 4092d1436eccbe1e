// Shortcut codes as the GlobalShortcuts portal's preferred triggers.
#include "os/OSWaylandPortalShortcuts.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct TTriggerCase
{
    const char *Name;
    std::uint16_t Code;
    const char *Trigger;
};

// The top four bits are Alt 0x8000, Ctrl 0x4000, Shift 0x2000 and Logo 0x1000, so 0xF05A has all
// of them with the key 0x5A. The trigger lists them in its own order, not in bit order, and writes
// letters in lower case.
constexpr TTriggerCase TriggerCases[] = {
    {"AltLetterIsLowerCase", 0x8058, "ALT+x"},
    {"ModifiersInFixedOrder", 0xF05A, "SHIFT+CTRL+ALT+LOGO+z"},
    {"ShiftAndCtrl", 0x605A, "SHIFT+CTRL+z"},
    {"MetaIsLogo", 0x1074, "LOGO+F5"},
    {"NonTypingKeyAlone", 0x002C, "Print"},
    {"LastFunctionKey", 0x0087, "F24"},
    {"PageUpByItsKeysymName", 0xC021, "CTRL+ALT+Page_Up"},
    {"NumberPadDigit", 0x4065, "CTRL+KP_5"},
    {"MainDigit", 0x4031, "CTRL+1"},
    {"Punctuation", 0x40BA, "CTRL+semicolon"},
    {"MediaKey", 0x00AD, "XF86AudioMute"},
    {"NoCode", 0x0000, ""},
    {"ModifierAlone", 0x4011, ""},
    {"KeyWithoutKeysym", 0x40FF, ""},
};

TEST(PortalTrigger, ShortcutCodesBecomePortalTriggers)
{
    for (const TTriggerCase &Case : TriggerCases) {
        // Names the failing row, and the loop goes on to the remaining rows after a failure.
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(OSWayland::Portal::PortalTrigger(Case.Code), Case.Trigger);
    }
}

} // namespace
