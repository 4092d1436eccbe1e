#pragma once

#include "list/CommentStore.h"

#include <string>
#include <string_view>

/// The JASC palette (JASC-PAL), as Paint Shop Pro and many pixel-art tools write it:
/// "JASC-PAL", "0100", the colour count, then one "R G B" line per colour. It holds no
/// names.
class TPALReadWrite
{
public:
    /// The colours of a JASC palette's bytes (decoded as text files are; any line end).
    /// Blanks around lines and between numbers are free; a fourth number (alpha, as some
    /// tools write) is ignored; lines after the counted colours are ignored. Throws
    /// THueloftError for another first line, another version, a count that is not a number
    /// or exceeds the lines present, or a colour line that is not three numbers 0..255.
    static TNamedColorList ReadColors(std::string_view Bytes);

    /// The palette of List's colours: UTF-8, CR LF after every line.
    static std::string WriteColors(const TNamedColorList &List);
};
