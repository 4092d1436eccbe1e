#include "dialogs/FontSampleItems.h"

#include "color/Contrast.h"
#include "lang/GUILang.h"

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

int FontSizeFromText(std::string_view Text)
{
    std::size_t Index = 0;
    bool Negative = false;
    if (!Text.empty() && (Text[0] == '+' || Text[0] == '-')) {
        Negative = Text[0] == '-';
        Index = 1;
    }
    if (Index == Text.size()) {
        return FallbackFontSize;
    }
    int Value = 0;
    for (; Index < Text.size(); ++Index) {
        const char Character = Text[Index];
        if (Character < '0' || Character > '9') {
            return FallbackFontSize;
        }
        Value = Value * 10 + (Character - '0');
        // Stop counting long before int could overflow.
        if (Value > LargestFontSize) {
            return FallbackFontSize;
        }
    }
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
