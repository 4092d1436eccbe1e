/*
 * Checks that colour lists written as JSON design tokens can be read by another JSON parser and by
 * ReadColors itself, and which tokens ReadColors accepts, names, resolves or rejects. Reading goes
 * through JSONText, whose string and number rules are tested here directly because their edge
 * cases are hard to reach through a token file. Failures are compared by exact message, and syntax
 * errors carry a byte position that counts from 1.
 */
#include "list/DesignTokens.h"

#include "ListFixtures.h"
#include "list/JSONText.h"
#include "support/ErrorMessage.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace ListFixtures;

TEST(DesignTokens, WritesTokensThatAnyJSONParserReads)
{
    // The first name holds a quote, a line feed, a backslash and a control character, all of which
    // JSON strings must escape. Its token key is reduced to "sky-blue", so the full name survives
    // only in the description. The second entry has no name and gets a key from its position,
    // "color-2".
    const TNamedColorList List = {{"Sky \"blue\"\n\\ \x01", Blue}, {"", Red}};
    const std::string Written = TDesignTokens::WriteColors(List);
    const std::string Start =
        "{\r\n  \"sky-blue\": {\r\n    \"$type\": \"color\",\r\n    \"$value\": \"#0000ff\",\r\n"
        "    \"$description\": \"Sky \\\"blue\\\"\\n\\\\ \\u0001\"\r\n  },\r\n";
    EXPECT_EQ(Written.substr(0, Start.size()), Start);
    QJsonParseError Error;
    // Qt's parser acts as an independent reader: a mistake shared by WriteColors and ReadColors
    // would pass the round trip below but not this check.
    const QJsonDocument Document =
        QJsonDocument::fromJson(QByteArray(Written.data(), static_cast<qsizetype>(Written.size())), &Error);
    ASSERT_EQ(Error.error, QJsonParseError::NoError) << Written;
    const QJsonObject Token = Document.object().value("sky-blue").toObject();
    EXPECT_EQ(Token.value("$value").toString(), QStringLiteral("#0000ff"));
    EXPECT_EQ(Token.value("$description").toString().toStdString(), List[0].Name);
    // A missing description and an empty one both read as an empty QString here, so this line does
    // not fix which of the two is written.
    EXPECT_EQ(Document.object().value("color-2").toObject().value("$description").toString(), QString());
    EXPECT_EQ(TDesignTokens::ReadColors(Written), List);
    EXPECT_EQ(TDesignTokens::ReadColors(TDesignTokens::WriteColors({})), TNamedColorList{});
}

// A token without a description or comment is named by its dotted path. The group's type passes
// down to its tokens, so those under "space" are dropped as dimensions. An untyped token counts as
// a colour when its value reads as one, and is skipped without an error when it does not, as with
// "bold".
TEST(DesignTokens, ReadsGroupsTypesValueFormsAndReferences)
{
    // In "object" the component 0.5 becomes 127.5 of 255 and rounds up to 128, the 0x80 of Orange.
    // In "hex" the given hex value wins over the components, hence White and not red. In "alpha"
    // the last two digits are dropped. "link" takes the colour of brand.primary but keeps its own
    // path as name.
    const std::string File = R"({
  "brand": {
    "$type": "color",
    "primary": { "$value": "#FF8000", "$description": "Primary" },
    "short": { "$value": "#00f" },
    "alpha": { "$value": "#ff000080" },
    "object": { "$value": { "colorSpace": "srgb", "components": [1, 0.5, 0] } },
    "hex": { "$value": { "colorSpace": "display-p3", "components": [1, 0, 0], "hex": "#ffffff" } },
    "link": { "$value": "{brand.primary}" }
  },
  "space": { "$type": "dimension", "small": { "$value": "4px" } },
  "untyped": { "$value": "#000000" },
  "untypedText": { "$value": "bold" },
  "legacy": { "red": { "value": "#f00", "type": "color", "comment": "Old red" } }
})";
    const TNamedColorList Expected = {
        {"Primary", Orange},  {"brand.short", Blue},  {"brand.alpha", Red}, {"brand.object", Orange},
        {"brand.hex", White}, {"brand.link", Orange}, {"untyped", Black},   {"Old red", Red},
    };
    EXPECT_EQ(TDesignTokens::ReadColors(File), Expected);
}

// Published token files, read as their own values say.
TEST(DesignTokens, ReadsPublishedTokenFiles)
{
    // The expected values have blue in the high byte, so 0xF0FAFF stands for the file's #FFFAF0.
    const TNamedColorList Colors = {
        {"colors.black", 0x000000},      {"colors.white", 0xFFFFFF},      {"colors.orange.100", 0xF0FAFF},
        {"colors.orange.200", 0xC8EBFE}, {"colors.orange.300", 0x8DD3FB}, {"colors.orange.400", 0x55ADF6},
        {"colors.orange.500", 0x3689ED}, {"colors.orange.600", 0x206BDD}, {"colors.orange.700", 0x2156C0},
        {"colors.orange.800", 0x21429C}, {"colors.orange.900", 0x1E347B},
    };
    EXPECT_EQ(TDesignTokens::ReadColors(Bytes("style-dictionary-colors.json")), Colors);
    // Names that differ only in letter case, such as light and Light, stay separate entries, and
    // file order is kept.
    const TNamedColorList Base = {
        {"color.base.gray.light", 0xCCCCCC},  {"color.base.gray.Light", 0xDDDDDD},
        {"color.base.gray.medium", 0x999999}, {"color.base.gray.Medium", 0xAAAAAA},
        {"color.base.gray.dark", 0x111111},   {"color.base.red", Red},
        {"color.base.green", Green},
    };
    EXPECT_EQ(TDesignTokens::ReadColors(Bytes("style-dictionary-base.json")), Base);
}

struct TMalformedCase
{
    const char *Name;
    // A std::string rather than a pointer, because the TooDeep row builds its text at run time.
    std::string File;
    const char *Message;
};

TEST(DesignTokens, MalformedFilesFailWithTheirReason)
{
    // Positions name the first byte that cannot be accepted: in the TrailingComma row the closing
    // brace is byte 9, and an unterminated three-byte text fails at byte 4, just past its end.
    // TooDeep fails at the 101st bracket, so 100 levels are allowed. A reference to a missing
    // token is reported with its target, while a loop gets the general message for the token where
    // reading began. The J in one raw string is needed because its text contains a parenthesis
    // followed by a quote.
    const TMalformedCase Cases[] = {
        {"Empty", "", "Not valid JSON: unexpected end at byte 1"},
        {"NotAnObject", "[1, 2]", "The file is not a JSON object of design tokens"},
        {"TrailingComma", R"({"a": 1,})", "Not valid JSON: a member name was expected at byte 9"},
        {"TextAfter", "{} {}", "Not valid JSON: text after the value at byte 4"},
        {"Unterminated", R"({"a)", "Not valid JSON: unterminated string at byte 4"},
        {"TooDeep", std::string(200, '[') + std::string(200, ']'),
         "Not valid JSON: nesting too deep at byte 101"},
        {"UnreadableColour", R"J({"a": {"$type": "color", "$value": "rgb(0 0 0)"}})J",
         "The colour token a has no colour value that can be read"},
        {"MissingReference", R"({"a": {"$type": "color", "$value": "{b}"}})",
         "The colour token a refers to {b}, which is no colour token"},
        {"ReferenceLoop",
         R"({"a": {"$type": "color", "$value": "{b}"}, "b": {"$type": "color", "$value": "{a}"}})",
         "The colour token a has no colour value that can be read"},
    };
    for (const TMalformedCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TestSupport::ErrorMessage([&] { TDesignTokens::ReadColors(Row.File); }), Row.Message);
    }
}

// Each token name would repeat the 50000-byte group name, so 200 tokens would need about 10
// million bytes of names from a file of some 55 thousand bytes. The read has to fail instead of
// building them.
TEST(DesignTokens, ALongGroupNameCannotBeMultipliedAcrossManyTokens)
{
    std::string File = "{\"" + std::string(50000, 'g') + "\": {\"$type\": \"color\"";
    for (int Token = 0; Token < 200; ++Token) {
        File += ", \"t" + std::to_string(Token) + "\": {\"$value\": \"#000\"}";
    }
    File += "}}";
    EXPECT_EQ(TestSupport::ErrorMessage([&] { TDesignTokens::ReadColors(File); }),
              "The colour names in this file are too long");
}

TEST(DesignTokens, StringEscapesDecodeToUTF8)
{
    const JSONText::TValue Value = JSONText::Parse(R"("a\u00e9\ud83d\ude00\ud800\n\/")");
    EXPECT_EQ(Value.String, "a\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD\n/");
}

TEST(DesignTokens, NumbersReadAsJSONWritesThem)
{
    // The digits and the exponent pull in opposite directions, so the sign of the exponent alone
    // cannot decide the result. Tiny is 1e-401 times 1e5, or 1e-396, which is too small for a
    // double and reads as 0. Huge is 1e400 times 1e-50, or 1e350, which is too large and reads as
    // infinity.
    const std::string Tiny = "0." + std::string(400, '0') + "1e+5";
    const std::string Huge = "1" + std::string(400, '0') + "e-50";
    const double Infinity = std::numeric_limits<double>::infinity();
    struct TCase
    {
        const char *Name;
        std::string Text;
        double Number;
    };
    const TCase Cases[] = {
        {"Fraction", "0.5", 0.5},
        {"NegativeZero", "-0", -0.0},
        {"Exponent", "1E2", 100},
        {"FractionAndNegativeExponent", "2.5e-1", 0.25},
        {"BeyondTheLargest", "1e400", Infinity},
        {"BeyondTheLargestNegative", "-1e400", -Infinity},
        {"BelowTheSmallest", "1e-400", 0},
        {"BelowTheSmallestNegative", "-1e-400", -0.0},
        {"ManyZerosThenAPositiveExponent", Tiny, 0},
        {"ManyDigitsThenANegativeExponent", Huge, Infinity},
        {"AnExponentBeyondAnyCount", "1e99999999999999999999", Infinity},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const JSONText::TValue Value = JSONText::Parse(Row.Text);
        ASSERT_EQ(Value.Kind, JSONText::TValue::TKind::Number);
        EXPECT_EQ(Value.Number, Row.Number);
        // -0.0 and 0.0 compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(Value.Number), std::signbit(Row.Number));
    }
    EXPECT_EQ(TestSupport::ErrorMessage([] { JSONText::Parse("[1.]"); }),
              "Not valid JSON: digits were expected after the decimal point at byte 4");
    EXPECT_EQ(TestSupport::ErrorMessage([] { JSONText::Parse("[1e+]"); }),
              "Not valid JSON: digits were expected in the exponent at byte 5");
    EXPECT_EQ(TestSupport::ErrorMessage([] { JSONText::Parse("[-x]"); }),
              "Not valid JSON: unexpected character at byte 3");
}

} // namespace
