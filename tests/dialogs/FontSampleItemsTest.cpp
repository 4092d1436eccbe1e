/*
 * Checks the plain text logic behind a font sample dialog: list entries for colours, font family
 * names, the typed font size, and the lines on contrast. Each function is called directly with
 * values and its result compared, so no window is needed. Only the last test touches shared state,
 * the current language, and has to put it back itself.
 */
#include "dialogs/FontSampleItems.h"

#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Colours as the list keeps them: blue in the high byte, red in the low one.
constexpr TColor Red = 0x0000FF;
constexpr TColor Orange = 0x0080FF;
constexpr TColor White = 0xFFFFFF;

// Handed to ColorBoxItems as the function that writes a colour. The list chooses the Css flag, so
// the expected texts also show which form it asked for.
std::string HtmlText(TColor Color, bool Css)
{
    return FormatColor(Color, TDisplayType::HTML, Css);
}

TEST(FontSampleItemsTest, EachEntryIsABlankTheColourAndItsComment)
{
    TComments Comments;
    Comments.SetComment(Orange, "Logo", false);
    Comments.SetComment(White, "", false);
    // The repeated Orange must appear twice: entries follow the input one for one. An empty
    // comment, as White has, adds no trailing blank.
    const std::vector<TColorBoxItem> Items = ColorBoxItems({Orange, Red, White, Orange}, Comments, HtmlText);
    const std::vector<TColorBoxItem> Expected = {
        {" FF8000 Logo", Orange},
        {" FF0000", Red},
        {" FFFFFF", White},
        {" FF8000 Logo", Orange},
    };
    EXPECT_EQ(Items, Expected);
}

TEST(FontSampleItemsTest, ColoursAreWrittenWithoutTheirCssForm)
{
    const std::vector<TColorBoxItem> Items = ColorBoxItems({Orange}, {}, HtmlText);
    // Stops the test before Items[0] would read from an empty vector.
    ASSERT_EQ(Items.size(), 1u);
    EXPECT_EQ(Items[0].Text, " FF8000");
}

TEST(FontSampleItemsTest, ACommentOverSeveralLinesStaysOnTheEntrysOneLine)
{
    TComments Comments;
    Comments.SetComment(Red, "first\r\nsecond", false);
    EXPECT_EQ(ColorBoxItems({Red}, Comments, HtmlText)[0].Text, " FF0000 first second");
}

TEST(FontSampleItemsTest, FamiliesAreListedOnceByTheirOwnNames)
{
    // Only a bracketed part at the end is cut off, and duplicates are dropped after the cut, so
    // the two DejaVu Sans entries become one at the first one's place. Brackets inside a name
    // stay, and so does [Odd], which would otherwise be left with no name.
    EXPECT_EQ(PlainFamilyNames({"DejaVu Sans [UKWN]", "Noto Sans", "DejaVu Sans [Bitstream]",
                                "Fira [Code] Mono", "[Odd]", "Noto Sans"}),
              (std::vector<std::string>{"DejaVu Sans", "Noto Sans", "Fira [Code] Mono", "[Odd]"}));
    EXPECT_TRUE(PlainFamilyNames({}).empty());
}

TEST(FontSampleItemsTest, TheSizeIsTheTypedNumberOrTwelve)
{
    struct TCase
    {
        const char *Name;
        const char *Text;
        int Size;
    };
    // Accepted sizes run from 1 to 999, and the whole text must be a number: a leading blank or a
    // fraction gives the fallback. A number too long for an integer must do the same and not
    // overflow.
    const TCase Cases[] = {
        {"Listed", "12", 12},
        {"Typed", "15", 15},
        {"Smallest", "1", 1},
        {"Largest", "999", 999},
        {"PlusSign", "+20", 20},
        {"LeadingZeros", "0007", 7},
        {"Letters", "abc", FallbackFontSize},
        {"Empty", "", FallbackFontSize},
        {"SignAlone", "-", FallbackFontSize},
        {"Blank", " 15", FallbackFontSize},
        {"Fraction", "10.5", FallbackFontSize},
        {"Zero", "0", FallbackFontSize},
        {"Negative", "-15", FallbackFontSize},
        {"JustTooLarge", "1000", FallbackFontSize},
        {"Absurd", "2147483647", FallbackFontSize},
        {"BeyondAnyInteger", "99999999999999999999999999", FallbackFontSize},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(FontSizeFromText(Row.Text), Row.Size);
    }
}

TEST(FontSampleItemsTest, TheContrastLineGivesTheRatioAndBothVerdicts)
{
    // At 4.47 the pair just misses the 4.5 that AA asks of normal text but clears the 3 for large
    // text. The last argument is the decimal separator.
    EXPECT_EQ(ContrastLineText(0x777777, White, "."), "Contrast 4.47:1 - normal text: Fail, large text: AA");
    EXPECT_EQ(ContrastLineText(0x000000, White, ","), "Contrast 21,00:1 - normal text: AAA, large text: AAA");
}

TEST(FontSampleItemsTest, TheNewLinesGiveTheNonTextVerdictAPCAAndTheSuggestion)
{
    // The two greys are one step apart, on either side of the 3:1 limit.
    EXPECT_EQ(NonTextLineText(0x949494, White), "Non-text contrast (3:1): AA");
    EXPECT_EQ(NonTextLineText(0x959595, White), "Non-text contrast (3:1): Fail");
    EXPECT_EQ(APCALineText(0x888888, White, "."), "APCA Lc 63.1 (advisory)");
    // Swapping text and background changes both sign and size in APCA, 63.1 against -68.5, so the
    // order of the arguments matters.
    EXPECT_EQ(APCALineText(White, 0x888888, ","), "APCA Lc -68,5 (advisory)");
    EXPECT_EQ(SuggestionLineText(TContrastLevel::AA, 0x767676), "Nearest passing colour (AA): #767676");
    EXPECT_EQ(SuggestionLineText(TContrastLevel::AAA, std::nullopt),
              "Nearest passing colour (AAA): No colour of this hue passes");
}

TEST(FontSampleItemsTest, TheSuggestionAimsAtTheNextLevelNotReached)
{
    // On white these greys reach about 4.47, 4.54 and just over 7. The first fails AA, the second
    // passes it and aims at AAA, and the third has no level left to reach.
    EXPECT_EQ(SuggestedLevel(0x777777, White), TContrastLevel::AA);
    EXPECT_EQ(SuggestedLevel(0x767676, White), TContrastLevel::AAA);
    EXPECT_EQ(SuggestedLevel(0x595959, White), std::nullopt);
}

TEST(FontSampleItemsTest, TheContrastLineSpeaksTheLanguageButKeepsTheStandardsTerms)
{
    Language().SetLanguage("German");
    const std::string Line = ContrastLineText(0x777777, White, ",");
    // There is no fixture to reset the language, so it is put back before the check, once the line
    // has been built.
    Language().SetLanguage("");
    // The two escapes are the UTF-8 bytes of one letter. The literal is split after them because
    // the e that follows is a hex digit and would be read as part of the escape.
    EXPECT_EQ(Line, "Kontrast 4,47:1 - normaler Text: Fail, gro\xC3\x9F"
                    "er Text: AA");
}

} // namespace
