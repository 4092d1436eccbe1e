/*
 * Checks Format::Format, which replaces the conversions in a pattern with the arguments of a
 * braced list, taken in order. Tables cover integers, reals and patterns that do not match their
 * arguments; single tests cover mixed text and extremes. A conversion that is unknown, lacks its
 * argument or gets one of the wrong kind appears unchanged in the result, so a faulty pattern
 * remains visible.
 */
#include "base/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

struct TIntegerCase
{
    const char *Name;
    const char *Pattern;
    long long Value;
    const char *Expected;
};

TEST(FormatTest, FormatsSignedIntegers)
{
    // Precision is a minimum number of digits and leaves out the sign, so -7 under %.3d gives
    // -007. For %u a negative value that fits 32 bits wraps there, and -1 gives 4294967295. The
    // value -4294967296 does not fit, so it wraps at 64 bits to 2^64 - 2^32.
    constexpr TIntegerCase Cases[] = {
        {"DecimalZero", "%d", 0, "0"},
        {"DecimalNegative", "%d", -42, "-42"},
        {"DecimalLargest", "%d", std::numeric_limits<long long>::max(), "9223372036854775807"},
        {"DecimalMostNegative", "%d", std::numeric_limits<long long>::min(), "-9223372036854775808"},
        {"DecimalPrecisionPadsDigits", "%.3d", 7, "007"},
        {"DecimalPrecisionPadsAfterSign", "%.3d", -7, "-007"},
        {"UnsignedOfNegativeIntIsItsTwosComplement", "%u", -1, "4294967295"},
        {"UnsignedOfLargeNegativeUses64Bits", "%u", -4294967296LL, "18446744069414584320"},
        {"HexIsUpperCase", "%x", 0xABCDEF, "ABCDEF"},
        {"HexTwoDigitsPadsZero", "%.2x", 0, "00"},
        {"HexTwoDigitsPadsOne", "%.2x", 0xA, "0A"},
        {"HexPrecisionIsAMinimum", "%.2x", 0x1FF, "1FF"},
        {"HexSixDigits", "%.6x", 0x0080FF, "0080FF"},
        {"HexSixDigitsShowsAllDigitsAbove", "%.6x", 0x1FFFFFFF, "1FFFFFFF"},
        {"HexOfNegativeInt", "%x", -1, "FFFFFFFF"},
        {"TextAround", "a%db", 5, "a5b"},
    };
    for (const TIntegerCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Format::Format(Row.Pattern, {Row.Value}), Row.Expected);
    }
}

TEST(FormatTest, FormatsUnsignedIntegers)
{
    EXPECT_EQ(Format::Format("%u", {std::numeric_limits<std::uint64_t>::max()}), "18446744073709551615");
    // An unsigned argument keeps its value under %d; it is not turned into -1.
    EXPECT_EQ(Format::Format("%d", {4294967295U}), "4294967295");
    EXPECT_EQ(Format::Format("$%.6x", {0x0080FFU}), "$0080FF");
}

// Separator is text and not a single character, because a decimal separator may take several bytes
// in UTF-8.
struct TRealCase
{
    const char *Name;
    const char *Pattern;
    double Value;
    const char *Separator;
    const char *Expected;
};

TEST(FormatTest, FormatsRealsWithTheGivenDecimalSeparator)
{
    // The sign is decided after rounding: -0.004 becomes 0.00 without a sign, while -0.006 becomes
    // -0.01. Values that are not finite print as upper-case words, whatever the precision.
    constexpr TRealCase Cases[] = {
        {"Zero", "%.2f", 0.0, ".", "0.00"},
        {"One", "%.2f", 1.0, ".", "1.00"},
        {"RoundsUp", "%.2f", 128.0 / 255, ".", "0.50"},
        // 0.125 and 0.375 are exact in binary: ties go to the even neighbour.
        {"ExactTieToEvenDown", "%.2f", 0.125, ".", "0.12"},
        {"ExactTieToEvenUp", "%.2f", 0.375, ".", "0.38"},
        // 2.675 is stored as 2.67499999..., so it rounds down.
        {"RoundsTheStoredValue", "%.2f", 2.675, ".", "2.67"},
        {"NoDecimals", "%.0f", 2.5, ".", "2"},
        {"DefaultIsTwoDecimals", "%f", 3.14159, ".", "3.14"},
        {"ManyDecimals", "%.10f", 0.5, ".", "0.5000000000"},
        {"Negative", "%.2f", -1.5, ".", "-1.50"},
        {"NegativeZeroHasNoSign", "%.2f", -0.0, ".", "0.00"},
        {"TinyNegativeHasNoSign", "%.2f", -0.004, ".", "0.00"},
        {"SmallNegativeKeepsSign", "%.2f", -0.006, ".", "-0.01"},
        {"Comma", "%.2f", 0.5, ",", "0,50"},
        {"MultiByteSeparator", "%.2f", 0.5, "\xD9\xAB",
         "0\xD9\xAB"
         "50"},
        {"Huge", "%.0f", 1e20, ".", "100000000000000000000"},
        {"NotANumber", "%.2f", std::numeric_limits<double>::quiet_NaN(), ".", "NAN"},
        {"Infinity", "%.2f", std::numeric_limits<double>::infinity(), ".", "INF"},
        {"NegativeInfinity", "%.2f", -std::numeric_limits<double>::infinity(), ".", "-INF"},
    };
    for (const TRealCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Format::Format(Row.Pattern, {Row.Value}, Row.Separator), Row.Expected);
    }
}

TEST(FormatTest, LargestRealPrintsWhole)
{
    const std::string Text = Format::Format("%.99f", {std::numeric_limits<double>::max()});
    // The largest double has 309 digits before the separator; the separator and 99 decimals
    // follow, so the result has 409 bytes. No digits may be cut off by a buffer of fixed size.
    EXPECT_EQ(Text.size(), 309u + 1 + 99);
    EXPECT_EQ(Text.substr(0, 5), "17976");
}

TEST(FormatTest, RealsOfThreeChannels)
{
    // The separator replaces just the decimal point inside each number. The commas of the pattern
    // are ordinary text and stay.
    EXPECT_EQ(Format::Format("%.2f, %.2f, %.2f", {1.0, 128 / 255.0, 0.0}, ","), "1,00, 0,50, 0,00");
}

TEST(FormatTest, IntegerUnderRealConversionPrintsAsReal)
{
    // An integer is accepted where a real is expected; the reverse is not, as
    // RealUnderIntegerConversionIsCopied shows.
    EXPECT_EQ(Format::Format("%.1f", {3}), "3.0");
}

TEST(FormatTest, TextAndPercent)
{
    EXPECT_EQ(Format::Format("%s is not a correct colour list file: %s", {"a.txt", std::string("bad")}),
              "a.txt is not a correct colour list file: bad");
    EXPECT_EQ(Format::Format("%u%%", {50}), "50%");
    // A doubled percent sign uses up no argument and gives one sign, and the d behind it is plain
    // text.
    EXPECT_EQ(Format::Format("%%d", {}), "%d");
    // A text argument is inserted as it stands, never read as a pattern.
    EXPECT_EQ(Format::Format("[%s]", {"%d %s"}), "[%d %s]");
    EXPECT_EQ(Format::Format("%s", {std::string_view("\xC2\xB0")}), "\xC2\xB0");
}

struct TPatternCase
{
    const char *Name;
    const char *Pattern;
    const char *Expected;
};

TEST(FormatTest, UnknownOrUnmatchedConversionsAreCopied)
{
    // Every pattern gets the arguments 7 and "t".
    constexpr TPatternCase Cases[] = {
        {"UnknownLetter", "%q", "%q"},
        {"LonePercentAtEnd", "x%", "x%"},
        {"MissingArgument", "%d %s %d", "7 t %d"},
        {"ExtraArgumentsIgnored", "%d", "7"},
        {"TooLongPrecision", "%.123f", "%.123f"},
        {"TextUnderInteger", "%d %d", "7 %d"},
        {"NumberUnderText", "%s %s", "%s t"},
        {"PrecisionOnPercent", "%.2%", "%.2%"},
    };
    for (const TPatternCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        // A conversion that does not match still uses up its argument. In "%s %s" the first meets
        // 7 and is copied, then the second receives "t", which gives "%s t".
        EXPECT_EQ(Format::Format(Row.Pattern, {7, "t"}), Row.Expected);
    }
}

TEST(FormatTest, RealUnderIntegerConversionIsCopied)
{
    // Reals are not cut to whole numbers without notice; all three conversions are copied.
    EXPECT_EQ(Format::Format("%d|%u|%x", {1.5, 2.5, 3.5}), "%d|%u|%x");
}

TEST(FormatTest, EmptyPattern)
{
    // Arguments without a conversion are ignored, even when there is no pattern text.
    EXPECT_EQ(Format::Format("", {1, 2}), "");
}

} // namespace
