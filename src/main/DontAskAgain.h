#pragma once

#include <string>
#include <string_view>

/// Answers given against being asked again ("Don't ask me again"), kept per user in
/// $XDG_CONFIG_HOME/Hueloft/dialogs.ini (~/.config when unset).
namespace DontAskAgain {

/// The file that holds the answers.
std::string FilePath();
/// Whether the question Identifier is not to be asked again; false when the file is
/// missing or unreadable.
bool IsSet(std::string_view Identifier);
/// Remembers not to ask Identifier again. Throws THueloftError when the file cannot be
/// written.
void Set(std::string_view Identifier);

} // namespace DontAskAgain
