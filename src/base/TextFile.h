#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TextFile {

/// The largest file the program reads: far above any real colour list, palette or
/// settings file, and small enough that reading one stays within a few times its size.
inline constexpr std::size_t MaxFileBytes = std::size_t{32} << 20;

/// File bytes as UTF-8 text. A UTF-8, UTF-16LE or UTF-16BE byte-order mark selects the
/// encoding and is dropped (none means UTF-8); invalid sequences become U+FFFD.
std::string DecodeText(std::string_view Bytes);

/// Calls Visit with each line of Text, in order, without its line end. CR LF, LF and CR all
/// end a line; a final line end does not start another line.
template <typename TVisit>
void ForEachLine(std::string_view Text, TVisit &&Visit)
{
    std::size_t Start = 0;
    for (std::size_t Index = 0; Index < Text.size(); ++Index) {
        if (Text[Index] == '\r' || Text[Index] == '\n') {
            Visit(Text.substr(Start, Index - Start));
            if (Text[Index] == '\r' && Index + 1 < Text.size() && Text[Index + 1] == '\n') {
                ++Index;
            }
            Start = Index + 1;
        }
    }
    if (Start < Text.size()) {
        Visit(Text.substr(Start));
    }
}

/// DecodeText split into lines as ForEachLine does. Never fails.
std::vector<std::string> DecodeLines(std::string_view Bytes);

/// UTF-8 without a byte-order mark, CR LF after every line (also the last).
std::string EncodeLines(const std::vector<std::string> &Lines);

/// Reads a whole regular file, by the bytes of its path. Throws THueloftError "Cannot open
/// PATH: REASON" for a missing file, a file that is not a regular file (a folder, a pipe,
/// a device: refused without waiting for it) or one larger than MaxBytes, and "Cannot read
/// PATH: REASON" when reading fails.
std::string ReadFileBytes(const std::string &Path, std::size_t MaxBytes = MaxFileBytes);

/// ReadFileBytes then DecodeLines.
std::vector<std::string> ReadLines(const std::string &Path);

} // namespace TextFile
