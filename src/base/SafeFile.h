#pragma once

#include <string>
#include <string_view>

/// Writes a file whole or not at all: the folder is created when missing, the bytes go to
/// a temporary file that replaces the target only when complete (directly, where no
/// temporary file can be made). Throws THueloftError "Cannot write PATH: REASON" on failure,
/// leaving any earlier file as it was.
void WriteFileSafely(const std::string &Path, std::string_view Bytes);
