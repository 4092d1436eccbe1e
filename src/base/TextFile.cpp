/*
 * Turns file bytes into lines of UTF-8 text and lines back into bytes. A read passes from the
 * size-limited loop through byte-order-mark detection to the line splitter. Trouble with the file
 * itself ends in a THueloftError, while badly encoded content is repaired and read on. Encoding
 * writes no mark, so its output is decoded as UTF-8.
 */
#include "base/TextFile.h"

#include "base/Error.h"
#include "base/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrnoText(int Number)
{
    return std::generic_category().message(Number);
}

std::string TooLarge(std::size_t MaxBytes)
{
    return "the file is larger than " + std::to_string(MaxBytes >> 20) + " MiB";
}

// Closes the descriptor on every way out, the exceptions included.
struct TDescriptor
{
    // Must be an open descriptor with this struct as its one owner; a copy would close it twice.
    int Value;
    ~TDescriptor() { ::close(Value); }
};

} // namespace

namespace TextFile {

std::string DecodeText(std::string_view Bytes)
{
    if (Bytes.starts_with("\xEF\xBB\xBF")) {
        return Unicode::ValidUTF8(Bytes.substr(3));
    }
    if (Bytes.starts_with("\xFF\xFE")) {
        return Unicode::UTF16BytesToUTF8(Bytes.substr(2), false);
    }
    if (Bytes.starts_with("\xFE\xFF")) {
        return Unicode::UTF16BytesToUTF8(Bytes.substr(2), true);
    }
    return Unicode::ValidUTF8(Bytes);
}

std::vector<std::string> DecodeLines(std::string_view Bytes)
{
    // The visitor gets views into this string, so it has to outlive the loop; each line is copied
    // out.
    const std::string Text = DecodeText(Bytes);
    std::vector<std::string> Lines;
    ForEachLine(Text, [&Lines](std::string_view Line) { Lines.emplace_back(Line); });
    return Lines;
}

std::string EncodeLines(const std::vector<std::string> &Lines)
{
    // Counts the exact size first so the bytes are allocated once: "a" and "bc" need 3 + 4 = 7.
    std::size_t Size = 0;
    for (const std::string &Line : Lines) {
        Size += Line.size() + 2;
    }
    std::string Bytes;
    Bytes.reserve(Size);
    for (const std::string &Line : Lines) {
        Bytes += Line;
        Bytes += "\r\n";
    }
    return Bytes;
}

std::string ReadFileBytes(const std::string &Path, std::size_t MaxBytes)
{
    const auto Fail = [&](const char *What, const std::string &Reason) {
        throw THueloftError(std::string(What) + Path + ": " + Reason);
    };
    // Non-blocking, so that opening a pipe that no one writes to returns at once; the type
    // check below then refuses it.
    const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Descriptor < 0) {
        Fail("Cannot open ", ErrnoText(errno));
    }
    // Taken over only after the check above, so a failed open is never closed.
    const TDescriptor Holder{Descriptor};
    struct stat Status
    {
    };
    if (::fstat(Descriptor, &Status) != 0) {
        Fail("Cannot open ", ErrnoText(errno));
    }
    if (!S_ISREG(Status.st_mode)) {
        Fail("Cannot open ", "not a regular file");
    }
    // Refuses before allocating; the sign is tested first because a negative size would turn huge
    // in the cast.
    if (Status.st_size < 0 || static_cast<std::uintmax_t>(Status.st_size) > MaxBytes) {
        Fail("Cannot open ", TooLarge(MaxBytes));
    }
    std::string Bytes(static_cast<std::size_t>(Status.st_size), '\0');
    std::size_t Filled = 0;
    while (true) {
        if (Filled == Bytes.size()) {
            // The file may have grown since fstat; look for more, up to the limit.
            if (Bytes.size() > MaxBytes) {
                Fail("Cannot open ", TooLarge(MaxBytes));
            }
            // The cap is one byte past the limit: filling that byte proves the file too large,
            // while a file of exactly MaxBytes still passes. A reported size of 0 starts with
            // 4096.
            Bytes.resize(std::min(MaxBytes + 1, std::max<std::size_t>(Bytes.size() * 2, 4096)));
        }
        const ssize_t Count = ::read(Descriptor, Bytes.data() + Filled, Bytes.size() - Filled);
        // A signal interrupted the read before it got any data, so the same read is repeated.
        if (Count < 0 && errno == EINTR) {
            continue;
        }
        if (Count < 0) {
            Fail("Cannot read ", ErrnoText(errno));
        }
        if (Count == 0) {
            break;
        }
        Filled += static_cast<std::size_t>(Count);
    }
    // Cuts off the unused zero bytes, also when the file shrank after fstat.
    Bytes.resize(Filled);
    return Bytes;
}

std::vector<std::string> ReadLines(const std::string &Path)
{
    return DecodeLines(ReadFileBytes(Path));
}

} // namespace TextFile
