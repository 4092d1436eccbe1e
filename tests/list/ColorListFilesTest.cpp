/*
 * Pins down how colour lists pass between files and memory: which format a path leads to, what
 * opening and saving do with order, comments and bytes, and what is refused. The two format tables
 * feed the naming tests. Round trips save a sample list into a temporary folder, reopen it and
 * compare, while the locale, limit and stop tests work on byte strings through ColorListFileBytes
 * and ReadColorList without a disk file. In the loops, SCOPED_TRACE puts the current row or file
 * into the failure message.
 */
#include "list/ColorListFiles.h"

#include "ListFixtures.h"
#include "base/Error.h"
#include "list/ColorListModel.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ListFixtures;

// The opened list is thrown away, since callers compare only the message of the error that the
// open raised.
std::string OpenError(const std::string &Path)
{
    return TestSupport::ErrorMessage([&] { OpenColorListFile(Path); });
}

struct TReaderCase
{
    const char *Name;
    const char *Path;
    TListFileFormat Format;
};

// Case is ignored and only the last part of the path counts, so "/a.gpl/list" has no extension and
// falls back to Text. An unknown extension falls back the same way. CSS and SCSS have writers but
// no reader, so their names end up at Text too.
constexpr TReaderCase ReaderCases[] = {
    {"Text", "/a/list.txt", TListFileFormat::Text},
    {"TextUpperCase", "/a/LIST.TXT", TListFileFormat::Text},
    {"NoExtension", "/a/list", TListFileFormat::Text},
    {"OtherExtension", "/a/list.htm", TListFileFormat::Text},
    {"ACO", "/a/swatches.aco", TListFileFormat::ACO},
    {"ACOMixedCase", "/a/swatches.AcO", TListFileFormat::ACO},
    {"GPL", "/a/palette.gpl", TListFileFormat::GPL},
    {"GPLUpperCase", "/a/PALETTE.GPL", TListFileFormat::GPL},
    {"ExtensionOfTheFolderDoesNotCount", "/a.gpl/list", TListFileFormat::Text},
    {"ASE", "/a/swatches.ASE", TListFileFormat::ASE},
    {"ACT", "/a/table.act", TListFileFormat::ACT},
    {"PAL", "/a/pixels.Pal", TListFileFormat::PAL},
    {"HEX", "/a/pixels.hex", TListFileFormat::HEX},
    {"JSON", "/a/tokens.json", TListFileFormat::JSON},
    {"CSSHasNoReader", "/a/colours.css", TListFileFormat::Text},
    {"SCSSHasNoReader", "/a/colours.scss", TListFileFormat::Text},
};

// The paths need not exist, as the choice is made before anything is opened.
TEST(ColorListFiles, TheNameAloneChoosesTheReader)
{
    for (const TReaderCase &Row : ReaderCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ReaderFormatForPath(Row.Path), Row.Format);
    }
}

struct TWriterCase
{
    const char *Name;
    const char *Path;
    // Empty when no writer fits. Unlike reading, saving has no fallback to Text, so a name such as
    // "out.png" or plain "out" yields no format.
    std::optional<TListFileFormat> Format;
};

// "out.jsonp" is here to show that an extension has to match as a whole: beginning with ".json" is
// not enough.
const TWriterCase WriterCases[] = {
    {"Text", "out.txt", TListFileFormat::Text},  {"Htm", "out.htm", TListFileFormat::HTML},
    {"Html", "out.HTML", TListFileFormat::HTML}, {"ACO", "out.aco", TListFileFormat::ACO},
    {"GPL", "out.Gpl", TListFileFormat::GPL},    {"NoExtension", "out", std::nullopt},
    {"ASE", "out.ase", TListFileFormat::ASE},    {"ACT", "out.ACT", TListFileFormat::ACT},
    {"PAL", "out.pal", TListFileFormat::PAL},    {"HEX", "out.hex", TListFileFormat::HEX},
    {"CSS", "out.css", TListFileFormat::CSS},    {"SCSS", "out.scss", TListFileFormat::SCSS},
    {"JSON", "out.json", TListFileFormat::JSON}, {"JSONP", "out.jsonp", std::nullopt},
    {"Unknown", "out.png", std::nullopt},
};

TEST(ColorListFiles, TheExtensionChoosesTheWriterOnTheCommandLine)
{
    for (const TWriterCase &Row : WriterCases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(WriterFormatForPath(Row.Path), Row.Format);
    }
}

// The entries are checked by position, so putting a new filter among the first four breaks this
// test even if the table stays complete.
TEST(ColorListFiles, SaveFiltersAreInTheirOrder)
{
    EXPECT_EQ(SaveFilters[0].Format, TListFileFormat::Text);
    EXPECT_TRUE(SaveFilters[0].Translated);
    EXPECT_STREQ(SaveFilters[1].Pattern, "*.htm");
    EXPECT_EQ(SaveFilters[2].Format, TListFileFormat::ACO);
    EXPECT_STREQ(SaveFilters[3].Description, "GPL");
}

TEST(ColorListFiles, ACOOpensWithTheLastColourOnTop)
{
    const TColorListData Data = OpenColorListFile(Path("red-blue.aco"));
    // Colors runs from the top of the list down, which is the reverse of the file: Red is read
    // first and Blue last, giving {Blue, Red}.
    EXPECT_EQ(Data.Colors, (std::vector<TColor>{Blue, Red}));
    EXPECT_EQ(Data.Comments.GetComment(Blue), "A");
    // A colour without a comment gives an empty string, not an error.
    EXPECT_EQ(Data.Comments.GetComment(Red), "");
}

TEST(ColorListFiles, GPLOpensWithTheLastColourOnTop)
{
    const TColorListData Data = OpenColorListFile(Path("colours.gpl"));
    EXPECT_EQ(Data.Colors, (std::vector<TColor>{Blue, Red}));
    EXPECT_EQ(Data.Comments.GetComment(Blue), "A");
}

TEST(ColorListFiles, PairsOfOneColourMergeTheirNames)
{
    // The pairs are in file order and the list is built from the last one back. Red first gets "B"
    // from the third pair, then "A" from the first is joined on with "; ", giving "B; A". The
    // empty name of Blue adds nothing.
    const TColorListData Data = ListFromNamedColors({{"A", Red}, {"", Blue}, {"B", Red}});
    EXPECT_EQ(Data.Colors, (std::vector<TColor>{Red, Blue, Red}));
    EXPECT_EQ(Data.Comments.GetComment(Red), "B; A") << "merged from the last pair to the first";
}

// A text list under an .aco name has to go to the ACO reader and fail there, which proves that the
// bytes have no say in the choice.
TEST(ColorListFiles, ContentIsNotSniffed)
{
    TTemporaryFolder Folder;
    const std::filesystem::path TextAsACO = Folder.File("list.aco");
    // The copied text starts with two letters F, each the byte 0x46 or 70. As one word they make
    // 70 * 256 + 70 = 17990, the version number in the expected message.
    std::filesystem::copy_file(Path("orange-saved.txt"), TextAsACO);
    // "FF" read as a big-endian word is 0x4646.
    EXPECT_EQ(OpenError(TextAsACO.string()), "Unsupported version: 17990");
}

TEST(ColorListFiles, AMissingFileFailsWithItsReason)
{
    const std::string Message = OpenError(Path("no-such-file.txt"));
    EXPECT_NE(Message, "(no error)");
    // Only the file name is looked for, because the rest of the text may differ between systems.
    EXPECT_NE(Message.find("no-such-file.txt"), std::string::npos) << Message;
}

TEST(ColorListFiles, AFailedOpenLeavesTheListAsItWas)
{
    TColorListModel Model;
    // A reference to the model's own store, so the checks below see any change that an open makes
    // to it.
    TComments &Comments = Model.Comments();
    Model.AddCurrentColor(Green);
    Comments.SetComment(Green, "kept", false);
    for (const char *Name : {"leading-space.txt", "bad-version.aco", "cut-short.aco", "bare-sign.gpl"}) {
        SCOPED_TRACE(Name);
        // The window's open path: replace the list only after the whole file was read.
        try {
            TColorListData Data = OpenColorListFile(Path(Name));
            // Reached only once the open has returned a complete list. A throwing reader skips
            // this line, which is what keeps the green entry and its comment in place.
            Model.ReplaceAll(std::move(Data.Colors), std::move(Data.Comments));
            // An exception of another type is not caught below and fails the test as well.
            ADD_FAILURE() << "the file opened";
        } catch (const THueloftError &) {
        }
        EXPECT_EQ(Model.Colors(), (std::vector<TColor>{Green}));
        EXPECT_EQ(Comments.GetComment(Green), "kept");
    }
}

// A list that every readable format can hold: duplicates, a shared comment, an empty one.
struct TSampleList
{
    // Orange stands twice on purpose. Comments belong to colours, not to entries, so a format that
    // writes a name beside each entry hands the reader the same name twice, and it must still come
    // back once.
    std::vector<TColor> Colors = {Orange, Blue, Black, Orange, White, Red};
    TComments Comments;
    TSampleList()
    {
        // Holds characters beyond ASCII, to test the encoding, and "; ", the same text that joins
        // merged names, to show that a comment containing it comes back whole.
        Comments.SetComment(Orange, "Orange – ß ✓; warm", false);
        Comments.SetComment(Blue, "sky", false);
    }
};

TEST(ColorListFiles, EveryReadableFormatRoundTrips)
{
    const TSampleList Sample;
    TTemporaryFolder Folder;
    for (const char *Name : {"list.txt", "list.aco", "list.gpl", "list.ase", "list.json"}) {
        SCOPED_TRACE(Name);
        const std::string File = Folder.File(Name).string();
        // Dereferencing the result is valid because each name in the loop has an extension with a
        // writer. With an unknown one the optional would be empty and this would be undefined
        // behaviour.
        SaveColorListFile(File, *WriterFormatForPath(Name), Sample.Colors, Sample.Comments, {});
        const TColorListData Data = OpenColorListFile(File);
        EXPECT_EQ(Data.Colors, Sample.Colors);
        // Black, White and Red have no comment, so this also checks that the reader invents none.
        for (const TColor Color : Sample.Colors) {
            EXPECT_EQ(Data.Comments.GetComment(Color), Sample.Comments.GetComment(Color));
        }
    }
}

// LC_NUMERIC of a comma-decimal locale for as long as it lives, as Qt's application object
// sets it from a German user's environment.
class TCommaDecimalLocale
{
public:
    TCommaDecimalLocale()
    {
        // A null locale only asks for the current setting. The returned text may be overwritten by
        // the next setlocale call, so it is copied into FOld before the locale changes.
        const char *Old = std::setlocale(LC_NUMERIC, nullptr);
        FOld = Old ? Old : "C";
        // Both conditions count: the locale must be installed, and its decimal point must really
        // be a comma. Otherwise the test would pass without testing anything.
        FActive = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr &&
                  std::string_view(std::localeconv()->decimal_point) == ",";
    }
    // The locale belongs to the whole process, so leaving it changed would affect the tests that
    // run afterwards.
    ~TCommaDecimalLocale() { std::setlocale(LC_NUMERIC, FOld.c_str()); }
    // A copy would restore the old locale a second time, at the end of its own life.
    TCommaDecimalLocale(const TCommaDecimalLocale &) = delete;
    TCommaDecimalLocale &operator=(const TCommaDecimalLocale &) = delete;

    bool Active() const { return FActive; }

private:
    std::string FOld;
    bool FActive = false;
};

// A number parser that follows the locale stops at the point in "0.5" and yields 0. The readers
// therefore have to parse decimals without regard to LC_NUMERIC.
TEST(ColorListFiles, FormatsWithDecimalsReadTheSameUnderACommaDecimalLocale)
{
    const TCommaDecimalLocale Locale;
    ASSERT_TRUE(Locale.Active()) << "the locale de_DE.UTF-8 is missing; as root, with the package "
                                    "locales installed: localedef -i de_DE -f UTF-8 de_DE.UTF-8";
    // The bytes match the fractions below: 0.5 * 255 = 127.5 rounds to 128 or 0x80, 0.25 * 255 =
    // 63.75 rounds to 64 or 0x40, and 1.0 gives 0xFF.
    const TColor Violet = JoinColor(MakeRGB(0x80, 0x40, 0xFF));
    const std::string Components = R"({"violet": {"$type": "color", "$value": )"
                                   R"({"colorSpace": "srgb", "components": [0.5, 0.25, 1.0]}}})";
    // The same three values in exponent form, with small and capital E: 5e-1 is 0.5, 2.5E-1 is
    // 0.25 and 1e0 is 1.
    const std::string Exponents = R"({"violet": {"$type": "color", "$value": )"
                                  R"({"colorSpace": "srgb", "components": [5e-1, 2.5E-1, 1e0]}}})";
    TComments NoComments;
    // Written while the comma locale is active, so this case covers the writer as well as the
    // reader.
    const std::string ASE = ColorListFileBytes(TListFileFormat::ASE, {Violet}, NoComments, {}, "list.ase");
    struct TCase
    {
        const char *Name;
        std::string Bytes;
        TListFileFormat Format;
    };
    const TCase Cases[] = {
        {"JSONComponents", Components, TListFileFormat::JSON},
        {"JSONExponents", Exponents, TListFileFormat::JSON},
        {"ASEFractions", ASE, TListFileFormat::ASE},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(ReadColorList(Row.Bytes, Row.Format).Colors, std::vector<TColor>{Violet});
    }
}

// These formats carry colours only. Order and duplicates must survive, while the comment "sky" on
// Blue is expected to be lost.
TEST(ColorListFiles, FormatsWithoutNamesRoundTripTheColours)
{
    const TSampleList Sample;
    TTemporaryFolder Folder;
    for (const char *Name : {"list.act", "list.pal", "list.hex"}) {
        SCOPED_TRACE(Name);
        const std::string File = Folder.File(Name).string();
        SaveColorListFile(File, *WriterFormatForPath(Name), Sample.Colors, Sample.Comments, {});
        const TColorListData Data = OpenColorListFile(File);
        EXPECT_EQ(Data.Colors, Sample.Colors);
        EXPECT_EQ(Data.Comments.GetComment(Blue), "");
    }
}

// Ties three tables together: the extension table, the save filters and the pattern string of the
// open dialog. A format added to just one of them fails here.
TEST(ColorListFiles, TheExtensionTableAgreesWithTheDialogs)
{
    std::string Patterns;
    for (const TListFileExtension &Entry : ListFileExtensions) {
        EXPECT_EQ(IsReadableFormat(Entry.Format), Entry.Readable) << Entry.Extension;
        if (Entry.Readable) {
            // The first pattern gets no separator and later ones get ";" in front. The result is
            // compared as one string, so the order of the readable entries matters too.
            Patterns += std::string(Patterns.empty() ? "" : ";") + "*" + Entry.Extension;
        }
        // Matching goes by format, not by extension, so .htm and .html can share one filter.
        const bool Saved =
            std::any_of(SaveFilters.begin(), SaveFilters.end(),
                        [&](const TSaveFilter &Filter) { return Filter.Format == Entry.Format; });
        EXPECT_TRUE(Saved) << Entry.Extension << " has a save filter";
    }
    EXPECT_EQ(Patterns, OpenFilterPatterns);
}

// Saving, opening and saving again must reach a fixed point. That holds even for the formats that
// drop comments, because their second save has nothing further to lose.
TEST(ColorListFiles, SavingTwiceGivesTheSameBytes)
{
    const TSampleList Sample;
    TTemporaryFolder Folder;
    for (const char *Name :
         {"list.txt", "list.aco", "list.gpl", "list.ase", "list.act", "list.pal", "list.hex", "list.json"}) {
        SCOPED_TRACE(Name);
        const std::string File = Folder.File(Name).string();
        const TListFileFormat Format = *WriterFormatForPath(Name);
        SaveColorListFile(File, Format, Sample.Colors, Sample.Comments, {});
        // Taken before the second save, which overwrites the same file.
        const std::string First = FileBytes(File);
        const TColorListData Data = OpenColorListFile(File);
        SaveColorListFile(File, Format, Data.Colors, Data.Comments, {});
        EXPECT_EQ(FileBytes(File), First);
    }
}

TEST(ColorListFiles, TheChosenFormatDecidesNotTheName)
{
    TTemporaryFolder Folder;
    const std::string File = Folder.File("text.gpl").string();
    SaveColorListFile(File, TListFileFormat::Text, {Red}, TComments(), {});
    // Hex pairs with a CR LF ending, and no GPL header in spite of the .gpl name.
    EXPECT_EQ(FileBytes(File), "FF 00 00\r\n");
}

TEST(ColorListFiles, GPLNameLineComesFromThePath)
{
    TTemporaryFolder Folder;
    const std::string File = Folder.File("my.colours.gpl").string();
    SaveColorListFile(File, TListFileFormat::GPL, {Red}, TComments(), {});
    // Only the last extension is dropped, so "my.colours.gpl" gives "my.colours". The tab after
    // the numbers is written even without a comment, since the GPL reader takes only lines with
    // that tab as colours.
    EXPECT_EQ(FileBytes(File), "GIMP Palette\r\nName: my.colours\r\n#\r\n255 0 0\t\r\n");
}

// These formats can be saved but not read. The refusal comes from the format passed in, however
// plausible the text is.
TEST(ColorListFiles, HTMLAndCSSCannotBeOpened)
{
    EXPECT_THROW(ReadColorList("<html>", TListFileFormat::HTML), THueloftError);
    EXPECT_THROW(ReadColorList(":root {}", TListFileFormat::CSS), THueloftError);
    EXPECT_THROW(ReadColorList("$a: #000;", TListFileFormat::SCSS), THueloftError);
}

// Checks both sides of the limit: 256 colours are saved and 257 throw.
TEST(ColorListFiles, AnACTOfMoreThan256ColoursIsRefused)
{
    TTemporaryFolder Folder;
    const std::string File = Folder.File("long.act").string();
    EXPECT_NO_THROW(
        SaveColorListFile(File, TListFileFormat::ACT, std::vector<TColor>(256, Red), TComments(), {}));
    EXPECT_THROW(
        SaveColorListFile(File, TListFileFormat::ACT, std::vector<TColor>(257, Red), TComments(), {}),
        THueloftError);
}

TEST(ColorListFiles, AnACOTooLongIsRefusedAndNothingIsWritten)
{
    TTemporaryFolder Folder;
    const std::string File = Folder.File("long.aco").string();
    // One more than 65535, the largest count a 16-bit field can hold. It is still below the 100000
    // entries allowed in a list, so it is the format that refuses.
    const std::vector<TColor> Colors(65536, Red);
    EXPECT_THROW(SaveColorListFile(File, TListFileFormat::ACO, Colors, TComments(), {}), THueloftError);
    // The length has to be checked before the file is created, or an empty or partial file would
    // be left behind.
    EXPECT_FALSE(std::filesystem::exists(File));

    // The second half repeats the refusal over an existing file, which must not be truncated
    // first.
    SaveColorListFile(File, TListFileFormat::ACO, {Blue}, TComments(), {});
    const std::string Before = FileBytes(File);
    EXPECT_THROW(SaveColorListFile(File, TListFileFormat::ACO, Colors, TComments(), {}), THueloftError);
    EXPECT_EQ(FileBytes(File), Before) << "an earlier file stays as it was";
}

// Palettes written by other programs, kept beside the project (not inside it).
struct TForeignCase
{
    const char *File;
    // With a count of 0 the two fields below are not compared.
    std::size_t Count;
    TColor Top; // the file's last colour
    const char *TopComment;
};

// A TColor has red in its low byte, so the values read backwards against web notation: 0x2B0DAF is
// the colour whose own name in the file is "#af0d2b".
constexpr TForeignCase ForeignCases[] = {
    {"Zeldman-v1.aco", 6, 0xDDEEEE, ""},
    {"arne-v20-16.aco", 16, 0xEFDCB2, "CloudBlu"},
    {"454306_iColorpalette.aco", 170, 0x2B0DAF, "#af0d2b"},
    {"Material-Palette.aco", 256, 0xFFFFFF, "ffffff"},
    {"davis-colors-concrete-pigments.aco", 59, 0x52738C, "Yosemite Brown 641"},
    {"Default.gpl", 23, 0xFFFFFF, "White"},
    {"3M-Scotchlite-Serie-580_680.gpl", 11, 0x1E1C1C, "580_680-85"},
    // Only lines with a tab after the numbers are colour lines.
    {"Caramel.gpl", 1, 0x303030, "grey19"},
    {"atari-800xl-palette.gpl", 0, 0, ""},
    {"pear36-sep-rn.gpl", 0, 0, ""},
};

TEST(ColorListFiles, PalettesOfOtherProgramsOpen)
{
    const std::filesystem::path Folder = HUELOFT_FIXTURES_DIR "/foreign";
    // Stops here with one clear message instead of failing once for each palette in the table.
    ASSERT_TRUE(std::filesystem::is_directory(Folder)) << Folder.string() << " is missing from the checkout";
    for (const TForeignCase &Row : ForeignCases) {
        SCOPED_TRACE(Row.File);
        const TColorListData Data = OpenColorListFile((Folder / Row.File).string());
        EXPECT_EQ(Data.Colors.size(), Row.Count);
        // Calling front() on an empty vector is undefined, and two of the palettes are expected to
        // open with no colours.
        if (!Data.Colors.empty()) {
            EXPECT_EQ(Data.Colors.front(), Row.Top);
            EXPECT_EQ(Data.Comments.GetComment(Data.Colors.front()), Row.TopComment);
        }
    }
}

// Every reader that can hold more colours than a list may take refuses the colour beyond
// the limit, saying what the limit is; a list at the limit still opens.
TEST(ColorListFiles, AFileOfMoreColoursThanAListHoldsIsRefused)
{
    // Size must be at least 1, because the comment goes to the first entry. The multiplier is odd,
    // so the low 24 bits differ for all indexes below 2^24 and the list has no duplicates. Index 0
    // gives colour 0.
    const auto ListOf = [](std::size_t Size) {
        TColorListData List;
        for (std::size_t Index = 0; Index < Size; ++Index) {
            List.Colors.push_back(static_cast<TColor>(Index * 2654435761u) & 0xFFFFFF);
        }
        List.Comments.SetComment(List.Colors.front(), "named", false);
        return List;
    };
    const TColorListData AtTheLimit = ListOf(MaxListEntries);
    const TColorListData BeyondIt = ListOf(MaxListEntries + 1);
    const TColorTextStyle Style{TDisplayType::HTML, "."};
    // ACO and ACT are left out because their own limits, tested above, lie below that of a list,
    // so they cannot hold a file long enough.
    for (const TListFileFormat Format : {TListFileFormat::Text, TListFileFormat::GPL, TListFileFormat::ASE,
                                         TListFileFormat::PAL, TListFileFormat::HEX, TListFileFormat::JSON}) {
        SCOPED_TRACE(static_cast<int>(Format));
        const std::string Fits =
            ColorListFileBytes(Format, AtTheLimit.Colors, AtTheLimit.Comments, Style, "");
        EXPECT_EQ(ReadColorList(Fits, Format).Colors.size(), MaxListEntries);
        // Called outside the error check, so the writer itself must accept one colour too many.
        // The limit is enforced on reading.
        const std::string TooMany = ColorListFileBytes(Format, BeyondIt.Colors, BeyondIt.Comments, Style, "");
        EXPECT_EQ(TestSupport::ErrorMessage([&] { ReadColorList(TooMany, Format); }),
                  "A colour list holds at most 100000 colours; this file has more");
    }
}

TEST(ColorListFiles, AReadAskedToStopThrowsInsteadOfDeliveringAList)
{
    std::stop_source Stop;
    // Requested before the read starts, so even a file of one line has to look at the token before
    // it returns a list.
    Stop.request_stop();
    EXPECT_THROW(ReadColorList("FF 00 00\r\n", TListFileFormat::Text, Stop.get_token()), TListReadStopped);
    EXPECT_THROW(ReadColorList("ff0000\r\n", TListFileFormat::HEX, Stop.get_token()), TListReadStopped);
    // The same bytes read normally without a token, which shows that the throw above came from the
    // stop request. Red is the low byte, hence 0x0000FF.
    EXPECT_EQ(ReadColorList("ff0000\r\n", TListFileFormat::HEX).Colors, std::vector<TColor>{0x0000FF});
}

} // namespace
