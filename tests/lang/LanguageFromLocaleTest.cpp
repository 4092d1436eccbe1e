/*
 * Checks the two steps from a system locale to a catalogue section: a QLocale becomes a 16-bit
 * Windows language identifier, and the identifier chooses the section. The first test runs both
 * steps on real locale names, the second feeds identifiers straight to the second step, and the
 * third sweeps identifiers to show that the chosen name exists in the catalogue.
 */
#include "lang/LanguageFromLocale.h"

#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Qt gives the C locale for a name it cannot parse, so a mistyped row would behave like the
// PosixLocale one.
QLocale LocaleNamed(const char *Name)
{
    return QLocale(QString::fromLatin1(Name));
}

TEST(LanguageFromLocaleTest, LocalesChooseTheirCatalogueSection)
{
    struct TCase
    {
        const char *Name;
        const char *Locale;
        std::uint16_t LanguageId;
        const char *Section;
    };
    // The low ten bits of an identifier are the primary language and the six above them the
    // sublanguage: 0x0C04 is language 0x04 with sublanguage 3. Regional variants may share one
    // identifier, as de_AT does with de_DE, and a language without a section, such as Hebrew,
    // yields the English 0x0409.
    constexpr TCase Cases[] = {
        {"German", "de_DE", 0x0407, "German"},
        {"GermanOfAustria", "de_AT", 0x0407, "German"},
        {"ChineseTaiwan", "zh_TW", 0x0404, "Chinese (Traditional)"},
        {"ChineseChina", "zh_CN", 0x0804, "Chinese (Simplified)"},
        {"ChineseHongKong", "zh_HK", 0x0C04, "Chinese (Traditional)"},
        {"ChineseSingapore", "zh_SG", 0x1004, "Chinese (Simplified)"},
        {"ChineseMacao", "zh_MO", 0x1404, "Chinese (Traditional)"},
        {"TerritoryNotScriptDecides", "zh_Hans_HK", 0x0C04, "Chinese (Traditional)"},
        {"Croatian", "hr_HR", 0x041A, "Croatian"},
        {"SerbianOfSerbia", "sr_RS", 0x281A, "Serbian (Cyrillic)"},
        {"SerbianInLatin", "sr_Latn_RS", 0x241A, "Serbian (Latin)"},
        {"SerbianOfMontenegroInLatin", "sr_Latn_ME", 0x2C1A, "Serbian (Latin)"},
        {"SerbianOfBosnia", "sr_Cyrl_BA", 0x1C1A, "Serbian (Cyrillic)"},
        {"Bosnian", "bs_BA", 0x141A, "Serbian (Latin)"},
        {"BosnianInCyrillic", "bs_Cyrl_BA", 0x201A, "Serbian (Cyrillic)"},
        {"NorwegianBokmal", "nb_NO", 0x0414, "Norwegian"},
        {"NorwegianNynorsk", "nn_NO", 0x0414, "Norwegian"},
        {"PortugueseOfPortugal", "pt_PT", 0x0416, "Portuguese"},
        {"Afrikaans", "af_ZA", 0x0436, "Afrikaans"},
        {"Slovenian", "sl_SI", 0x0424, "Slovenian"},
        {"UnlistedHebrew", "he_IL", 0x0409, "English"},
        {"Uyghur", "ug_CN", 0x0480, "Uyghur"},
        {"PosixLocale", "C", 0x0409, "English"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const QLocale Locale = LocaleNamed(Case.Locale);
        EXPECT_EQ(WindowsLanguageId(Locale), Case.LanguageId);
        EXPECT_EQ(LanguageFromLocale(Locale), Case.Section);
    }
}

TEST(LanguageFromLocaleTest, LanguageIdentifiersChooseBySubLanguageForChineseAndSerboCroatian)
{
    struct TCase
    {
        const char *Name;
        std::uint16_t LanguageId;
        const char *Section;
    };
    // Some of these identifiers do not come out of the locale table above, such as 0x0004 with
    // sublanguage 0. For primary language 0x1A the sublanguage decides alone: 4 in 0x101A is
    // Croatian, 2 in 0x081A is Serbian in Latin letters and 3 in 0x0C1A is Serbian in Cyrillic.
    constexpr TCase Cases[] = {
        {"ChineseSubLanguageOne", 0x0404, "Chinese (Traditional)"},
        {"ChineseSubLanguageTwo", 0x0804, "Chinese (Simplified)"},
        {"ChineseSubLanguageThree", 0x0C04, "Chinese (Traditional)"},
        {"ChineseSubLanguageFive", 0x1404, "Chinese (Traditional)"},
        {"ChineseSubLanguageFour", 0x1004, "Chinese (Simplified)"},
        {"ChineseNeutral", 0x0004, "Chinese (Simplified)"},
        {"CroatianOfBosnia", 0x101A, "Croatian"},
        {"SerbianLatinOfSerbiaAndMontenegro", 0x081A, "Serbian (Latin)"},
        {"SerbianCyrillicOfSerbiaAndMontenegro", 0x0C1A, "Serbian (Cyrillic)"},
        {"BosnianLatin", 0x141A, "Serbian (Latin)"},
        {"GermanOfSwitzerland", 0x0807, "German"},
        {"EnglishOfBritain", 0x0809, "English"},
        {"UnlistedHebrew", 0x040D, "English"},
        {"Nothing", 0x0000, "English"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(LanguageFromLanguageId(Case.LanguageId), Case.Section);
    }
}

TEST(LanguageFromLocaleTest, EveryChosenSectionIsInTheCatalogue)
{
    const std::vector<std::string> Sections = Language().SectionNames();
    // Stopping below 0x400 covers all values of the ten primary bits, listed or not, so the
    // English fallback is checked as well.
    for (std::uint16_t Primary = 0; Primary < 0x400; ++Primary) {
        for (std::uint16_t SubLanguage : {1, 2}) {
            // The shift is done in int, hence the cast back. Sublanguage 2 with primary 0x04 gives
            // 0x0804, and the largest value, 0x0BFF, fits in 16 bits.
            const std::string Section =
                LanguageFromLanguageId(static_cast<std::uint16_t>(SubLanguage << 10 | Primary));
            EXPECT_NE(std::find(Sections.begin(), Sections.end(), Section), Sections.end()) << Section;
        }
    }
}

} // namespace
