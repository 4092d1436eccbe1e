/*
 * Maps a catalogue section to a Qt locale name, that name to a "qtbase" translation file, and
 * installs the file in the application. The one piece of shared state is the translator installed
 * last, which LoadQtTranslations replaces on each call, so at most one from here is in force. An
 * empty string passes through the lookups as "nothing found" and ends as a false result.
 */
#include "lang/QtTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <memory>
#include <utility>

namespace {

// Portuguese is Brazil's in the catalogue ("tela"), Norwegian is Bokmål ("ikke").
constexpr std::array<std::pair<std::string_view, const char *>, 34> QtLocales = {{
    {"English", "en"},
    {"Arabic", "ar"},
    {"Bulgarian", "bg"},
    {"Catalan", "ca"},
    {"Chinese (Traditional)", "zh_TW"},
    {"Croatian", "hr"},
    {"Czech", "cs"},
    {"Danish", "da"},
    {"Dutch", "nl"},
    {"Finnish", "fi"},
    {"French", "fr"},
    {"German", "de"},
    {"Greek", "el"},
    {"Hungarian", "hu"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Norwegian", "nb"},
    {"Polish", "pl"},
    {"Portuguese", "pt_BR"},
    {"Romanian", "ro"},
    {"Russian", "ru"},
    {"Slovak", "sk"},
    {"Spanish", "es"},
    {"Swedish", "sv"},
    {"Thai", "th"},
    {"Turkish", "tr"},
    {"Serbian (Cyrillic)", "sr_Cyrl_RS"},
    {"Serbian (Latin)", "sr_Latn_RS"},
    {"Chinese (Simplified)", "zh_CN"},
    {"Afrikaans", "af"},
    {"Korean", "ko"},
    {"Slovenian", "sl"},
    {"Uyghur", "ug"},
    {"Ukrainian", "uk"},
}};

// Owns the translator in force; empty when there is none. It is returned by reference so that
// LoadQtTranslations can release and replace it.
std::unique_ptr<QTranslator> &InstalledTranslator()
{
    static std::unique_ptr<QTranslator> Translator;
    return Translator;
}

} // namespace

QString QtLocaleNameOfLanguage(std::string_view Section)
{
    // The size is passed explicitly because a string_view need not end in a null character.
    const QString Wanted = QString::fromUtf8(Section.data(), static_cast<qsizetype>(Section.size()));
    for (const auto &[Name, Locale] : QtLocales) {
        // Section names are ASCII and compare without case, as the catalogue compares them.
        if (Wanted.compare(QLatin1StringView(Name.data(), static_cast<qsizetype>(Name.size())),
                           Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(Locale);
        }
    }
    // An unknown section gives a null string, which QtTranslationFile tests for with isEmpty().
    return {};
}

QString QtTranslationFile(std::string_view Section, const QString &Folder)
{
    const QString Locale = QtLocaleNameOfLanguage(Section);
    if (Locale.isEmpty()) {
        return {};
    }
    // An empty Folder stands for Qt's own translations directory. With "German" and the folder
    // "/opt/qm" the file sought is "/opt/qm/qtbase_de.qm".
    const QString Where = Folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : Folder;
    // The exact file only: Qt's own search would fall back from "sr_Latn_RS" to other files.
    const QFileInfo File(Where + QStringLiteral("/qtbase_") + Locale + QStringLiteral(".qm"));
    // A missing file, or a directory of that name, gives an empty string.
    return File.isFile() ? File.filePath() : QString();
}

bool LoadQtTranslations(std::string_view Section, const QString &Folder)
{
    std::unique_ptr<QTranslator> &Installed = InstalledTranslator();
    if (Installed) {
        // The application holds only a plain pointer to the translator, so it is taken out before
        // the object is destroyed. This happens before the new file is looked up: when a language
        // has none, the previous language's Qt texts do not linger.
        QCoreApplication::removeTranslator(Installed.get());
        Installed.reset();
    }
    const QString File = QtTranslationFile(Section, Folder);
    if (File.isEmpty()) {
        return false;
    }
    auto Translator = std::make_unique<QTranslator>();
    // If loading or installing fails, the local pointer frees the translator and Installed stays
    // empty.
    if (!Translator->load(File) || !QCoreApplication::installTranslator(Translator.get())) {
        return false;
    }
    // The move hands over ownership without moving the object itself, so the pointer the
    // application holds stays valid.
    Installed = std::move(Translator);
    return true;
}
