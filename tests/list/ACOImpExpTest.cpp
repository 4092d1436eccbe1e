/*
 * Checks reading and writing of Adobe Color files, which hold a version 1 section of bare colours
 * and may add a version 2 section that repeats them with names. Sample files pin the byte layout
 * and the merging of the sections, OneRecord builds tiny files in memory for colour conversion,
 * and cut or damaged copies check that the reader fails only with its own errors. ReadError and
 * WriteError turn a failure into its text so that it can be compared.
 */
#include "list/ACOImpExp.h"

#include "ListFixtures.h"
#include "base/Error.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ListFixtures;

std::string ReadError(std::string_view Bytes)
{
    return TestSupport::ErrorMessage([&] { TACOReadWrite::ReadColors(Bytes); });
}

std::string WriteError(const TNamedColorList &List)
{
    return TestSupport::ErrorMessage([&] { TACOReadWrite::WriteColors(List); });
}

// Bottom entry first, as the save path builds the list: red without name, blue named A.
const TNamedColorList RedAndBlue = {{"", Red}, {"A", Blue}};

TEST(ACOImpExp, WritesTheSixtyTwoByteFile)
{
    // The 62 bytes are 4 + 2 × 10 for version 1 and 4 + 16 + 18 for version 2, where a record adds
    // a 4-byte length and a terminated UTF-16 name: 6 bytes for no name, 8 for "A".
    EXPECT_EQ(TACOReadWrite::WriteColors(RedAndBlue), Bytes("red-blue.aco"));
}

TEST(ACOImpExp, ReadsTheSixtyTwoByteFile)
{
    EXPECT_EQ(TACOReadWrite::ReadColors(Bytes("red-blue.aco")), RedAndBlue);
}

struct TReadCase
{
    const char *Name;
    const char *File;
    TNamedColorList Pairs;
};

// TColor keeps red in its low byte, so 0x000012 is a very dark red. The bytes EF BF BD are U+FFFD,
// the replacement for a surrogate that has no partner.
const TReadCase ReadCases[] = {
    {"VersionOneOnlyHasNoNames", "version1-only.aco", {{"", Red}, {"", Green}, {"", Blue}}},
    {"LastSectionCountsEvenWhenEmpty", "count-zero-last.aco", {}},
    {"ColourSpacesConvert",
     "colour-spaces.aco",
     {{"", Red}, {"", White}, {"", White}, {"", Black}, {"", 0x000012}}},
    {"ANameJoinsAnUnnamedPairAndDuplicateNamesStay", "names.aco", {{"Red", Red}, {"A", Blue}, {"B", Blue}}},
    {"SurrogatesDecode", "surrogates.aco", {{"A\xF0\x9F\x98\x80\xEF\xBF\xBD", Black}}},
};

TEST(ACOImpExp, ReadsSectionsRecordsAndNames)
{
    for (const TReadCase &Row : ReadCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TACOReadWrite::ReadColors(Bytes(Row.File)), Row.Pairs);
    }
}

struct TErrorCase
{
    const char *Name;
    const char *File;
    const char *Message;
};

// A version takes two bytes. One stray byte cannot fill it and is a read error, while two zero
// bytes are read as version 0 and refused for that.
constexpr TErrorCase ErrorCases[] = {
    {"EmptyFileIsRefused", "empty.aco", "The file is empty"},
    {"VersionThree", "bad-version.aco", "Unsupported version: 3"},
    {"ColourSpaceSeven", "bad-colour-space.aco", "Unsupported color space: 7"},
    {"CutInsideARecord", "cut-short.aco", "Stream read error"},
    {"CountBeyondTheRecords", "count-beyond-records.aco", "Stream read error"},
    {"OneStrayByte", "stray-byte.aco", "Stream read error"},
    {"TwoZeroBytesAreVersionZero", "two-zero-bytes.aco", "Unsupported version: 0"},
    {"NameLengthBeyondTheEnd", "name-beyond-end.aco", "Stream read error"},
};

TEST(ACOImpExp, MalformedFilesFailWithTheirMessage)
{
    for (const TErrorCase &Row : ErrorCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ReadError(Bytes(Row.File)), Row.Message);
    }
}

TEST(ACOImpExp, EveryCutOfAGoodFileFailsCleanly)
{
    const std::string Good = Bytes("names.aco");
    // Starts at 1 because an empty file has a message of its own.
    for (std::size_t Size = 1; Size < Good.size(); ++Size) {
        SCOPED_TRACE(Size);
        const std::string Message = ReadError(std::string_view(Good).substr(0, Size));
        // A cut exactly at the end of a section leaves a shorter file that is still valid, so no
        // error is also allowed.
        EXPECT_TRUE(Message == "Stream read error" || Message == "(no error)") << Message;
    }
}

TEST(ACOImpExp, AnyDamagedByteFailsCleanlyOrReads)
{
    // A length or count word turned to 0xFFFF must not make the reader reach past the end.
    const std::string Good = Bytes("names.aco");
    for (std::size_t Position = 0; Position < Good.size(); ++Position) {
        // Both extremes are tried at each position: zero shrinks lengths and counts, 0xFF inflates
        // them.
        for (const char Damage : {'\x00', '\xFF'}) {
            SCOPED_TRACE(Position);
            std::string Damaged = Good;
            Damaged[Position] = Damage;
            try {
                TACOReadWrite::ReadColors(Damaged);
            } catch (const THueloftError &) {
            }
        }
    }
}

struct TRecordCase
{
    const char *Name;
    unsigned Space, W, X, Y, Z;
    TColor Color;
};

// In CMYK records 65535 means no ink and 0 full ink. CMYKHalfBlack has full magenta and half
// black, so red and blue are 255 × 32768 / 65535, about 127.5, giving 0x80. Grey runs from 0 for
// white to 10000 for black, larger values count as black, and 5000 gives 127.
constexpr TRecordCase RecordCases[] = {
    {"RGBTakesTheHighBytes", 0, 0x12FF, 0x3400, 0x56AB, 0xFFFF, 0x563412},
    {"HSBPureRed", 1, 0, 65535, 65535, 0, Red},
    {"HSBBlackAtZeroBrightness", 1, 20000, 65535, 0, 0, Black},
    {"CMYKNoInkIsWhite", 2, 65535, 65535, 65535, 65535, White},
    {"CMYKFullBlackIsBlack", 2, 65535, 65535, 65535, 0, Black},
    {"CMYKHalfBlack", 2, 65535, 0, 65535, 32768, 0x800080},
    {"GreyZeroIsWhite", 8, 0, 0, 0, 0, White},
    {"GreyTenThousandIsBlack", 8, 10000, 0, 0, 0, Black},
    {"GreyBeyondTheScaleIsBlack", 8, 65535, 0, 0, 0, Black},
    {"GreyHalf", 8, 5000, 0, 0, 0, 0x7F7F7F},
};

std::string OneRecord(const TRecordCase &Row)
{
    std::string Bytes;
    // Version 1, a count of 1, then the colour space and its four components: seven words, high
    // byte first, so 0x12FF is written as 12 FF.
    for (const unsigned Word : {1u, 1u, Row.Space, Row.W, Row.X, Row.Y, Row.Z}) {
        Bytes.push_back(static_cast<char>(Word >> 8));
        Bytes.push_back(static_cast<char>(Word & 0xFF));
    }
    return Bytes;
}

TEST(ACOImpExp, RecordsConvertByColourSpace)
{
    for (const TRecordCase &Row : RecordCases) {
        SCOPED_TRACE(Row.Name);
        const TNamedColorList Pairs = TACOReadWrite::ReadColors(OneRecord(Row));
        ASSERT_EQ(Pairs.size(), 1u);
        EXPECT_EQ(Pairs[0].Color, Row.Color);
    }
}

TEST(ACOImpExp, RoundTripKeepsColoursNamesAndDuplicates)
{
    // The list mixes unnamed entries, repeated colours, characters outside ASCII and one beyond
    // the 16-bit range, which needs a surrogate pair.
    const TNamedColorList List = {
        {"", Black}, {"Orange – ß ✓ 😀", Orange}, {"", Orange}, {"sky; sea", Blue}, {"White", White}};
    // The unnamed second orange stays a pair of its own: only a name joins an earlier pair.
    EXPECT_EQ(TACOReadWrite::ReadColors(TACOReadWrite::WriteColors(List)), List);
}

TEST(ACOImpExp, MoreThanTheCountFieldHoldsIsRefused)
{
    TNamedColorList List(TACOReadWrite::MaxColors, TNamedColor{"", Red});
    // The 8 bytes are version and count of both sections. Each unnamed colour takes 10 bytes in
    // the first and 16 in the second.
    EXPECT_EQ(TACOReadWrite::WriteColors(List).size(), 8 + TACOReadWrite::MaxColors * 26);
    List.push_back({"", Blue});
    EXPECT_EQ(WriteError(List), "An ACO file holds at most 65535 colours; this list has 65536.");
}

TEST(ACOImpExp, LongNamesAreCutAtACharacterBoundary)
{
    struct TCase
    {
        const char *Name;
        std::string Text;
        std::size_t Units;
    };
    const std::string Face = "\xF0\x9F\x98\x80"; // two UTF-16 units
    // A name may have 65534 units, which leaves room for the terminator in a 16-bit count. In the
    // third case the pair would end at unit 65535, so both halves go and 65533 remain. In the
    // fourth it ends exactly at 65534 and only the "b" is cut.
    const TCase Cases[] = {
        {"FitsExactly", std::string(65534, 'a'), 65534},
        {"OneUnitTooMany", std::string(65535, 'a'), 65534},
        {"PairAcrossTheLimitIsDropped", std::string(65533, 'a') + Face, 65533},
        {"PairBeforeTheLimitStays", std::string(65532, 'a') + Face + "b", 65534},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const std::string Bytes = TACOReadWrite::WriteColors({{Row.Text, Red}});
        const TNamedColorList Read = TACOReadWrite::ReadColors(Bytes);
        ASSERT_EQ(Read.size(), 1u);
        const std::string &Name = Read[0].Name;
        EXPECT_EQ(Name, Row.Text.substr(0, Name.size())) << "the name is a prefix of the comment";
        // The emoji takes four bytes in UTF-8 but two units in UTF-16, so two are subtracted when
        // it was kept: 65536 bytes are 65534 units.
        const std::size_t Units = Name.size() - (Name.find(Face) != std::string::npos ? 2 : 0);
        EXPECT_EQ(Units, Row.Units);
        EXPECT_EQ(Name.find("\xEF\xBF\xBD"), std::string::npos) << "no half of a pair was kept";
    }
}

TEST(ACOImpExp, InvalidUTF8InANameIsWrittenAsReplacement)
{
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one. The byte FF never occurs in valid UTF-8.
    const TNamedColorList Read = TACOReadWrite::ReadColors(TACOReadWrite::WriteColors({{"a\xFF"
                                                                                        "b",
                                                                                        Red}}));
    ASSERT_EQ(Read.size(), 1u);
    EXPECT_EQ(Read[0].Name, "a\xEF\xBF\xBD"
                            "b");
}

} // namespace
