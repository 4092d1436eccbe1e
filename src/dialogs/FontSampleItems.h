#pragma once

#include "color/ColorModels.h"
#include "color/ContrastSuggestion.h"
#include "list/CommentStore.h"

#include <functional>
#include <optional>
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

/// The font list as people know it: Qt names a family that several foundries make
/// "Family [Foundry]"; each family is listed once by its own name, in the first place it
/// appears.
std::vector<std::string> PlainFamilyNames(const std::vector<std::string> &Families);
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

/// The WCAG 2.2 non-text verdict (3:1 for interface components and graphics) in the
/// current language: "Non-text contrast (3:1): AA" or "...: Fail".
std::string NonTextLineText(TColor Text, TColor Background);

/// The APCA line in the current language, such as "APCA Lc 63.1 (advisory)": advisory,
/// because APCA is not a published standard yet.
std::string APCALineText(TColor Text, TColor Background, std::string_view DecimalSeparator);

/// The level the window suggests a text colour for: AA while normal text fails, AAA
/// while it reaches only AA, nothing once it reaches AAA.
std::optional<TContrastLevel> SuggestedLevel(TColor Text, TColor Background);

/// The suggestion line in the current language: "Nearest passing colour (AA): #595959",
/// or that no colour of the hue passes when Suggestion is empty.
std::string SuggestionLineText(TContrastLevel Level, std::optional<TColor> Suggestion);
