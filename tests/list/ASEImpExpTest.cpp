/*
 * Checks reading and writing of Adobe Swatch Exchange files, a header followed by counted blocks
 * that each state their own length. Sample files cover the normal cases. For the malformed ones,
 * small helpers put files together from big-endian pieces, so that a single length, count or tag
 * can be made wrong while the rest stays valid.
 */
#include "list/ASEImpExp.h"

#include "ListFixtures.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace {

using namespace ListFixtures;

// Big-endian pieces of hand-made files.
std::string Word(unsigned Value)
{
    return {static_cast<char>(Value >> 8), static_cast<char>(Value & 0xFF)};
}
std::string Long(std::uint32_t Value)
{
    return Word(Value >> 16) + Word(Value & 0xFFFF);
}
std::string Float(float Value)
{
    // The bits of the float are taken as an integer and then written high byte first: 1.0 is
    // 0x3F800000, so the bytes are 3F 80 00 00.
    return Long(std::bit_cast<std::uint32_t>(Value));
}
std::string Header(std::uint32_t Count)
{
    // Signature, version 1.0 as two words, then the number of blocks.
    return "ASEF" + Word(1) + Word(0) + Long(Count);
}
// A colour block with a one-unit name "A".
std::string ColorBlock(const std::string &Model, const std::string &Floats)
{
    // The name length of 2 counts the "A" and its terminating zero. Model is a four-character tag,
    // padded with a space for "RGB ", and the last word is the colour type.
    const std::string Body = Word(2) + Word('A') + Word(0) + Model + Floats + Word(2);
    // The length covers the body only, not the six bytes of type and length before it; for an RGB
    // colour it is 24.
    return Word(0x0001) + Long(static_cast<std::uint32_t>(Body.size())) + Body;
}

const TNamedColorList RedAndBlue = {{"", Red}, {"A", Blue}};

TEST(ASEImpExp, WritesRGBEntriesByteForByte)
{
    EXPECT_EQ(TASEReadWrite::WriteColors(RedAndBlue), Bytes("red-blue.ase"));
    EXPECT_EQ(TASEReadWrite::ReadColors(Bytes("red-blue.ase")), RedAndBlue);
}

TEST(ASEImpExp, ReadsEveryModelAndFlattensGroups)
{
    // Groups leave no entries of their own: their name is put before the names of the colours
    // inside. Ink is 0 to 1 here with 1 as full, so magenta and yellow at 1 make red.
    const TNamedColorList Expected = {
        {"Out", Orange},          // RGB, global
        {"Brand: Ink", Red},      // CMYK 0 1 1 0, spot
        {"Brand: Paper", White},  // Lab L 1 (100), a 0, b 0
        {"Brand: Mid", 0x808080}, // Gray 0.5 is 127.5, rounded half to even
        {"Brand", Blue},          // an unnamed entry takes the group's name
        {"Clipped", 0x0000FF},    // 2, -1 and NaN clip to 255, 0 and 0; the unknown block before is skipped
    };
    EXPECT_EQ(TASEReadWrite::ReadColors(Bytes("models.ase")), Expected);
}

struct TMalformedCase
{
    const char *Name;
    std::string File;
    const char *Message;
};

TEST(ASEImpExp, MalformedFilesFailWithTheirReason)
{
    const std::string Good = ColorBlock("RGB ", Float(1) + Float(0) + Float(0));
    // Each row breaks one rule. An impossible block count is refused as such, before a missing
    // block is reported. NamePastTheBlock claims 100 units in a block of 4 bytes,
    // TooShortForItsModel gives CMYK three of its four values, and blocks left over after the
    // count are an error rather than ignored. Messages number the blocks from 1.
    const TMalformedCase Cases[] = {
        {"Empty", "", "Bad signature: not an Adobe Swatch Exchange file"},
        {"BadSignature", "ASEX" + Word(1) + Word(0) + Long(0),
         "Bad signature: not an Adobe Swatch Exchange file"},
        {"HeaderCutShort", "ASEF" + Word(1), "The file ends inside its header"},
        {"OtherVersion", "ASEF" + Word(2) + Word(0) + Long(0), "Unsupported version: 2.0"},
        {"HugeCount", Header(0xFFFFFFFF) + Good, "The block count 4294967295 is more than the file can hold"},
        {"BlockPastTheEnd", Header(1) + Good.substr(0, Good.size() - 1),
         "Block 1 runs past the end of the file"},
        {"SecondBlockMissing", Header(2) + Good + Word(1), "Block 2 runs past the end of the file"},
        {"NamePastTheBlock", Header(1) + Word(1) + Long(4) + Word(100) + Word('A'),
         "The name of block 1 runs past the block"},
        {"UnknownModel", Header(1) + ColorBlock("XYZ\x01", Float(0) + Float(0) + Float(0)),
         "Unknown colour model \"XYZ\\x01\""},
        {"TooShortForItsModel", Header(1) + ColorBlock("CMYK", Float(0) + Float(0) + Float(0)),
         "Block 1 is too short for its content"},
        {"BlocksBeyondACountOfZero", Header(0) + Good, "The file holds more than its block count of 0"},
        {"BytesAfterTheCountedBlocks", Header(1) + Good + Good,
         "The file holds more than its block count of 1"},
    };
    for (const TMalformedCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TestSupport::ErrorMessage([&] { TASEReadWrite::ReadColors(Row.File); }), Row.Message);
    }
}

TEST(ASEImpExp, AGroupNameCannotBeMultipliedAcrossManyColours)
{
    // The length is 60000 letters and the terminator, still within 16 bits.
    std::string Name = Word(60001);
    for (int Unit = 0; Unit < 60000; ++Unit) {
        Name += Word('g');
    }
    Name += Word(0);
    // The 201 blocks are the start of the group and 200 colours.
    std::string File = Header(201) + Word(0xC001) + Long(static_cast<std::uint32_t>(Name.size())) + Name;
    // A name length of 0 makes each colour take over the group's name. Blocks of 18 bytes would
    // thus each cost 60000 letters, 12 million in all from a file of about 120 KB, so the reader
    // has to limit the total and not just the single name.
    const std::string Body = Word(0) + "Gray" + Float(0.5f) + Word(2);
    for (int Color = 0; Color < 200; ++Color) {
        File += Word(0x0001) + Long(static_cast<std::uint32_t>(Body.size())) + Body;
    }
    EXPECT_EQ(TestSupport::ErrorMessage([&] { TASEReadWrite::ReadColors(File); }),
              "The colour names in this file are too long");
}

TEST(ASEImpExp, LongNamesAreCutAtACharacterBoundary)
{
    // 65533 units, then a character of two units that would end past the limit.
    const std::string Name = std::string(65533, 'a') + "\xF0\x9F\x98\x80";
    const TNamedColorList Read = TASEReadWrite::ReadColors(TASEReadWrite::WriteColors({{Name, Red}}));
    ASSERT_EQ(Read.size(), 1u);
    // The pair is dropped whole, which leaves 65533 units although one more would fit.
    EXPECT_EQ(Read[0].Name, std::string(65533, 'a'));
}

} // namespace
