#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The text of a colour in the notation the main window had selected: colour and CSS
/// flag in, text out.
using TColorTextFunction = std::function<std::string(TColor Color, bool Css)>;

/// One entry of a colour box: its text and the colour of its swatch.
struct TColorBoxItem
{
    std::string Text;
    TColor Color = 0;
    bool operator==(const TColorBoxItem &) const = default;
};

/// The colour box entries for a list's colours, in list order: " " and the colour's text
/// (not in CSS form), then " " and its comment when it has one.
std::vector<TColorBoxItem> ColorBoxItems(const std::vector<TColor> &Colors, const TComments &Comments,
                                         const TColorTextFunction &ColorToText);

/// The size of the sample text when the size box holds nothing usable.
inline constexpr int FallbackFontSize = 12;
/// The largest size taken from the size box. Larger sizes fall back like text that is not
/// a number: a few thousand points would make every glyph a large fraction of a
/// megapixel while the window could show no more than part of one.
inline constexpr int LargestFontSize = 999;

/// The point size in the size box's Text: a decimal integer (an optional sign, then
/// digits) from 1 to LargestFontSize; anything else, such as letters, an empty text, zero,
/// a negative or an absurdly large number, gives FallbackFontSize.
int FontSizeFromText(std::string_view Text);

/// The contrast line under the sample, such as
/// "Contrast 4.47:1 - normal text: Fail, large text: AA".
std::string ContrastLineText(TColor Text, TColor Background, std::string_view DecimalSeparator);
