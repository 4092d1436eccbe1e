#pragma once

#include "list/CommentStore.h"

#include <cstddef>
#include <string>
#include <string_view>

/// Adobe Swatch Exchange (ASE): big-endian "ASEF", version 1.0, a block count, then blocks
/// of a type, a length and their content: group start (0xC001) with a UTF-16 name, group
/// end (0xC002) and colour entry (0x0001) with a UTF-16 name, a colour model ("RGB ",
/// "CMYK", "LAB ", "Gray") as 32-bit floats and a swatch type (global, spot, normal).
class TASEReadWrite
{
public:
    /// The most UTF-16 units of a name the 16-bit length field can hold, terminator apart.
    static constexpr std::size_t MaxNameUnits = 65534;

    /// The colour entries of an ASE file in file order, groups flattened. A colour's name
    /// is its entry's name; inside a group it is "GROUP: NAME" (just GROUP for an unnamed
    /// entry). RGB and Gray are taken as they are, CMYK as the CMYK notation converts,
    /// Lab (L 0..1, a and b -128..127, D50) as the CIE Lab notation converts; every channel
    /// is clipped and rounded to 8 bits. Unknown block types are skipped by their length.
    /// Throws THueloftError, with nothing read, for a bad signature, another version, a
    /// block count the file cannot hold, a block or a name running past its end, a colour
    /// entry too short for its model, or an unknown colour model.
    static TNamedColorList ReadColors(std::string_view Bytes);

    /// An ASE file of one "normal" RGB entry per pair, in list order, named by the pair's
    /// name (cut at MaxNameUnits units); no groups.
    static std::string WriteColors(const TNamedColorList &List);
};
