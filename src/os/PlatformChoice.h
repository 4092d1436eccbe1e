#pragma once

#include <memory>
#include <string>

namespace OS {

class TPlatform;

/// The platforms the program can run on.
enum class TPlatformKind
{
    X11,
    Wayland,
    /// No services: nothing is read or grabbed.
    Null,
};

/// The session's variables that choose the platform; empty where a variable is unset.
struct TSessionEnvironment
{
    std::string SessionType;      ///< XDG_SESSION_TYPE
    std::string Display;          ///< DISPLAY
    std::string WaylandDisplay;   ///< WAYLAND_DISPLAY
    std::string PlatformOverride; ///< HUELOFT_PLATFORM
    std::string QtPlatform;       ///< QT_QPA_PLATFORM

    /// The variables of this process.
    static TSessionEnvironment OfThisProcess();
};

/// The platform for a session, or why there is none.
struct TPlatformChoice
{
    TPlatformKind Kind = TPlatformKind::X11;
    /// One line for standard error when HUELOFT_PLATFORM names no platform; empty otherwise.
    std::string Error;
};

/// HUELOFT_PLATFORM (x11, wayland or null, in any letter case) decides when it is set;
/// anything else there is an error. Otherwise XDG_SESSION_TYPE decides when it is x11 or
/// wayland; otherwise a set WAYLAND_DISPLAY means Wayland, and everything else X11 (whose
/// messages then tell that no X display is set).
TPlatformChoice ChoosePlatform(const TSessionEnvironment &Environment);

/// The services of Kind for a session with Environment.
std::unique_ptr<TPlatform> CreatePlatform(TPlatformKind Kind, const TSessionEnvironment &Environment);

/// The platform this process's session chooses; null with Error set (one line, without
/// line end) when HUELOFT_PLATFORM names no platform.
std::unique_ptr<TPlatform> CreateSessionPlatform(std::string &Error);

} // namespace OS
