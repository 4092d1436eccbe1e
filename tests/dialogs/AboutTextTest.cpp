/*
 * Checks the text of the about window without opening one: how a version string is cut down to
 * major and minor, and how that version is set into the translated lines. The language is shared
 * state that AboutText reads when called, so the tests select it first and the fixture puts it
 * back.
 */
#include "dialogs/AboutText.h"

#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

class AboutTextTest : public testing::Test
{
protected:
    // Runs after a failed test as well, so a language chosen in one test can't leak into the next.
    void TearDown() override { Language().SetLanguage(""); }
};

TEST_F(AboutTextTest, TheVersionShowsMajorAndMinorOnly)
{
    struct TCase
    {
        const char *Name;
        const char *Version;
        const char *Shown;
    };
    // The parts are read as whole numbers, so 01.02 becomes 1.2 while 2.10 keeps its zero. Without
    // two readable numbers the result is empty, also when a part is too large.
    const TCase Cases[] = {
        {"ThreeParts", "5.2.0", "5.2"},
        {"FourParts", "1.0.3.7", "1.0"},
        {"TwoParts", "3.4", "3.4"},
        {"MinorTenIsNotPadded", "2.10.1", "2.10"},
        {"LeadingZerosDropped", "01.02", "1.2"},
        {"SuffixAfterMinor", "1.4-rc1", "1.4"},
        {"MajorOnly", "7", ""},
        {"Empty", "", ""},
        {"NotANumber", "a.b", ""},
        {"MinorMissing", "1.", ""},
        {"TooLarge", "99999999999.1", ""},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(VersionMajorMinor(Row.Version), Row.Shown);
    }
}

TEST_F(AboutTextTest, TheProgramKnowsItsVersion)
{
    // regex_match has to cover the whole string, so an empty version or a third part such as 5.2.0
    // would fail.
    EXPECT_TRUE(std::regex_match(GetVersionText(), std::regex("[0-9]+\\.[0-9]+")));
}

TEST_F(AboutTextTest, TextInEnglishAndGermanWithAndWithoutAVersion)
{
    struct TCase
    {
        const char *Name;
        const char *Language;
        const char *Version;
        const char *Text;
    };
    // A missing version leaves its line in place, and the last line keeps its trailing blank.
    const TCase Cases[] = {
        {"English", "English", "1.0", "Hueloft\r\nVersion: 1.0\r\nLicence: MIT\r\nHome page: "},
        {"EnglishWithoutVersion", "English", "", "Hueloft\r\nVersion: \r\nLicence: MIT\r\nHome page: "},
        {"German", "German", "2.10", "Hueloft\r\nVersion: 2.10\r\nLizenz: MIT\r\nHomepage: "},
        {"GermanWithoutVersion", "German", "", "Hueloft\r\nVersion: \r\nLizenz: MIT\r\nHomepage: "},
    };
    for (const TCase &Row : Cases) {
        SCOPED_TRACE(Row.Name);
        Language().SetLanguage(Row.Language);
        EXPECT_EQ(AboutText(Row.Version), Row.Text);
    }
}

TEST_F(AboutTextTest, TheNameIsNeverTranslated)
{
    Language().SetLanguage("Russian");
    EXPECT_TRUE(AboutText("1.0").starts_with("Hueloft\r\n"));
}

} // namespace
