#pragma once

#include "base/IniFile.h"

#include <QString>

#include <string>
#include <string_view>

/// The translation catalogue built into the program: one section per language, each mapping
/// the English texts the program shows (the keys) to that language's texts. It is read only
/// after construction; the current language is the one piece of state that changes.
class TLanguage : private TIniFile
{
public:
    /// Loads the catalogue built into the program. Never fails: should the built-in text be
    /// missing, there are no languages and every text stays English.
    TLanguage();

    /// Parses CatalogueText (UTF-8, optional byte-order mark, any line ends) instead of the
    /// built-in catalogue.
    explicit TLanguage(std::string_view CatalogueText);

    /// The built-in catalogue byte for byte: UTF-8 with a byte-order mark and CR LF line ends.
    /// Empty only if the resource is missing from the build.
    static std::string EmbeddedCatalogue();

    /// The text for Key (an English text) in the current language, or Key itself when the
    /// current language has no entry for it or no language is current yet. Keys and section
    /// names compare without regard to ASCII letter case.
    std::string Translate(std::string_view Key) const;

    /// Makes Name the current language, kept letter for letter as passed. An empty Name selects
    /// "English". A Name that is no section with at least one entry throws THueloftError
    /// "No such language: Name" and leaves the current language as it was.
    void SetLanguage(std::string_view Name);

    /// The current language as last passed to SetLanguage; empty before the first call.
    const std::string &CurrentLanguage() const { return FCurrentLanguage; }

    /// The language names in catalogue order ("English" first).
    using TIniFile::SectionNames;

private:
    std::string FCurrentLanguage;
};

/// The program's one catalogue, loaded on first use and kept until the program ends.
TLanguage &Language();

/// Language().Translate(Key): the text for an English text in the current language.
std::string Translate(std::string_view Key);

/// Translate(Key) as a QString, for the windows' captions.
QString TranslatedText(std::string_view Key);
