#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// How the value column of an exported list names a colour: FormatColor's display type
/// (none, as from a box without a selection, leaves the column and the header's type name
/// empty) and the user's decimal separator, plain form (never CSS).
struct TColorTextStyle
{
    std::optional<TDisplayType> DisplayType = TDisplayType::HTML;
    std::string DecimalSeparator = ".";
};

/// The HTML page of Colors (top first): a table with a swatch, the colour's text in
/// Style's notation and the comment (with & < > " escaped) per entry. English texts,
/// UTF-8 without a byte-order mark, CR LF after every line.
std::string WriteHTMLTable(const std::vector<TColor> &Colors, const TComments &Comments,
                           const TColorTextStyle &Style);

/// Text with & < > " written as HTML character references and control characters (C0 but
/// tab and line breaks, DEL, C1) as U+FFFD; everything else unchanged.
std::string EscapeHTML(std::string_view Text);
