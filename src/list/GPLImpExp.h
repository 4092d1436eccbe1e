#pragma once

#include "list/CommentStore.h"

#include <string>
#include <string_view>
#include <vector>

/// The GIMP palette format (GPL): a short header, then one line per colour of three
/// decimal numbers, a tab and the name.
class TGPLReadWrite
{
public:
    /// The pairs of Lines (UTF-8, as TextFile decodes them), in line order. A colour line,
    /// after leading spaces and control characters, has a tab and before it three integers,
    /// each after optional spaces with an optional sign; the channels are their low eight
    /// bits and the name is everything after the first tab. Other lines, the header
    /// included, are skipped. A bare sign or a number outside 32 bits on such a line throws
    /// THueloftError "\"TEXT\" is an invalid integer".
    static TNamedColorList ReadColors(const std::vector<std::string> &Lines);

    /// ReadColors of decoded file text, line by line, without a copy of every line.
    static TNamedColorList ReadColorsFromText(std::string_view Text);

    /// One "R G B\tNAME" line per pair, in list order; line breaks inside a name are
    /// written as spaces so that every pair stays on its own line.
    static std::vector<std::string> WriteColors(const TNamedColorList &List);

    /// The whole palette file: "GIMP Palette", "Name: " and PaletteName, "#", then the
    /// colour lines. UTF-8 without a byte-order mark, CR LF after every line.
    static std::string WritePalette(const TNamedColorList &List, std::string_view PaletteName);

    /// The name a palette saved at Path carries: the path's last component without its
    /// last extension ("my.colours.gpl" gives "my.colours", ".gpl" gives "").
    static std::string BaseName(std::string_view Path);
};
