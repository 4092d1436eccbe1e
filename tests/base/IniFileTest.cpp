/*
 * Checks TIniFile as a document that is parsed, read, changed and written back as text. Parse
 * keeps lines it cannot use as settings, so ToText can return them in their old places. Lookups
 * ignore letter case and fall back to the caller's default or to nullopt. Most tests compare the
 * whole text after a write, because the order and spelling of untouched lines matter as much as
 * the values.
 */
#include "base/IniFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(IniFileTest, NamesOfSectionsAndKeysIgnoreLetterCase)
{
    const TIniFile Ini = TIniFile::Parse("[main]\r\nautocopy=1\r\nCOLORCHART=5\r\n");
    EXPECT_TRUE(Ini.HasSection("Main"));
    EXPECT_TRUE(Ini.HasSection("MAIN"));
    EXPECT_TRUE(Ini.ReadBool("Main", "AutoCopy", false));
    EXPECT_EQ(Ini.ReadInteger("MAIN", "ColorChart", 0), 5);
    // A name has to match in full, so the beginning of a section name is not enough.
    EXPECT_FALSE(Ini.HasSection("Mai"));
}

TEST(IniFileTest, ReadingAndWritingAgainKeepsEverythingInOrder)
{
    struct TCase
    {
        const char *Name;
        const char *Text;
    };
    // These texts already have \r\n line ends and no blanks around names and values. ToText writes
    // in that form, so other input would not come back unchanged. Comments, keys without a section
    // and lines without an equal sign must survive even though no lookup returns them.
    const TCase Cases[] = {
        {"Empty", ""},
        {"SettingsFile", "[Main]\r\nAutoCopy=0\r\nColorChart=0\r\nHotkey=32856\r\nLanguage=English\r\n"},
        {"UnknownSectionsAndKeys",
         "[Other]\r\nX=1\r\n[Main]\r\nFuture=abc\r\nZoomState=2\r\n[Zebra]\r\nY=\r\n"},
        {"CommentsAndBlankLines",
         "; header\r\n\r\n[Main]\r\n; note=not a key\r\n# also=a note\r\nA=1\r\n\r\n[B]\r\n"},
        {"KeysBeforeAnySection", "Orphan=1\r\n[Main]\r\nA=2\r\n"},
        {"ValueWithEqualSigns", "[Main]\r\nFormula=a=b=c\r\n"},
        {"LineWithoutEqualSign", "[Main]\r\njust some words\r\nA=1\r\n"},
        {"UnicodeText", "[Fran\xC3\xA7"
                        "ais]\r\nHelp=Aide \xE2\x80\x94 \xC3\xA0 propos\r\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(TIniFile::Parse(Row.Text).ToText(), Row.Text);
    }
}

TEST(IniFileTest, ReadsEveryLineEndAndKeepsTheByteOrderMarkApart)
{
    struct TCase
    {
        const char *Name;
        const char *Text;
    };
    // Seven spellings of the same content: each must give the same section and values, and the
    // same text when written.
    const TCase Cases[] = {
        {"CrLf", "[Main]\r\nA=1\r\nB=two\r\n"},
        {"Lf", "[Main]\nA=1\nB=two\n"},
        {"Cr", "[Main]\rA=1\rB=two\r"},
        {"Mixed", "[Main]\r\nA=1\nB=two\r"},
        {"NoFinalLineEnd", "[Main]\r\nA=1\r\nB=two"},
        {"ByteOrderMark", "\xEF\xBB\xBF[Main]\r\nA=1\r\nB=two\r\n"},
        {"BlanksAroundNamesAndValues", "  [ Main ]  \r\n  A  =  1  \r\n\tB\t=\ttwo\t\r\n"},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        const TIniFile Ini = TIniFile::Parse(Row.Text);
        EXPECT_EQ(Ini.SectionNames(), std::vector<std::string>{"Main"});
        EXPECT_EQ(Ini.ReadInteger("Main", "A", 0), 1);
        EXPECT_EQ(Ini.ReadString("Main", "B", ""), "two");
        // The mark is expected just where the input had one; the rest of the text is brought to
        // one form.
        const std::string Mark = std::string_view(Row.Text).starts_with("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "";
        EXPECT_EQ(Ini.ToText(), Mark + "[Main]\r\nA=1\r\nB=two\r\n");
    }
}

TEST(IniFileTest, TwoByteOrderMarksReadTheSameAfterAWrite)
{
    const std::string Text = "\xEF\xBB\xBF\xEF\xBB\xBF[Main]\r\nA=1\r\n";
    const TIniFile Ini = TIniFile::Parse(Text);
    EXPECT_EQ(Ini.ToText(), Text);
    // No particular value is demanded for A, only the same one before and after. If writing
    // dropped one mark, the second would become the first, and the file could read differently.
    EXPECT_EQ(TIniFile::Parse(Ini.ToText()).ReadInteger("Main", "A", 0), Ini.ReadInteger("Main", "A", 0));
    EXPECT_EQ(TIniFile::Parse(Ini.ToText()).SectionNames(), Ini.SectionNames());
}

TEST(IniFileTest, KeysBeforeTheFirstSectionBelongToNoSection)
{
    const TIniFile Ini = TIniFile::Parse("Orphan=1\r\n[Main]\r\nA=2\r\n");
    EXPECT_EQ(Ini.Value("Main", "Orphan"), std::nullopt);
    // An empty section name is no way to reach such keys either, although ToText keeps their
    // lines.
    EXPECT_EQ(Ini.Value("", "Orphan"), std::nullopt);
    EXPECT_EQ(Ini.KeyNames("Main"), std::vector<std::string>{"A"});
}

TEST(IniFileTest, CommentLinesHoldNoKeys)
{
    // A comment sign counts even after leading blanks, as the line with B shows.
    const TIniFile Ini = TIniFile::Parse("[Main]\r\n;A=1\r\n  # B=2\r\nC=3\r\n");
    EXPECT_EQ(Ini.KeyNames("Main"), std::vector<std::string>{"C"});
    EXPECT_EQ(Ini.Value("Main", ";A"), std::nullopt);
}

TEST(IniFileTest, ValueIsEverythingAfterTheFirstEqualSign)
{
    const TIniFile Ini = TIniFile::Parse("[Main]\r\nFormula = a=b = c \r\nEmpty=\r\n");
    // Blanks at both ends are removed; those inside the value and the later equal signs stay.
    EXPECT_EQ(Ini.Value("Main", "Formula"), "a=b = c");
    // A key without text gives an empty string, which callers can tell apart from the nullopt of a
    // missing key.
    EXPECT_EQ(Ini.Value("Main", "Empty"), "");
    EXPECT_EQ(Ini.Value("Main", "Missing"), std::nullopt);
}

TEST(IniFileTest, TheFirstOfRepeatedKeysAndSectionsCounts)
{
    const TIniFile Ini = TIniFile::Parse("[Main]\r\nA=1\r\na=2\r\n[MAIN]\r\nA=3\r\nB=4\r\n");
    EXPECT_EQ(Ini.ReadInteger("Main", "A", 0), 1);
    // Repeated sections are not merged: B stands in the second [MAIN] and so cannot be found.
    EXPECT_EQ(Ini.Value("Main", "B"), std::nullopt);
    EXPECT_EQ(Ini.SectionNames(), std::vector<std::string>{"Main"});
    EXPECT_EQ(Ini.KeyNames("Main"), std::vector<std::string>{"A"});
}

TEST(IniFileTest, IntegersAreDecimalWithAnOptionalSign)
{
    struct TCase
    {
        const char *Name;
        const char *Value; // nullptr: the key is missing
        long long Expected;
    };
    // The default 99 marks each refusal. The whole value must be a number, so 12abc is not read as
    // 12. A number beyond 64 bits also gives the default and is not reduced to the largest value,
    // which is itself still accepted.
    const TCase Cases[] = {
        {"Plain", "42", 42},
        {"Negative", "-1", -1},
        {"PlusSign", "+5", 5},
        {"LeadingZeros", "007", 7},
        {"Missing", nullptr, 99},
        {"Empty", "", 99},
        {"Word", "abc", 99},
        {"TrailingLetters", "12abc", 99},
        {"Hexadecimal", "0x10", 99},
        {"PascalHexadecimal", "$10", 99},
        {"Fraction", "1.5", 99},
        {"SignOnly", "-", 99},
        {"TwoSigns", "+-5", 99},
        {"InnerBlank", "1 2", 99},
        {"TooLarge", "99999999999999999999", 99},
        {"LargestValue", "9223372036854775807", 9223372036854775807LL},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        TIniFile Ini;
        // Without the write the object stays empty, so the section is missing along with the key.
        if (Row.Value) {
            Ini.WriteString("Main", "Number", Row.Value);
        }
        EXPECT_EQ(Ini.ReadInteger("Main", "Number", 99), Row.Expected);
    }
}

TEST(IniFileTest, BooleansAreTrueExactlyWhenTheFirstCharacterIsOne)
{
    struct TCase
    {
        const char *Name;
        const char *Value; // nullptr: the key is missing
        bool Default;
        bool Expected;
    };
    // Just the first character is looked at: 10 is true, while the words true and yes are false
    // even with a default of true. The default applies when the value is empty or missing.
    const TCase Cases[] = {
        {"One", "1", false, true},
        {"Zero", "0", true, false},
        {"TrueWord", "true", true, false},
        {"YesWord", "yes", true, false},
        {"Two", "2", true, false},
        {"StartsWithOne", "10", false, true},
        {"EmptyGivesDefaultTrue", "", true, true},
        {"EmptyGivesDefaultFalse", "", false, false},
        {"MissingGivesDefault", nullptr, true, true},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        TIniFile Ini;
        if (Row.Value) {
            Ini.WriteString("Main", "Flag", Row.Value);
        }
        EXPECT_EQ(Ini.ReadBool("Main", "Flag", Row.Default), Row.Expected);
    }
}

TEST(IniFileTest, WritingIntoAnEmptyFileBuildsTheSectionInWritingOrder)
{
    TIniFile Ini;
    // The first write also creates the section; booleans are stored as 0 or 1.
    Ini.WriteBool("Main", "AutoCopy", false);
    Ini.WriteInteger("Main", "ColorChart", 0);
    Ini.WriteInteger("Main", "Hotkey", 32856);
    Ini.WriteBool("Main", "EnableOnTop", true);
    Ini.WriteString("Main", "Language", "English");
    EXPECT_EQ(
        Ini.ToText(),
        "[Main]\r\nAutoCopy=0\r\nColorChart=0\r\nHotkey=32856\r\nEnableOnTop=1\r\nLanguage=English\r\n");
}

TEST(IniFileTest, WritingAKeyThatStandsKeepsItsPlaceAndSpelling)
{
    TIniFile Ini = TIniFile::Parse("[Other]\r\nX=1\r\n[Main]\r\nzoomstate=1\r\nFuture=abc\r\n");
    // The key is found despite its different case, and only its value changes: the line keeps the
    // spelling zoomstate. Language is new and goes to the end of the section.
    Ini.WriteInteger("Main", "ZoomState", 3);
    Ini.WriteString("Main", "Language", "Deutsch");
    EXPECT_EQ(Ini.ToText(), "[Other]\r\nX=1\r\n[Main]\r\nzoomstate=3\r\nFuture=abc\r\nLanguage=Deutsch\r\n");
}

TEST(IniFileTest, NewKeysGoBeforeTheBlankLinesThatEndASection)
{
    TIniFile Ini = TIniFile::Parse("[Main]\r\nA=1\r\n\r\n[Other]\r\nX=1\r\n");
    // B goes directly after A, so the blank line still separates the two sections. The unknown
    // section New is added at the end of the file.
    Ini.WriteString("Main", "B", "2");
    Ini.WriteString("New", "C", "3");
    EXPECT_EQ(Ini.ToText(), "[Main]\r\nA=1\r\nB=2\r\n\r\n[Other]\r\nX=1\r\n[New]\r\nC=3\r\n");
}

TEST(IniFileTest, AWrittenValueNeverAddsALine)
{
    TIniFile Ini;
    // Each \r and each \n becomes one blank, so \r\n leaves two blanks after English. Otherwise
    // the value would read back as a further section with its own key.
    Ini.WriteString("Main", "Language", "English\r\n[Evil]\nAutoCopy=1");
    const TIniFile Again = TIniFile::Parse(Ini.ToText());
    EXPECT_EQ(Again.SectionNames(), std::vector<std::string>{"Main"});
    EXPECT_EQ(Again.KeyNames("Main"), std::vector<std::string>{"Language"});
    EXPECT_EQ(Again.Value("Main", "Language"), "English  [Evil] AutoCopy=1");
}

TEST(IniFileTest, ListsSectionsAndKeysInFileOrder)
{
    const TIniFile Ini = TIniFile::Parse("[Zulu]\r\nB=1\r\nA=2\r\n[Alpha]\r\n[Mike]\r\nK=\r\n");
    EXPECT_EQ(Ini.SectionNames(), (std::vector<std::string>{"Zulu", "Alpha", "Mike"}));
    EXPECT_EQ(Ini.KeyNames("zulu"), (std::vector<std::string>{"B", "A"}));
    // A section without keys and a missing section both give an empty list; HasSection can tell
    // them apart.
    EXPECT_TRUE(Ini.KeyNames("Alpha").empty());
    EXPECT_TRUE(Ini.KeyNames("Missing").empty());
}

} // namespace
