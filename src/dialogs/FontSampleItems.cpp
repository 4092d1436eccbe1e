/*
 * Turns colours, font names and contrast measurements into the texts and choices of a font sample
 * window, without touching a widget. The contrast, non-text and APCA lines each measure the text
 * and background pair afresh, so they can be built in any order. SuggestedLevel picks the level to
 * look for a better colour at, and SuggestionLineText words the outcome of that search, which the
 * caller makes in between.
 */
#include "dialogs/FontSampleItems.h"

#include "color/APCA.h"
#include "color/Contrast.h"
#include "lang/GUILang.h"

#include <algorithm>
#include <utility>

std::vector<TColorBoxItem> ColorBoxItems(const std::vector<TColor> &Colors, const TComments &Comments,
                                         const TColorTextFunction &ColorToText)
{
    std::vector<TColorBoxItem> Items;
    Items.reserve(Colors.size());
    for (const TColor Color : Colors) {
        std::string Text = " " + ColorToText(Color, false);
        const std::string &Comment = Comments.GetComment(Color);
        if (!Comment.empty()) {
            Text += " ";
            Text += CommentOnOneLine(Comment);
        }
        Items.push_back({std::move(Text), Color});
    }
    return Items;
}

std::vector<std::string> PlainFamilyNames(const std::vector<std::string> &Families)
{
    std::vector<std::string> Names;
    for (std::string Name : Families) {
        // The cut is at the last " [", so "Family [One] [Two]" becomes "Family [One]". Open > 0
        // keeps a name that is nothing but a bracketed part from becoming empty.
        if (Name.ends_with(']'))
            if (const std::size_t Open = Name.rfind(" ["); Open != std::string::npos && Open > 0)
                Name.erase(Open);
        // Compared after the cut, so "A [X]", "B", "A [Y]" gives "A", "B".
        if (std::find(Names.begin(), Names.end(), Name) == Names.end())
            Names.push_back(std::move(Name));
    }
    return Names;
}

int FontSizeFromText(std::string_view Text)
{
    std::size_t Index = 0;
    bool Negative = false;
    if (!Text.empty() && (Text[0] == '+' || Text[0] == '-')) {
        Negative = Text[0] == '-';
        Index = 1;
    }
    // Reached by an empty text and by a sign with no digits after it.
    if (Index == Text.size()) {
        return FallbackFontSize;
    }
    int Value = 0;
    for (; Index < Text.size(); ++Index) {
        const char Character = Text[Index];
        if (Character < '0' || Character > '9') {
            return FallbackFontSize;
        }
        // Value is at most 999 before this line, so it cannot pass 9999. "1000" is refused at its
        // fourth digit, while "0012" gives 12.
        Value = Value * 10 + (Character - '0');
        // Stop counting long before int could overflow.
        if (Value > LargestFontSize) {
            return FallbackFontSize;
        }
    }
    // The sign is judged only after the digits, so "-5" runs through the whole loop and is refused
    // here, as is "0".
    if (Negative || Value < 1) {
        return FallbackFontSize;
    }
    return Value;
}

std::string ContrastLineText(TColor Text, TColor Background, std::string_view DecimalSeparator)
{
    const TContrast Contrast = MeasureContrast(Text, Background);
    // AA, AAA and the ratio are the standard's own terms and stay as they are.
    return Translate("Contrast") + " " + ContrastRatioText(Contrast.Ratio, DecimalSeparator) + ":1 - " +
           Translate("normal text") + ": " + ContrastVerdictName(Contrast.Normal) + ", " +
           Translate("large text") + ": " + ContrastVerdictName(Contrast.Large);
}

std::string NonTextLineText(TColor Text, TColor Background)
{
    // Non-text contrast is an AA criterion; its verdict uses the contrast line's words.
    const bool Passes = PassesNonTextContrast(MeasureContrast(Text, Background));
    return Translate("Non-text contrast") +
           " (3:1): " + ContrastVerdictName(Passes ? TContrastVerdict::AA : TContrastVerdict::Fail);
}

std::string APCALineText(TColor Text, TColor Background, std::string_view DecimalSeparator)
{
    return "APCA Lc " + APCAContrastText(APCAContrast(Text, Background), DecimalSeparator) + " (" +
           Translate("advisory") + ")";
}

std::optional<TContrastLevel> SuggestedLevel(TColor Text, TColor Background)
{
    // Only the verdict for normal text counts: at 4.47:1 large text already reaches AA, but normal
    // text fails, so AA is still suggested.
    switch (MeasureContrast(Text, Background).Normal) {
    case TContrastVerdict::Fail:
        return TContrastLevel::AA;
    case TContrastVerdict::AA:
        return TContrastLevel::AAA;
    case TContrastVerdict::AAA:
        break;
    }
    return std::nullopt;
}

std::string SuggestionLineText(TContrastLevel Level, std::optional<TColor> Suggestion)
{
    std::string Text = Translate("Nearest passing colour") + " (" + ContrastLevelName(Level) + "): ";
    if (Suggestion) {
        // HTML notation whatever the main window shows: the value designers paste.
        return Text + FormatColor(*Suggestion, TDisplayType::HTML, true);
    }
    return Text + Translate("No colour of this hue passes");
}
