/*
 * Checks that Qt's own texts, such as button captions, follow the catalogue language. A language
 * name is turned into a Qt locale name, that into a translation file, and the file is loaded into
 * the application. The fixture creates the one application the tests share and resets the loaded
 * translation after each test.
 */
#include "lang/QtTranslations.h"

#include "lang/GUILang.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

#include <string>

namespace {

// Qt only takes translators into an application that exists.
class QtTranslationsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps a reference to the count and uses the argument array for as long
        // as it lives, so these are static like the application itself.
        static int Count = 1;
        static char Name[] = "QtTranslationsTest";
        static char *Arguments[] = {Name, nullptr};
        static QCoreApplication Application(Count, Arguments);
    }
    // The translator in use belongs to the shared application and would otherwise carry over into
    // the next test.
    void TearDown() override { LoadQtTranslations(""); }

    static QString QtFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }
    static bool HasQtTranslations()
    {
        // The German file stands for the whole set of translations.
        return QFileInfo(QtFolder() + QStringLiteral("/qtbase_de.qm")).isFile();
    }
};

TEST_F(QtTranslationsTest, EveryLanguageHasAQtLocale)
{
    for (const std::string &Section : Language().SectionNames()) {
        SCOPED_TRACE(Section);
        EXPECT_FALSE(QtLocaleNameOfLanguage(Section).isEmpty());
    }
    // Names are matched without regard to letter case, and an unknown name gives an empty locale
    // rather than a default.
    EXPECT_EQ(QtLocaleNameOfLanguage("chinese (traditional)"), QStringLiteral("zh_TW"));
    EXPECT_TRUE(QtLocaleNameOfLanguage("Klingon").isEmpty());
}

TEST_F(QtTranslationsTest, StandardButtonsFollowTheLanguageInUse)
{
    ASSERT_TRUE(HasQtTranslations()) << "Qt's own translations are not installed in "
                                     << QtFolder().toStdString()
                                     << " (scripts/test installs qt6-translations-l10n)";
    // A lambda, so that each call asks the translators installed at that moment. With none that
    // knows the text, translate returns the source text, "&Yes".
    const auto YesButton = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };

    ASSERT_TRUE(LoadQtTranslations("German"));
    EXPECT_EQ(YesButton(), QStringLiteral("&Ja"));

    ASSERT_TRUE(LoadQtTranslations("French"));
    EXPECT_EQ(YesButton(), QStringLiteral("&Oui"));

    // Where Qt has no translation, its texts fall back to English rather than staying French.
    EXPECT_FALSE(LoadQtTranslations("Afrikaans"));
    EXPECT_EQ(YesButton(), QStringLiteral("&Yes"));
}

TEST_F(QtTranslationsTest, RegionalTranslationsAreFoundByTheirRegion)
{
    ASSERT_TRUE(HasQtTranslations()) << "Qt's own translations are not installed in "
                                     << QtFolder().toStdString()
                                     << " (scripts/test installs qt6-translations-l10n)";
    // The catalogue's plain Portuguese is the Brazilian one, so the file must carry the region.
    EXPECT_TRUE(QtTranslationFile("Portuguese").endsWith(QStringLiteral("qtbase_pt_BR.qm")));
    EXPECT_TRUE(QtTranslationFile("Chinese (Traditional)").endsWith(QStringLiteral("qtbase_zh_TW.qm")));
    EXPECT_TRUE(QtTranslationFile("Chinese (Simplified)").endsWith(QStringLiteral("qtbase_zh_CN.qm")));
}

TEST_F(QtTranslationsTest, AFolderWithoutTranslationsLeavesQtInEnglish)
{
    // The folder argument replaces Qt's own, so this test does not need the installed
    // translations.
    EXPECT_TRUE(QtTranslationFile("German", QStringLiteral("/nonexistent")).isEmpty());
    EXPECT_FALSE(LoadQtTranslations("German", QStringLiteral("/nonexistent")));
}

} // namespace
