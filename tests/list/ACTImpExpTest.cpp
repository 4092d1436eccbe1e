/*
 * Checks Adobe Color Tables, which store 256 RGB triples without names and optionally a count of
 * the colours in use.
 */
#include "list/ACTImpExp.h"

#include "ListFixtures.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

namespace {

using namespace ListFixtures;

const TNamedColorList RedAndBlue = {{"", Red}, {"", Blue}};

TEST(ACTImpExp, WritesTheTableWithItsCountByteForByte)
{
    EXPECT_EQ(TACTReadWrite::WriteColors(RedAndBlue), Bytes("red-blue.act"));
    EXPECT_EQ(TACTReadWrite::ReadColors(Bytes("red-blue.act")), RedAndBlue);
}

TEST(ACTImpExp, ATableWithoutCountHoldsAll256Colours)
{
    std::string Table(768, '\0');
    // Byte 765 is 255 × 3, the red of the last entry.
    Table[765] = '\x12';
    const TNamedColorList Read = TACTReadWrite::ReadColors(Table);
    // Without a count, black entries are kept too.
    ASSERT_EQ(Read.size(), 256u);
    EXPECT_EQ(Read[0].Color, Black);
    EXPECT_EQ(Read[255].Color, 0x000012u);
}

TEST(ACTImpExp, OtherSizesAndCountsAreRefused)
{
    EXPECT_EQ(TestSupport::ErrorMessage([] { TACTReadWrite::ReadColors(std::string(770, '\0')); }),
              "An Adobe Color Table has 768 or 772 bytes, not 770");
    // The two count bytes 01 01 are 257, one more than the table holds.
    EXPECT_EQ(TestSupport::ErrorMessage(
                  [] { TACTReadWrite::ReadColors(std::string(768, '\0') + "\x01\x01\xFF\xFF"); }),
              "The colour count 257 is more than 256");
}

} // namespace
