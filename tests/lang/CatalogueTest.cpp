/*
 * Checks the language catalogue built into the program in two ways. The CatalogueFile tests take
 * the raw embedded text, split it with a strict reader of their own, and compare the sections with
 * the language names and English entries listed here. The reader shares no parsing code with
 * TLanguage, so its result can also serve as the expected values for TLanguage's answers. One test
 * scans the program's sources for the keys they look up. The Catalogue tests exercise TLanguage
 * itself: choosing a language, looking up keys, refusing unknown names, and parsing a small
 * catalogue with irregular spacing and line ends.
 */
#include "lang/GUILang.h"

#include "base/Error.h"
#include "support/ErrorMessage.h"

#include <QByteArray>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The order is that of the sections in the catalogue, not the alphabet: after Turkish come
// Serbian, Chinese (Simplified), Afrikaans and so on. A new language needs its name at the
// matching place and the array size raised, or the size check in SetUp stops the CatalogueFile
// tests.
constexpr std::array<const char *, 34> LanguageNames = {"English",
                                                        "Arabic",
                                                        "Bulgarian",
                                                        "Catalan",
                                                        "Chinese (Traditional)",
                                                        "Croatian",
                                                        "Czech",
                                                        "Danish",
                                                        "Dutch",
                                                        "Finnish",
                                                        "French",
                                                        "German",
                                                        "Greek",
                                                        "Hungarian",
                                                        "Italian",
                                                        "Japanese",
                                                        "Norwegian",
                                                        "Polish",
                                                        "Portuguese",
                                                        "Romanian",
                                                        "Russian",
                                                        "Slovak",
                                                        "Spanish",
                                                        "Swedish",
                                                        "Thai",
                                                        "Turkish",
                                                        "Serbian (Cyrillic)",
                                                        "Serbian (Latin)",
                                                        "Chinese (Simplified)",
                                                        "Afrikaans",
                                                        "Korean",
                                                        "Slovenian",
                                                        "Uyghur",
                                                        "Ukrainian"};

// Key and value are kept apart because the English section may reword a key: "Current Color" is
// looked up but shown as "Selected Colour".
struct TEnglishEntry
{
    // Compared byte for byte with the key in each section, so spelling, letter case and
    // punctuation count here even though TLanguage's lookup ignores ASCII case.
    const char *Key;
    // Compared with the English section alone; the other languages are held only to the key.
    const char *Value;
};

// The English texts the program passes to Translate, in catalogue order, with what English
// shows for each.
// The size follows from the entries, so that a new key needs one line here.
constexpr auto EnglishEntries = std::to_array<TEnglishEntry>({
    {"Options", "Options"},
    {"Zoom", "Zoom"},
    {"Disable", "Disable"},
    {"Auto Copy", "Auto Copy"},
    {"Stay on Top", "Stay on Top"},
    {"Hotkeys", "Hotkeys"},
    {"Colour Wheels", "Colour Wheels"},
    {"Colour List", "Colour List"},
    {"Open", "Open"},
    {"Save As...", "Save As..."},
    {"Clear All", "Clear All"},
    {"Help", "Help"},
    {"Online Help", "Online Help"},
    {"About", "About"},
    {"Copy Value", "Copy Value"},
    {"Copy current colour value to clipboard", "Copy current colour value to clipboard"},
    {"Colour editor and Harmonious colour finder", "Colour editor and Harmonious colour finder"},
    {"Copy to Clipboard", "Copy to Clipboard"},
    {"Delete Colour", "Delete Colour"},
    {"Comment Colour", "Comment Colour"},
    {"Show CSS Code", "Show CSS Code"},
    {"Colour Sample Area", "Colour Sample Area"},
    {"1 Pixel (Precise)", "1 Pixel (Precise)"},
    {"3 by 3 Average", "3 by 3 Average"},
    {"5 by 5 Average", "5 by 5 Average"},
    {"7 by 7 Average", "7 by 7 Average"},
    {"Number of Colours", "Number of Colours"},
    {"Tools", "Tools"},
    {"Text", "Text"},
    {"Select a new hotkey combination by pressing the keys.",
     "Select a new hotkey combination by pressing the keys."},
    {"OK", "OK"},
    {"Cancel", "Cancel"},
    {"Background", "Background"},
    {"Current Color", "Selected Colour"},
    {"Triad", "Triad"},
    {"Complement", "Complementary"},
    {"Version", "Version"},
    {"Licence", "Licence"},
    {"Home Page", "Home page"},
    {"RGB Color Wheel", "RGB Colour Wheel"},
    {"RYB Color Wheel", "RYB Colour Wheel"},
    {"Colour wheel cannot be created for black, white and neutral greys (they do not contain colour), or if "
     "there is no colour picked by the user.",
     "Colour wheel cannot be created for black, white and neutral greys (they do not contain colour), or if "
     "there is no colour picked by the user."},
    {"The hotkey %s is already assigned to another application. Please specify a different hotkey using the "
     "Options menu item.",
     "The hotkey %s is already assigned to another application. Please specify a different hotkey using the "
     "Options menu item."},
    {"Are you sure you want to close Hueloft? All picked colors will be lost unless you saved the color "
     "history.",
     "Are you sure you want to close Hueloft? All picked colours will be lost unless you saved the colour "
     "list."},
    {"Colour capture", "Colour capture"},
    {"Screen freeze", "Screen freeze"},
    {"Hold Ctrl, Alt or Meta with this key: other programs need it for typing.",
     "Hold Ctrl, Alt or Meta with this key: other programs need it for typing."},
    {"AltGr cannot be part of a hotkey.", "AltGr cannot be part of a hotkey."},
    {"This combination is already the other hotkey.", "This combination is already the other hotkey."},
    {"Colour capture and screen freeze have the same hotkey, %s. Please specify a different hotkey using the "
     "Options menu item.",
     "Colour capture and screen freeze have the same hotkey, %s. Please specify a different hotkey using the "
     "Options menu item."},
    {"The stored hotkey %s would take a key that other programs need for typing. Hueloft uses %s instead.",
     "The stored hotkey %s would take a key that other programs need for typing. Hueloft uses %s instead."},
    {"advisory", "advisory"},
    {"Non-text contrast", "Non-text contrast"},
    {"Nearest passing colour", "Nearest passing colour"},
    {"No colour of this hue passes", "No colour of this hue passes"},
    {"Add to list", "Add to list"},
    {"Simulate", "Simulate"},
    {"Normal vision", "Normal vision"},
    {"Protanopia", "Protanopia"},
    {"Deuteranopia", "Deuteranopia"},
    {"Tritanopia", "Tritanopia"},
    {"Achromatopsia", "Achromatopsia"},
    {"The settings file was too large to be read. It has been moved to %s, and Hueloft starts with the "
     "default settings.",
     "The settings file was too large to be read. It has been moved to %s, and Hueloft starts with the "
     "default settings."},
    {"Colour-managed values (sRGB)", "Colour-managed values (sRGB)"},
    {"outside sRGB", "outside sRGB"},
    {"Colour profile", "Colour profile"},
    {"Use Mixed Colour", "Use Mixed Colour"},
    {"Don't ask me again", "Don't ask me again"},
    {"%s is not a correct colour list file: %s", "%s is not a correct colour list file: %s"},
    {"Contrast", "Contrast"},
    {"normal text", "normal text"},
    {"large text", "large text"},
    {"Edit", "Edit"},
    {"Undo", "Undo"},
    {"Redo", "Redo"},
    {"The link %s cannot be opened.", "The link %s cannot be opened."},
    {"No global hotkeys on this desktop", "No global hotkeys on this desktop"},
    {"This desktop gives Hueloft no global hotkeys. To capture a colour or freeze the screen with a key, "
     "bind "
     "the commands \"hueloft capture\" and \"hueloft freeze\" to keys in the desktop's own keyboard shortcut "
     "settings.",
     "This desktop gives Hueloft no global hotkeys. To capture a colour or freeze the screen with a key, "
     "bind "
     "the commands \"hueloft capture\" and \"hueloft freeze\" to keys in the desktop's own keyboard shortcut "
     "settings."},
    {"Pick from Screen", "Pick from Screen"},
    {"To pick a colour from the screen, click the button beside the swatch or press %s. To start picking "
     "with a "
     "key from any program, bind the command \"hueloft freeze\" to a key in the desktop's own keyboard "
     "shortcut "
     "settings.",
     "To pick a colour from the screen, click the button beside the swatch or press %s. To start picking "
     "with a "
     "key from any program, bind the command \"hueloft freeze\" to a key in the desktop's own keyboard "
     "shortcut "
     "settings."},
    {"The desktop has bound no keys to Hueloft's global hotkeys. Assign them keys in the desktop's keyboard "
     "shortcut settings; meanwhile, click the button beside the swatch to pick a colour.",
     "The desktop has bound no keys to Hueloft's global hotkeys. Assign them keys in the desktop's keyboard "
     "shortcut settings; meanwhile, click the button beside the swatch to pick a colour."},
    {"The desktop is asking whether Hueloft may take screenshots. Answer its question to go on picking.",
     "The desktop is asking whether Hueloft may take screenshots. Answer its question to go on picking."},
});

// Has to equal the key in EnglishEntries exactly, since the placeholder test finds the entry with
// a plain comparison. If the wording changes in one place only, that test fails because it finds
// no entry.
constexpr std::string_view HotkeyWarningKey =
    "The hotkey %s is already assigned to another application. "
    "Please specify a different hotkey using the Options menu item.";

// The three bytes that encode U+FEFF in UTF-8. Being a view of the raw bytes, it can be compared
// with the undecoded catalogue text.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// One language as the catalogue has it, with nothing sorted, merged or trimmed.
struct TSection
{
    // The text between the brackets, for example "Serbian (Latin)".
    std::string Name;
    // A list of pairs rather than a map, so that the order of the keys can be tested and a key
    // that occurs twice stays visible.
    std::vector<std::pair<std::string, std::string>> Entries;
};

// Cuts the text at each CR LF pair and drops the pair. "a\r\n\r\nb\r\n" gives "a", "" and "b": an
// empty line in the middle is kept, but the final line end adds no empty line after it. A CR or LF
// on its own stays inside its line.
std::vector<std::string> SplitCrLfLines(std::string_view Text)
{
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    // The next search starts from Start, which the body has already moved past the pair just
    // found; that way two pairs in a row yield an empty line.
    for (std::size_t End = Text.find("\r\n"); End != std::string_view::npos; End = Text.find("\r\n", Start)) {
        Lines.emplace_back(Text.substr(Start, End - Start));
        Start = End + 2;
    }
    // Text after the last line end still counts as a line. When the text ends with CR LF, Start
    // equals the size and nothing is added.
    if (Start < Text.size()) {
        Lines.emplace_back(Text.substr(Start));
    }
    return Lines;
}

// Faults are collected instead of thrown, so one run can report them all and the sections read so
// far remain usable.
struct TCatalogueShape
{
    std::vector<TSection> Sections;
    std::vector<std::string> Faults; // one line each, naming the catalogue line
};

// Reads the catalogue in its exact written form, independently of TLanguage: a header line,
// then sections of "[Name]" and "Key = Value" lines, each section after the first preceded
// by exactly one empty line. Anything else is recorded as a fault.
TCatalogueShape ReadShape(const std::string &Catalogue)
{
    std::string_view Text = Catalogue;
    // Without this the mark would belong to the first line. A missing mark is no fault here; the
    // test of the header line looks for it.
    if (Text.starts_with(ByteOrderMark)) {
        Text.remove_prefix(ByteOrderMark.size());
    }
    const std::vector<std::string> Lines = SplitCrLfLines(Text);
    TCatalogueShape Shape;
    auto Fault = [&](std::size_t Index, const char *What) {
        Shape.Faults.push_back("line " + std::to_string(Index + 1) + ": " + What + ": " + Lines[Index]);
    };
    bool AfterEmptyLine = false;
    // Starts at 1 to pass over the header line, whose text another test checks.
    for (std::size_t Index = 1; Index < Lines.size(); ++Index) {
        const std::string &Line = Lines[Index];
        if (Line.empty()) {
            // Two cases are faults: a second empty line in a row, and an empty line between the
            // header and the first section.
            if (AfterEmptyLine || Shape.Sections.empty()) {
                Fault(Index, "empty line out of place");
            }
            // Set after a fault too, so that each further empty line in the run is reported as
            // well.
            AfterEmptyLine = true;
        } else if (Line.front() == '[' && Line.back() == ']') {
            // The two flags must differ. For the first section Sections is empty, so no empty line
            // may come before it; for later ones Sections is filled, so an empty line must. Equal
            // values are the fault: true and true is a gap before the first section, false and
            // false a later section without one.
            if (AfterEmptyLine == Shape.Sections.empty()) {
                Fault(Index, "sections must be parted by exactly one empty line");
            }
            // A line that both begins with '[' and ends with ']' has at least two characters, so
            // the length cannot wrap below zero; "[]" gives an empty name. The section is stored
            // even after a fault, so that the entries below it have a place to go.
            Shape.Sections.push_back({Line.substr(1, Line.size() - 2), {}});
            AfterEmptyLine = false;
        } else {
            // The first " = " divides the line, so "A = b = c" has the key "A" and the value "b =
            // c". Blanks beyond the one on each side stay in the key or value, where later tests
            // can see them.
            const std::size_t Separator = Line.find(" = ");
            if (AfterEmptyLine || Shape.Sections.empty() || Separator == std::string::npos) {
                // The rejected line is not stored as an entry, so the section may also come up
                // short in the tests that count entries.
                Fault(Index, "not a \"Key = Value\" entry of a section");
            } else {
                Shape.Sections.back().Entries.emplace_back(Line.substr(0, Separator),
                                                           Line.substr(Separator + 3));
            }
            // Cleared after a faulty line as well, so that one misplaced empty line does not turn
            // all the entries after it into faults.
            AfterEmptyLine = false;
        }
    }
    // The loop judges an empty line by what follows it, and after the last line nothing does. Text
    // that ends in two CR LF pairs is caught here.
    if (AfterEmptyLine) {
        Shape.Faults.push_back("the catalogue ends with an empty line");
    }
    return Shape;
}

// Changes the bytes 'A' to 'Z' only, by adding 32: 'K' (75) becomes 'k' (107). The bytes of UTF-8
// letters outside ASCII stay as they are, which matches a lookup where "Über" and "über" are
// different keys.
std::string LowerAscii(std::string Text)
{
    std::transform(Text.begin(), Text.end(), Text.begin(), [](char Character) {
        return Character >= 'A' && Character <= 'Z' ? Character + 32 : Character;
    });
    return Text;
}

// Counts the places where Part begins, moving on by one character after each hit, so overlapping
// hits would count too. "%s uses %s" holds "%s" twice. Callers pass a Part that is not empty.
std::size_t CountOf(std::string_view Text, std::string_view Part)
{
    std::size_t Count = 0;
    for (std::size_t At = Text.find(Part); At != std::string_view::npos; At = Text.find(Part, At + 1)) {
        ++Count;
    }
    return Count;
}

// Reads the embedded catalogue afresh for each test. The tests rely on the checks in SetUp,
// because googletest does not run a test's body after a fatal failure there.
class CatalogueFile : public testing::Test
{
protected:
    void SetUp() override
    {
        Catalogue = TLanguage::EmbeddedCatalogue();
        ASSERT_FALSE(Catalogue.empty()) << "the catalogue resource is not built in";
        // Faults are not asserted here but in a test of their own, so a fault in the layout does
        // not hide what the other tests find.
        Shape = ReadShape(Catalogue);
        Sections = Shape.Sections;
        // Lets the tests index Sections with the positions of LanguageNames and take
        // Sections.front() without checking again.
        ASSERT_EQ(Sections.size(), LanguageNames.size());
    }

    std::string Catalogue;
    TCatalogueShape Shape;
    // A copy of Shape.Sections, for shorter access in the tests.
    std::vector<TSection> Sections;
};

TEST_F(CatalogueFile, HoldsOnlySectionHeadersEntriesAndOneEmptyLineBetweenSections)
{
    for (const std::string &Fault : Shape.Faults) {
        ADD_FAILURE() << Fault;
    }
}

// Compares the raw text, because ReadShape accepts a catalogue without the mark and never looks at
// the header line.
TEST_F(CatalogueFile, StartsWithTheByteOrderMarkAndItsHeaderLine)
{
    EXPECT_TRUE(std::string_view(Catalogue).starts_with(std::string(ByteOrderMark) + ";Language file\r\n"));
}

// Checks the pair from both sides: each CR needs an LF after it and each LF a CR before it.
// ReadShape cuts at whole pairs, so a lone CR or LF inside a value would pass there unnoticed.
TEST_F(CatalogueFile, EndsEveryLineWithCrLfOnly)
{
    for (std::size_t Index = 0; Index < Catalogue.size(); ++Index) {
        if (Catalogue[Index] == '\r') {
            ASSERT_TRUE(Index + 1 < Catalogue.size() && Catalogue[Index + 1] == '\n')
                << "lone CR at " << Index;
        } else if (Catalogue[Index] == '\n') {
            ASSERT_TRUE(Index > 0 && Catalogue[Index - 1] == '\r') << "lone LF at " << Index;
        }
    }
    EXPECT_TRUE(Catalogue.ends_with("\r\n"));
}

TEST_F(CatalogueFile, IsValidUtf8WithoutControlCharacters)
{
    QStringDecoder Decoder(QStringDecoder::Utf8);
    // Converting the result to a QString is what runs the decoder, so hasError() has to be asked
    // afterwards. Holding the result with auto would put the decoding off until later.
    const QString Text = Decoder.decode(QByteArray::fromStdString(Catalogue));
    EXPECT_FALSE(Decoder.hasError());
    for (const QChar Character : Text) {
        // Code units below 0x20 are control characters; of these only CR and LF may occur, so a
        // tab (0x09) fails too.
        if (Character.unicode() < 0x20) {
            ASSERT_TRUE(Character == u'\r' || Character == u'\n')
                << "control character " << int(Character.unicode());
        }
    }
}

TEST_F(CatalogueFile, HoldsTheLanguagesInOrder)
{
    for (std::size_t Index = 0; Index < LanguageNames.size(); ++Index) {
        EXPECT_EQ(Sections[Index].Name, LanguageNames[Index]);
    }
}

TEST_F(CatalogueFile, GivesEveryLanguageTheEnglishKeysInOrder)
{
    for (const TSection &Section : Sections) {
        SCOPED_TRACE(Section.Name);
        // The loop below indexes both lists together, so the lengths must agree first. A language
        // with a missing or extra key ends the test here, under its own name.
        ASSERT_EQ(Section.Entries.size(), EnglishEntries.size());
        for (std::size_t Index = 0; Index < EnglishEntries.size(); ++Index) {
            EXPECT_EQ(Section.Entries[Index].first, EnglishEntries[Index].Key);
        }
    }
}

TEST_F(CatalogueFile, HasNoEmptyOrPaddedValueAndNoAccelerator)
{
    for (const TSection &Section : Sections) {
        SCOPED_TRACE(Section.Name);
        for (const auto &[Key, Value] : Section.Entries) {
            SCOPED_TRACE(Key);
            // Must be fatal, since front() and back() are undefined on an empty string.
            ASSERT_FALSE(Value.empty());
            // Catches a line such as "Key =  x": the split takes one blank on each side of the
            // equals sign and leaves " x" as the value.
            EXPECT_NE(Value.front(), ' ');
            EXPECT_NE(Value.back(), ' ');
            // The English texts carry no '&', so no language marks a menu accelerator either.
            EXPECT_EQ(Value.find('&'), std::string::npos);
        }
    }
}

TEST_F(CatalogueFile, EnglishShowsTheProgramsEnglishTexts)
{
    // The first section is English, as the first name in LanguageNames demands.
    const TSection &English = Sections.front();
    ASSERT_EQ(English.Entries.size(), EnglishEntries.size());
    for (std::size_t Index = 0; Index < EnglishEntries.size(); ++Index) {
        SCOPED_TRACE(EnglishEntries[Index].Key);
        EXPECT_EQ(English.Entries[Index].second, EnglishEntries[Index].Value);
    }
}

TEST_F(CatalogueFile, HotkeyWarningKeepsExactlyOnePlaceholderInEveryLanguage)
{
    for (const TSection &Section : Sections) {
        SCOPED_TRACE(Section.Name);
        const auto Warning = std::find_if(Section.Entries.begin(), Section.Entries.end(),
                                          [](const auto &Entry) { return Entry.first == HotkeyWarningKey; });
        ASSERT_NE(Warning, Section.Entries.end());
        // The value is used as a format: any other '%' would be read as a conversion.
        EXPECT_EQ(CountOf(Warning->second, "%s"), 1u);
        // Together with the check above this leaves no '%' besides the one in "%s". A text such as
        // "100% %s" has one "%s" but two '%' and fails.
        EXPECT_EQ(CountOf(Warning->second, "%"), 1u);
    }
}

TEST_F(CatalogueFile, EveryValueKeepsTheEnglishPlaceholders)
{
    // The values are filled in placeholder by placeholder: a lost or extra one shows the
    // wrong key, or none.
    for (const TSection &Section : Sections) {
        SCOPED_TRACE(Section.Name);
        for (const auto &[Key, Value] : Section.Entries) {
            SCOPED_TRACE(Key);
            // The key is the measure, so the English section is tested as well. Only the numbers
            // are compared: in an entry with two placeholders, such as the one for a stored
            // hotkey, the test does not see which text each stands for.
            EXPECT_EQ(CountOf(Value, "%s"), CountOf(Key, "%s"));
            EXPECT_EQ(CountOf(Value, "%"), CountOf(Key, "%"));
        }
    }
}

TEST_F(CatalogueFile, EveryOtherLanguageTranslatesTheSentences)
{
    const TSection &English = Sections.front();
    // Starts at 1, as English would be equal to itself.
    for (std::size_t SectionIndex = 1; SectionIndex < Sections.size(); ++SectionIndex) {
        const TSection &Section = Sections[SectionIndex];
        SCOPED_TRACE(Section.Name);
        ASSERT_EQ(Section.Entries.size(), English.Entries.size());
        for (std::size_t Index = 0; Index < English.Entries.size(); ++Index) {
            const std::string &EnglishValue = English.Entries[Index].second;
            // Short captions such as "OK", "Zoom" or "Version" are the same word in many
            // languages; a sentence left in English is a forgotten translation.
            if (CountOf(EnglishValue, " ") >= 3) {
                // Three blanks mean four words or more: "3 by 3 Average" must differ from English,
                // while "Show CSS Code", with two blanks, may stay the same.
                EXPECT_NE(Section.Entries[Index].second, EnglishValue) << English.Entries[Index].first;
            }
        }
    }
}

TEST_F(CatalogueFile, EveryLanguageAnswersWithItsValues)
{
    // This local object hides the fixture's string of the same name. It is built from the embedded
    // catalogue, while the expected values come from ReadShape, so the two readers check each
    // other.
    TLanguage Catalogue;
    for (const TSection &Section : Sections) {
        SCOPED_TRACE(Section.Name);
        Catalogue.SetLanguage(Section.Name);
        for (const auto &[Key, Value] : Section.Entries) {
            EXPECT_EQ(Catalogue.Translate(Key), Value);
            EXPECT_EQ(Catalogue.Translate(LowerAscii(Key)), Value);
        }
    }
}

// The string literals passed to Translate or TranslatedText anywhere in the program's
// sources, adjacent literals joined as the compiler joins them. Calls whose argument is not
// a literal (a table's entry) are the table's own tests' concern.
std::vector<std::string> KeysTheProgramLooksUp()
{
    std::vector<std::string> Keys;
    // HUELOFT_SOURCE_DIR must be defined by the build as a string with the source tree's path. If
    // its "src" directory does not exist, the iterator throws and the test fails.
    const std::filesystem::path Sources = std::filesystem::path(HUELOFT_SOURCE_DIR) / "src";
    for (const auto &Entry : std::filesystem::recursive_directory_iterator(Sources)) {
        const std::string Extension = Entry.path().extension().string();
        if (!Entry.is_regular_file() || (Extension != ".cpp" && Extension != ".h")) {
            continue;
        }
        std::ifstream File(Entry.path(), std::ios::binary);
        const std::string Text((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
        // Neither name with its bracket occurs inside the other, so one call is not collected
        // twice.
        for (const std::string_view Call : {"Translate(", "TranslatedText("}) {
            for (std::size_t At = Text.find(Call); At != std::string::npos; At = Text.find(Call, At + 1)) {
                // A letter, digit or underscore just before the match means the end of a longer
                // name, such as "RetryTranslate(", and is skipped. "Language().Translate(" and
                // "::Translate(" count. The cast is needed because isalnum is undefined for
                // negative char values.
                if (At > 0 &&
                    (std::isalnum(static_cast<unsigned char>(Text[At - 1])) || Text[At - 1] == '_')) {
                    continue;
                }
                std::size_t Position = At + Call.size();
                std::string Key;
                // Kept apart from Key, because an empty literal is still a literal.
                bool Literal = false;
                // Each round reads one literal and then looks past white space for another, so
                // \"Pick \" and \"from Screen\" on two lines become one key. Anything but a quote
                // ends the argument, be it a comma, a bracket or a variable's name.
                for (;;) {
                    while (Position < Text.size() &&
                           std::isspace(static_cast<unsigned char>(Text[Position]))) {
                        ++Position;
                    }
                    if (Position >= Text.size() || Text[Position] != '"') {
                        break;
                    }
                    Literal = true;
                    for (++Position; Position < Text.size() && Text[Position] != '"'; ++Position) {
                        // The character after a backslash is taken here, so an escaped quote goes
                        // into the key and does not end the literal.
                        if (Text[Position] == '\\' && Position + 1 < Text.size()) {
                            ++Position;
                            if (Text[Position] == 'x') {
                                std::size_t Digits = 0;
                                // Reads at most two hex digits: for \xC3 Digits is 2 and the byte
                                // 0xC3 is added. Position then rests on the last digit, and the
                                // loop's own step moves past it.
                                const int Value = std::stoi(Text.substr(Position + 1, 2), &Digits, 16);
                                Key += static_cast<char>(Value);
                                Position += Digits;
                                continue;
                            }
                        }
                        Key += Text[Position];
                    }
                    // Steps over the closing quote, so that the search for an adjacent literal
                    // starts behind it.
                    ++Position;
                }
                if (Literal) {
                    // A key looked up in several places is added each time.
                    Keys.push_back(Key);
                }
            }
        }
    }
    return Keys;
}

TEST_F(CatalogueFile, HoldsEveryKeyTheProgramLooksUp)
{
    // A key missing here leaves its text in English in every language.
    const TSection &English = Sections.front();
    const std::vector<std::string> Keys = KeysTheProgramLooksUp();
    // Without a lower limit an empty list would pass the loop below. The number counts calls, not
    // different keys.
    EXPECT_GE(Keys.size(), 40u) << "the sources were not found or not read";
    for (const std::string &Key : Keys) {
        // Ignores ASCII case because Translate does: a source that asks for "options" is served by
        // "Options".
        const bool Found =
            std::any_of(English.Entries.begin(), English.Entries.end(),
                        [&](const auto &Entry) { return LowerAscii(Entry.first) == LowerAscii(Key); });
        EXPECT_TRUE(Found) << "the catalogue lacks \"" << Key << "\"";
    }
}

TEST(Catalogue, ListsTheLanguagesInCatalogueOrderWithoutTheHeaderLine)
{
    const TLanguage Catalogue;
    const std::vector<std::string> Expected(LanguageNames.begin(), LanguageNames.end());
    EXPECT_EQ(Catalogue.SectionNames(), Expected);
}

// Both keys have an English value that differs from the key, so an answer from the English section
// would show. With no language chosen there is no fallback to English.
TEST(Catalogue, ReturnsKeysUnchangedBeforeALanguageIsSet)
{
    const TLanguage Catalogue;
    EXPECT_EQ(Catalogue.CurrentLanguage(), "");
    EXPECT_EQ(Catalogue.Translate("Current Color"), "Current Color");
    EXPECT_EQ(Catalogue.Translate("Complement"), "Complement");
}

TEST(Catalogue, FindsKeysWhateverTheirLetterCase)
{
    struct TCase
    {
        const char *Name;
        const char *Language;
        const char *Key;
        const char *Expected;
    };
    constexpr TCase Cases[] = {
        {"EnglishCurrentColour", "English", "Current Color", "Selected Colour"},
        {"EnglishComplement", "English", "Complement", "Complementary"},
        {"EnglishHomePage", "English", "Home Page", "Home page"},
        {"LowerCaseKey", "English", "options", "Options"},
        {"UpperCaseKey", "English", "CURRENT COLOR", "Selected Colour"},
        {"GermanLowerCaseKey", "German", "options", "Optionen"},
        {"JapaneseMixedCaseKey", "Japanese", "cANCEL", "キャンセル"},
        {"ArabicKey", "Arabic", "Cancel", "إلغاء"},
    };
    // One object goes through all the rows, so each change of language must also replace the texts
    // of the one before.
    TLanguage Catalogue;
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Catalogue.SetLanguage(Row.Language);
        EXPECT_EQ(Catalogue.Translate(Row.Key), Row.Expected);
    }
}

TEST(Catalogue, ReturnsUnknownKeysUnchanged)
{
    struct TCase
    {
        const char *Name;
        const char *Key;
    };
    // The key is not trimmed on lookup, so "Options " is unknown although "Options" exists.
    // Section names and the header line are not keys either.
    constexpr TCase Cases[] = {
        {"NotInTheCatalogue", "Colour Picker"}, {"Empty", ""},
        {"HeaderLine", ";Language file"},       {"SectionName", "English"},
        {"KeyWithTrailingBlank", "Options "},
    };
    TLanguage Catalogue;
    Catalogue.SetLanguage("French");
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Catalogue.Translate(Row.Key), Row.Key);
    }
}

// An empty name is a choice of English, unlike the state before any choice, where CurrentLanguage
// is empty. The second half shows that it replaces German rather than keeping it.
TEST(Catalogue, EmptyNameSelectsEnglish)
{
    TLanguage Catalogue;
    Catalogue.SetLanguage("");
    EXPECT_EQ(Catalogue.CurrentLanguage(), "English");
    Catalogue.SetLanguage("German");
    Catalogue.SetLanguage("");
    EXPECT_EQ(Catalogue.CurrentLanguage(), "English");
    EXPECT_EQ(Catalogue.Translate("Complement"), "Complementary");
}

// Names are matched without regard to ASCII case, but CurrentLanguage returns the caller's
// spelling. Code that compares it with SectionNames has to ignore case as well.
TEST(Catalogue, KeepsALanguageNameInTheLetterCaseItWasGiven)
{
    TLanguage Catalogue;
    Catalogue.SetLanguage("gERMAN");
    EXPECT_EQ(Catalogue.CurrentLanguage(), "gERMAN");
    EXPECT_EQ(Catalogue.Translate("Cancel"), "Abbrechen");
    Catalogue.SetLanguage("serbian (latin)");
    EXPECT_EQ(Catalogue.CurrentLanguage(), "serbian (latin)");
    EXPECT_EQ(Catalogue.Translate("Cancel"), "Otkaži");
}

TEST(Catalogue, RefusesAnUnknownLanguageAndKeepsTheCurrentOne)
{
    struct TCase
    {
        const char *Name;
        const char *Language;
    };
    // Each row is a near miss for the matching: a name in its own language, a blank at the end
    // that is not trimmed, and "Chinese", which only begins two section names.
    constexpr TCase Cases[] = {
        {"NotACatalogueLanguage", "Klingon"},
        {"SettingsDefault", "NoSuchLanguage"},
        {"NativeName", "Deutsch"},
        {"TrailingBlank", "German "},
        {"HeaderLine", ";Language file"},
        {"PartOfAName", "Chinese"},
    };
    TLanguage Catalogue;
    Catalogue.SetLanguage("Dutch");
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TestSupport::ErrorMessage([&] { Catalogue.SetLanguage(Row.Language); }),
                  std::string("No such language: ") + Row.Language);
        // A refused call must change neither the name nor the texts, so both are checked after
        // each row.
        EXPECT_EQ(Catalogue.CurrentLanguage(), "Dutch");
        EXPECT_EQ(Catalogue.Translate("Cancel"), "Annuleren");
    }
}

TEST(Catalogue, ParsesOnlySectionsAndEntries)
{
    // Mixes line ends on purpose. The line for "Quoted" ends in a CR alone: if that did not end a
    // line, "Twice = first" would become part of its value and "TWICE" would find "second". Unlike
    // ReadShape, TLanguage accepts such input and passes over lines it cannot use.
    const TLanguage Catalogue(";Language file\n"
                              "Before = any section\n"
                              "[Empty]\n"
                              "\n"
                              "[Comments only]\n"
                              "; Commented = out\n"
                              "[Demo]\n"
                              "  Spaced Key  =  spaced value  \n"
                              "\tTabbed\t=\tvalue\t\r\n"
                              "Quoted = \"kept\"\r"
                              "Twice = first\n"
                              "twice = second\n"
                              "No equals sign\n"
                              "Equals = a = b\n"
                              "Über = umlaut\n"
                              "; Hidden = comment\n");
    // Chooses the language on a copy, so Catalogue itself stays without one for the loop at the
    // end.
    TLanguage Demo = Catalogue;
    Demo.SetLanguage("demo");
    struct TCase
    {
        const char *Name;
        const char *Key;
        const char *Expected;
    };
    // Where Expected equals Key, the row shows that the line gave no entry, since unknown keys
    // come back unchanged.
    constexpr TCase Cases[] = {
        {"BlanksAroundKeyAndValue", "Spaced Key", "spaced value"},
        {"TabsAroundKeyAndValue", "Tabbed", "value"},
        {"QuotesKept", "Quoted", "\"kept\""},
        {"FirstOfTwoKeysWins", "TWICE", "first"},
        {"SplitAtTheFirstEqualsSign", "Equals", "a = b"},
        {"NonAsciiLetterExact", "Über", "umlaut"},
        {"NonAsciiLetterCaseMatters", "über", "über"},
        {"LineWithoutEqualsSign", "No equals sign", "No equals sign"},
        {"CommentLine", "; Hidden", "; Hidden"},
        {"CommentKeyWithoutMark", "Hidden", "Hidden"},
        {"LineBeforeAnySection", "Before", "Before"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(Demo.Translate(Row.Key), Row.Expected);
    }

    // A section with no entries counts as no language, whether it is empty or holds just comments.
    for (const char *NoLanguage : {"Empty", "Comments only", ";Language file"}) {
        SCOPED_TRACE(NoLanguage);
        TLanguage Other = Catalogue;
        EXPECT_THROW(Other.SetLanguage(NoLanguage), THueloftError);
        EXPECT_EQ(Other.CurrentLanguage(), "");
    }
}

// Language() hands out the same object each time and the free function Translate reads from it, so
// a choice made here outlasts the test. It ends with English chosen, not with the unset state.
TEST(Catalogue, GlobalCatalogueServesTranslate)
{
    EXPECT_EQ(&Language(), &Language());
    Language().SetLanguage("French");
    EXPECT_EQ(Translate("Cancel"), "Annuler");
    EXPECT_EQ(Translate("Current Color"), "Couleur sélectionnée");
    Language().SetLanguage("");
    EXPECT_EQ(Translate("Current Color"), "Selected Colour");
}

} // namespace
