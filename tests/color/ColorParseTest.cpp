/*
 * Defines which typed texts ParseColorText accepts as a colour and which it refuses with nullopt.
 * Two forms count: six hexadecimal digits with an optional prefix, and three numbers from 0 to 255
 * separated by blanks or commas. Tables of text and expected result go through CheckEntries, one
 * table per topic: prefixes, separators, number syntax, quotes and unusual bytes. Very long texts
 * and single bytes are tried last. A refused entry is an ordinary result, so the tests expect no
 * exception.
 */
#include "color/ColorModels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

// Computes the packed value without JoinColor, as a constant expression that the constexpr tables
// can hold. Color(255, 128, 0) is 255 + 32768 = 33023, or 0x0080FF.
constexpr TColor Color(int R, int G, int B)
{
    return static_cast<TColor>(R + 256 * G + 65536 * B);
}

struct TEntryCase
{
    const char *Name;
    // A view carries its own length, so a row can contain NUL bytes.
    std::string_view Text;
    std::optional<TColor> Expected;
};

void CheckEntries(const TEntryCase *Begin, const TEntryCase *End)
{
    for (const TEntryCase *Row = Begin; Row != End; ++Row) {
        SCOPED_TRACE(Row->Name);
        EXPECT_EQ(ParseColorText(Row->Text), Row->Expected);
    }
}

// Deduces the table's length from the array type, so adding a row needs no count to be updated.
// The call inside has two arguments and therefore goes to the pointer version, not back here.
template <std::size_t Count>
void CheckEntries(const TEntryCase (&Cases)[Count])
{
    CheckEntries(Cases, Cases + Count);
}

// Has the full optional type, so it fits the table field and compares directly with the parser's
// result.
constexpr std::optional<TColor> Rejected = std::nullopt;

TEST(ColorParseTest, HexadecimalForms)
{
    // The prefix is an optional # followed by an optional 0x, in that order, and exactly six
    // digits must follow. Six digits mean hexadecimal even if all are decimal: 123456 is RGB(18,
    // 52, 86). Control characters and blanks are trimmed at both ends, but 0x7F is not.
    constexpr TEntryCase Cases[] = {
        {"HashLowerCase", "#ff8000", Color(255, 128, 0)},
        {"ZeroXUpperCase", "0XFF8000", Color(255, 128, 0)},
        {"ZeroXLowerCase", "0xff8000", Color(255, 128, 0)},
        {"BareWithBlanksAround", "  FF8000 \t", Color(255, 128, 0)},
        {"HashThenZeroX", "#0xff8000", Color(255, 128, 0)},
        {"MixedCase", "#fF80aA", Color(255, 128, 0xAA)},
        {"SixDecimalDigitsAreHex", "123456", Color(0x12, 0x34, 0x56)},
        {"Black", "000000", Color(0, 0, 0)},
        {"ControlCharactersTrimmed", "\x01\x1F#FF8000\x1F", Color(255, 128, 0)},
        {"DeleteIsNotTrimmed", "#FF8000\x7F", Rejected},
        {"ZeroXThenHash", "0x#FF8000", Rejected},
        {"TwoHashes", "##FF8000", Rejected},
        {"FiveDigits", "#FF800", Rejected},
        {"SevenDigits", "#FF80001", Rejected},
        {"ThreeDigitShorthand", "#F80", Rejected},
        {"NotHex", "#GG8000", Rejected},
        {"DollarMarkIsNotAPrefix", "$FF8000", Rejected},
        {"BlankInside", "#FF 8000", Rejected},
        {"PrefixOnly", "#", Rejected},
        {"ZeroXOnly", "0x", Rejected},
        {"HashZeroXOnly", "#0x", Rejected},
    };
    CheckEntries(Cases);
}

TEST(ColorParseTest, ThreeNumbers)
{
    // One comma, with or without blanks around it, or a run of blanks separates two items. Two
    // commas leave an empty item between them, and a comma at the end leaves an empty fourth one,
    // so both are refused. "12 3 4" also has six characters, but its blanks rule out the
    // hexadecimal form. A 0x at the very start belongs to that form, which is why "0x10 0x20 0x30"
    // fails.
    constexpr TEntryCase Cases[] = {
        {"CommaAndBlank", "255, 128, 0", Color(255, 128, 0)},
        {"Blanks", "255 128 0", Color(255, 128, 0)},
        {"Commas", "255,128,0", Color(255, 128, 0)},
        {"SixCharactersNotHex", "12 3 4", Color(12, 3, 4)},
        {"BlankBeforeComma", "1 ,2 ,3", Color(1, 2, 3)},
        {"BlanksAroundCommas", "1 , 2 , 3", Color(1, 2, 3)},
        {"RunsOfBlanks", "1    2\t\t3", Color(1, 2, 3)},
        {"LineBreaksAreBlanks", "1\r\n2\n3", Color(1, 2, 3)},
        {"BlanksAroundTrimmed", "  1 2 3  ", Color(1, 2, 3)},
        {"Extremes", "0 255 0", Color(0, 255, 0)},
        {"AllMaximal", "255,255,255", Color(255, 255, 255)},
        {"PrefixBeforeNumbers", "#255, 128, 0", Rejected},
        {"ZeroXPrefixBeforeNumbers", "0x10 0x20 0x30", Rejected},
        {"OutOfRange", "256, 0, 0", Rejected},
        {"Negative", "-1, 0, 0", Rejected},
        {"TwoNumbers", "1, 2", Rejected},
        {"FourNumbers", "1, 2, 3, 4", Rejected},
        {"EmptyMiddleItem", "1,,3", Rejected},
        {"EmptyItemBetweenBlankedCommas", "1 , , 3", Rejected},
        {"TrailingComma", "1, 2, 3,", Rejected},
        {"TrailingCommaAndBlank", "1, 2, 3, ", Rejected},
        {"LeadingComma", ",1,2", Rejected},
        {"CssForm", "rgb(1, 2, 3)", Rejected},
        {"Decimals", "1.5 2 3", Rejected},
        {"Fractions", "1.00, 0.50, 0.00", Rejected},
        {"Letters", "a b c", Rejected},
        {"PercentSigns", "10% 20% 30%", Rejected},
        {"Empty", "", Rejected},
        {"OnlyBlanks", " \t\r\n ", Rejected},
        {"OneNumber", "33023", Rejected},
    };
    CheckEntries(Cases);
}

TEST(ColorParseTest, IntegerSyntaxOfTheThreeNumbers)
{
    // An item is an optional sign, an optional radix mark and digits, in that order. The marks are
    // $, x or 0x for hexadecimal, % for binary and & for octal: &377 is 3 * 64 + 7 * 8 + 7 = 255.
    // A minus sign is accepted as long as the value is zero. Numbers beyond 32 bits must be
    // refused and not wrapped into the range, while leading zeros may run to any length.
    constexpr TEntryCase Cases[] = {
        {"DollarHex", "$FF $80 $0", Color(255, 128, 0)},
        {"LowerXHex", "xff x80 x0", Color(255, 128, 0)},
        {"UpperXHex", "XFF X80 X0", Color(255, 128, 0)},
        {"ZeroXHexAfterTheFirst", "16 0x20 0X30", Color(16, 32, 48)},
        {"Binary", "%11111111 %10000000 %0", Color(255, 128, 0)},
        {"Octal", "&377 &200 &0", Color(255, 128, 0)},
        {"Signs", "+1 -0 +0", Color(1, 0, 0)},
        {"SignBeforeRadixMark", "-$0 +$10 +%1", Color(0, 16, 1)},
        {"LeadingZeros", "000000000000000000000000255 007 0", Color(255, 7, 0)},
        {"RadixMarkWithoutDigits", "$ 1 2", Rejected},
        {"ZeroXWithoutDigits", "1 0x 2", Rejected},
        {"SignAlone", "+ 1 2", Rejected},
        {"DoubleSign", "--1 0 0", Rejected},
        {"SignAfterRadixMark", "$-1 0 0", Rejected},
        {"BinaryDigitTooLarge", "%2 0 0", Rejected},
        {"OctalDigitTooLarge", "&8 0 0", Rejected},
        {"DecimalWithHexDigit", "1A 0 0", Rejected},
        {"NegativeHex", "-$1 0 0", Rejected},
        {"Int32Maximum", "2147483647 0 0", Rejected},
        {"Int32Overflow", "2147483648 0 0", Rejected},
        {"Int32Minimum", "-2147483648 0 0", Rejected},
        {"HexAllBits", "$FFFFFFFF 0 0", Rejected},
        {"HugeNumber", "99999999999999999999999999999 0 0", Rejected},
        {"TrailingLetter", "1 2 3q", Rejected},
    };
    CheckEntries(Cases);
}

TEST(ColorParseTest, QuotedItems)
{
    // Quotes group characters into one item, so "1 2" in quotes is a single item and not a number.
    // A closing quote ends the item even without a separator after it. A doubled quote inside
    // stands for one quote character, and a quote in the middle of an unquoted item is an ordinary
    // character; neither can be part of a number.
    constexpr TEntryCase Cases[] = {
        {"QuotedNumbers", "\"1\" \"2\" \"3\"", Color(1, 2, 3)},
        {"QuotedWithCommas", "\"1\",\"2\",\"3\"", Color(1, 2, 3)},
        {"BlanksInsideQuotesAreTrimmed", "\" 1 \", 2, 3", Color(1, 2, 3)},
        {"QuotedItemHoldsASeparator", "\"1 2\" 3", Rejected},
        {"TextAfterClosingQuoteIsTheNextItem", "\"1\"2 3", Color(1, 2, 3)},
        {"DoubledQuoteIsAQuote", "\"1\"\"\" 2 3", Rejected},
        {"EmptyQuoted", "\"\" 2 3", Rejected},
        {"UnclosedQuoteRunsToTheEnd", "\"1 2 3", Rejected},
        {"QuoteInsideUnquotedItem", "1\"2 3 4", Rejected},
    };
    CheckEntries(Cases);
}

TEST(ColorParseTest, StrangeBytes)
{
    using namespace std::string_view_literals;
    // Some literals are split because an escape would otherwise swallow the digits after it: \0
    // followed by 2 would be read as the single character \02. The sv suffix keeps the bytes after
    // a NUL, where a plain C string would end. NUL counts as a blank, but the UTF-8 no-break space
    // and 0x7F do not.
    constexpr TEntryCase Cases[] = {
        {"NulIsABlank",
         "1\0"
         "2\0"
         "3"sv,
         Color(1, 2, 3)},
        {"NulsAroundAreTrimmed", "\0#FF8000\0"sv, Color(255, 128, 0)},
        {"NulInsideHex",
         "#FF\0"
         "800"sv,
         Rejected},
        {"InvalidUTF8", "\xFF\xFE\xFD 1 2", Rejected},
        {"TruncatedUTF8AfterNumbers", "1 2 3\xC3", Rejected},
        {"InvalidUTF8OfHexLength", "\xFF\xFF\xFF\xFF\xFF\xFF", Rejected},
        {"FullWidthDigits", "\xEF\xBC\x91 2 3", Rejected},
        {"NoBreakSpaceIsNotABlank",
         "1\xC2\xA0"
         "2 3",
         Rejected},
        {"DeleteIsNotABlank",
         "1\x7F"
         "2 3",
         Rejected},
    };
    CheckEntries(Cases);
}

TEST(ColorParseTest, LongInputs)
{
    // Ten thousand commas mean as many empty items; the text must be refused without running out
    // of stack or buffer.
    EXPECT_EQ(ParseColorText(std::string(10000, ',')), Rejected);
    EXPECT_EQ(ParseColorText("1" + std::string(10000, ' ') + "2 3"), Color(1, 2, 3));
    EXPECT_EQ(ParseColorText(std::string(10000, ' ') + "#FF8000" + std::string(10000, '\t')),
              Color(255, 128, 0));
    // More digits than any integer type holds, yet the value is 1, so length alone must not count
    // as overflow.
    EXPECT_EQ(ParseColorText(std::string(10000, '0') + "1 2 3"), Color(1, 2, 3));
    EXPECT_EQ(ParseColorText("1 2 " + std::string(100000, '9')), Rejected);
    // One opening quote followed by 50,000 doubled quotes: the item never closes and runs to the
    // end of the text.
    EXPECT_EQ(ParseColorText("\"" + std::string(100000, '"')), Rejected);
    EXPECT_EQ(ParseColorText(std::string(100000, '1')), Rejected);

    std::string ManyItems;
    // Each item is a valid number and the first three would make a colour, but the surplus has to
    // turn the whole entry down.
    for (int Index = 0; Index < 10000; ++Index) {
        ManyItems += "1 ";
    }
    EXPECT_EQ(ParseColorText(ManyItems), Rejected);
}

TEST(ColorParseTest, EveryByteAloneOrRepeatedIsSafe)
{
    for (int Byte = 0; Byte < 256; ++Byte) {
        SCOPED_TRACE(Byte);
        // Where char is signed, bytes from 128 up become negative here, which tests that the
        // parser classifies such characters correctly.
        const char Character = static_cast<char>(Byte);
        // One byte can be neither six digits nor three numbers. The two calls after it discard
        // their results because these depend on the byte: "1 2 5" is a colour, "1 2 z" is not.
        EXPECT_EQ(ParseColorText(std::string(1, Character)), Rejected);
        (void)ParseColorText(std::string(30, Character));
        (void)ParseColorText("1 2 " + std::string(1, Character));
    }
}

} // namespace
