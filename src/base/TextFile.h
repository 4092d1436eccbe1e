#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace TextFile {

/// Splits file bytes into UTF-8 lines. A UTF-8, UTF-16LE or UTF-16BE byte-order mark
/// selects the encoding (none means UTF-8); CR LF, LF and CR all end a line. A final line
/// end does not start another line. Invalid sequences become U+FFFD; never fails.
std::vector<std::string> DecodeLines(std::string_view Bytes);

/// UTF-8 without a byte-order mark, CR LF after every line (also the last).
std::string EncodeLines(const std::vector<std::string> &Lines);

/// Reads a whole file; throws THueloftError naming the path and the reason on failure.
std::string ReadFileBytes(const std::string &Path);

/// ReadFileBytes then DecodeLines.
std::vector<std::string> ReadLines(const std::string &Path);

} // namespace TextFile
