// Which platform a session gets: a pure rule over the session's variables.
#include "os/PlatformChoice.h"

#include "base/AsciiText.h"
#include "base/Unicode.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <utility>

namespace OS {

namespace {

std::string Variable(const char *Name)
{
    // qgetenv gives an empty array for an unset variable, so ChoosePlatform cannot tell unset from
    // empty.
    return qgetenv(Name).toStdString();
}

struct TPlatformName
{
    const char *Name;
    TPlatformKind Kind;
};

constexpr std::array<TPlatformName, 3> PlatformNames{{
    {"x11", TPlatformKind::X11},
    {"wayland", TPlatformKind::Wayland},
    {"null", TPlatformKind::Null},
}};

} // namespace

TSessionEnvironment TSessionEnvironment::OfThisProcess()
{
    // The values fill the members by position, so this order must follow the declaration of
    // TSessionEnvironment.
    return {Variable("XDG_SESSION_TYPE"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
            Variable("HUELOFT_PLATFORM"), Variable("QT_QPA_PLATFORM")};
}

TPlatformChoice ChoosePlatform(const TSessionEnvironment &Environment)
{
    if (!Environment.PlatformOverride.empty()) {
        for (const TPlatformName &Platform : PlatformNames)
            if (AsciiText::EqualIgnoringCase(Environment.PlatformOverride, Platform.Name))
                return {Platform.Kind, {}};
        // Quotes and backslashes get a backslash so that the end of the value stays recognisable:
        // a"b is shown as "a\"b".
        std::string Quoted = "\"";
        for (const char Character : Environment.PlatformOverride) {
            if (Character == '"' || Character == '\\')
                Quoted += '\\';
            Quoted += Character;
        }
        Quoted += '"';
        // Callers must look at Error first, because Null is also a valid choice when the override
        // names it.
        return {TPlatformKind::Null, "hueloft: HUELOFT_PLATFORM must be x11, wayland or null, not " +
                                         Unicode::EscapeControls(Quoted)};
    }
    if (AsciiText::EqualIgnoringCase(Environment.SessionType, "x11"))
        return {TPlatformKind::X11, {}};
    // Another session type, such as tty, is decided by WAYLAND_DISPLAY. An x11 session has already
    // returned above, so it stays X11 even when that variable is set.
    if (AsciiText::EqualIgnoringCase(Environment.SessionType, "wayland") ||
        !Environment.WaylandDisplay.empty())
        return {TPlatformKind::Wayland, {}};
    return {TPlatformKind::X11, {}};
}

} // namespace OS
