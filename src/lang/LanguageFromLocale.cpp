#include "lang/LanguageFromLocale.h"

#include <QLocale>

#include <array>
#include <utility>

namespace {

constexpr std::uint16_t EnglishUnitedStates = 0x0409;
constexpr std::uint16_t ChinesePrimary = 0x04;
// Croatian, Serbian and Bosnian share one primary identifier; the sub-language tells them
// apart, and Serbian's and Bosnian's tell the script too.
constexpr std::uint16_t SerboCroatianPrimary = 0x1A;

constexpr std::uint16_t LanguageId(std::uint16_t Primary, std::uint16_t SubLanguage)
{
    return static_cast<std::uint16_t>(SubLanguage << 10 | Primary);
}

// The Windows primary language identifier of each language the catalogue knows by locale
// (Chinese, Serbian and Bosnian are told apart by sub-language below). Both written
// Norwegians share one identifier.
constexpr std::array<std::pair<QLocale::Language, std::uint16_t>, 32> PrimaryLanguages = {{
    {QLocale::Arabic, 0x01},
    {QLocale::Bulgarian, 0x02},
    {QLocale::Catalan, 0x03},
    {QLocale::Chinese, 0x04},
    {QLocale::Czech, 0x05},
    {QLocale::Danish, 0x06},
    {QLocale::German, 0x07},
    {QLocale::Greek, 0x08},
    {QLocale::English, 0x09},
    {QLocale::Spanish, 0x0A},
    {QLocale::Finnish, 0x0B},
    {QLocale::French, 0x0C},
    {QLocale::Hungarian, 0x0E},
    {QLocale::Italian, 0x10},
    {QLocale::Japanese, 0x11},
    {QLocale::Korean, 0x12},
    {QLocale::Dutch, 0x13},
    {QLocale::NorwegianBokmal, 0x14},
    {QLocale::NorwegianNynorsk, 0x14},
    {QLocale::Polish, 0x15},
    {QLocale::Portuguese, 0x16},
    {QLocale::Romanian, 0x18},
    {QLocale::Russian, 0x19},
    {QLocale::Croatian, 0x1A},
    {QLocale::Uyghur, 0x80},
    {QLocale::Slovak, 0x1B},
    {QLocale::Swedish, 0x1D},
    {QLocale::Thai, 0x1E},
    {QLocale::Turkish, 0x1F},
    {QLocale::Ukrainian, 0x22},
    {QLocale::Slovenian, 0x24},
    {QLocale::Afrikaans, 0x36},
}};

// Chinese sub-languages: the territory decides, not the script (a zh_TW locale written in
// simplified characters is still Taiwan's).
std::uint16_t ChineseSubLanguage(QLocale::Territory Territory)
{
    switch (Territory) {
    case QLocale::Taiwan:
        return 1;
    case QLocale::HongKong:
        return 3;
    case QLocale::Singapore:
        return 4;
    case QLocale::Macau:
        return 5;
    default:
        return 2; // China, and a Chinese locale without a territory
    }
}

// Serbian and Bosnian sub-languages: script and territory (Windows numbers them by both).
std::uint16_t SerbianSubLanguage(const QLocale &Locale)
{
    const bool Latin = Locale.script() == QLocale::LatinScript;
    if (Locale.language() == QLocale::Bosnian) {
        return Locale.script() == QLocale::CyrillicScript ? 8 : 5;
    }
    switch (Locale.territory()) {
    case QLocale::BosniaAndHerzegowina:
        return Latin ? 6 : 7;
    case QLocale::Montenegro:
        return Latin ? 11 : 12;
    default:
        return Latin ? 9 : 10;
    }
}

// The catalogue section of a Serbo-Croatian sub-language: Croatian for Croatia's and Bosnia's
// Croatian, else the Serbian section of the script.
const char *SerboCroatianSection(std::uint16_t SubLanguage)
{
    switch (SubLanguage) {
    case 1:
    case 4:
        return "Croatian";
    case 3:
    case 7:
    case 8:
    case 10:
    case 12:
        return "Serbian (Cyrillic)";
    default:
        return "Serbian (Latin)";
    }
}

constexpr std::array<std::pair<std::uint16_t, const char *>, 29> Sections = {{
    {0x01, "Arabic"},    {0x02, "Bulgarian"}, {0x03, "Catalan"},    {0x05, "Czech"},    {0x06, "Danish"},
    {0x07, "German"},    {0x08, "Greek"},     {0x0A, "Spanish"},    {0x0B, "Finnish"},  {0x0C, "French"},
    {0x0E, "Hungarian"}, {0x10, "Italian"},   {0x11, "Japanese"},   {0x12, "Korean"},   {0x13, "Dutch"},
    {0x14, "Norwegian"}, {0x15, "Polish"},    {0x16, "Portuguese"}, {0x18, "Romanian"}, {0x19, "Russian"},
    {0x1A, "Croatian"},  {0x1B, "Slovak"},    {0x1D, "Swedish"},    {0x1E, "Thai"},     {0x1F, "Turkish"},
    {0x22, "Ukrainian"}, {0x24, "Slovenian"}, {0x36, "Afrikaans"},  {0x80, "Uyghur"},
}};

} // namespace

std::uint16_t WindowsLanguageId(const QLocale &Locale)
{
    if (Locale.language() == QLocale::Chinese) {
        return LanguageId(ChinesePrimary, ChineseSubLanguage(Locale.territory()));
    }
    if (Locale.language() == QLocale::Serbian || Locale.language() == QLocale::Bosnian) {
        return LanguageId(SerboCroatianPrimary, SerbianSubLanguage(Locale));
    }
    for (const auto &[Language, Primary] : PrimaryLanguages) {
        if (Language == Locale.language()) {
            return LanguageId(Primary, 1);
        }
    }
    return EnglishUnitedStates;
}

std::string LanguageFromLanguageId(std::uint16_t LanguageId)
{
    const std::uint16_t Primary = LanguageId & 0x3FF;
    const std::uint16_t SubLanguage = LanguageId >> 10;
    if (Primary == ChinesePrimary) {
        // Taiwan, Hong Kong and Macau write traditional characters.
        return SubLanguage == 1 || SubLanguage == 3 || SubLanguage == 5 ? "Chinese (Traditional)"
                                                                        : "Chinese (Simplified)";
    }
    if (Primary == SerboCroatianPrimary) {
        return SerboCroatianSection(SubLanguage);
    }
    for (const auto &[Id, Name] : Sections) {
        if (Id == Primary) {
            return Name;
        }
    }
    return "English";
}

std::string LanguageFromLocale(const QLocale &Locale)
{
    return LanguageFromLanguageId(WindowsLanguageId(Locale));
}
