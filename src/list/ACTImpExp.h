#pragma once

#include "list/CommentStore.h"

#include <cstddef>
#include <string>
#include <string_view>

/// The Adobe Color Table (ACT): 256 RGB triples (768 bytes), optionally followed by a
/// big-endian 16-bit colour count and a transparent index. It holds no names.
class TACTReadWrite
{
public:
    static constexpr std::size_t MaxColors = 256;

    /// The colours of an ACT file: all 256 of a 768-byte file, the first COUNT of a
    /// 772-byte one; names are empty and the transparent index is ignored. Throws
    /// THueloftError for any other size or a count above 256.
    static TNamedColorList ReadColors(std::string_view Bytes);

    /// The 772 bytes of List's colours (unused triples black), its count and no
    /// transparent colour (0xFFFF). Throws THueloftError for more than MaxColors pairs.
    static std::string WriteColors(const TNamedColorList &List);
};
