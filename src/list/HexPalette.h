#pragma once

#include "list/CommentStore.h"

#include <string>
#include <string_view>

/// The plain hexadecimal palette (.hex) that pixel-art palette sites publish: one RRGGBB
/// per line. It holds no names.
class THexReadWrite
{
public:
    /// The colours of a .hex file's bytes, one per line in either letter case, with an
    /// optional "#"; blank lines and lines starting with ";" are skipped. Throws
    /// THueloftError "Line N is not an RRGGBB colour" for any other line.
    static TNamedColorList ReadColors(std::string_view Bytes);

    /// One lower-case "rrggbb" line per pair; UTF-8, CR LF after every line.
    static std::string WriteColors(const TNamedColorList &List);
};
