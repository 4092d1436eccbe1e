#pragma once

#include "settings/Settings.h"

#include <string>
#include <string_view>

/// Answers given against being asked again ("Don't ask me again"), kept in dialogs.ini beside
/// the settings file in use: per user in $XDG_CONFIG_HOME/Hueloft/dialogs.ini (~/.config
/// when unset), beside the portable settings file in portable mode.
namespace DontAskAgain {

/// The file that holds the answers.
std::string FilePath();
/// Whether the question Identifier is not to be asked again; false when the file is
/// missing or unreadable.
bool IsSet(std::string_view Identifier);
/// Remembers not to ask Identifier again. Throws THueloftError when the file cannot be
/// written.
void Set(std::string_view Identifier);

/// The file that holds the answers of the program that runs from Place: dialogs.ini in the
/// folder of the settings file in use, so that a portable program keeps its answers beside
/// its portable settings and writes nothing into the user's folder.
std::string FilePath(const TSettingsPlace &Place);
/// IsSet and Set on the answers of the program that runs from Place.
bool IsSet(const TSettingsPlace &Place, std::string_view Identifier);
void Set(const TSettingsPlace &Place, std::string_view Identifier);

} // namespace DontAskAgain
