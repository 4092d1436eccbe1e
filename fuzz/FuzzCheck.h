#pragma once

#include "base/Error.h"
#include "base/Unicode.h"
#include "list/ColorListFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Fuzz {

/// Stops the run with a message when a property does not hold: libFuzzer keeps the input.
inline void Check(bool Holds, const char *What)
{
    if (!Holds) {
        std::fprintf(stderr, "property failed: %s\n", What);
        std::abort();
    }
}

inline std::string_view Input(const unsigned char *Data, std::size_t Size)
{
    return {reinterpret_cast<const char *>(Data), Size};
}

/// A list as the window could hold it, from fuzz input: each entry is three colour bytes,
/// a comment length byte and the comment. The window's comments are well-formed UTF-8 and
/// may hold anything else.
inline TColorListData ListFromInput(const unsigned char *Data, std::size_t Size)
{
    TColorListData List;
    std::size_t Position = 0;
    while (Position + 4 <= Size) {
        const TColor Color = Data[Position] | (Data[Position + 1] << 8) | (Data[Position + 2] << 16);
        const std::size_t Length = std::min<std::size_t>(Data[Position + 3], Size - Position - 4);
        const std::string_view Comment(reinterpret_cast<const char *>(Data) + Position + 4, Length);
        Position += 4 + Length;
        List.Colors.push_back(Color);
        List.Comments.SetComment(Color, Unicode::ValidUTF8(Comment), false);
    }
    return List;
}

/// Reads Bytes in Format; when they are a list, the writer's output of that list must read
/// back to the same list, and writing that again must give the same bytes.
inline void CheckReaderRoundTrip(std::string_view Bytes, TListFileFormat Format)
{
    TColorListData List;
    try {
        List = ReadColorList(Bytes, Format);
    } catch (const THueloftError &) {
        return;
    }
    const TColorTextStyle Style{TDisplayType::HTML, "."};
    std::string Written;
    try {
        Written = ColorListFileBytes(Format, List.Colors, List.Comments, Style, "/tmp/fuzz.gpl");
    } catch (const THueloftError &) {
        return; // a list the format cannot hold (more than 65535 ACO colours)
    }
    const TColorListData Again = ReadColorList(Written, Format);
    Check(Again.Colors == List.Colors, "the colours read back as they were written");
    Check(Again.Comments == List.Comments, "the comments read back as they were written");
    Check(ColorListFileBytes(Format, Again.Colors, Again.Comments, Style, "/tmp/fuzz.gpl") == Written,
          "writing the list read back gives the same bytes");
}

} // namespace Fuzz
