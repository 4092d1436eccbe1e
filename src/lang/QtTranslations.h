#pragma once

#include <QString>

#include <string_view>

/// Qt's locale name ("de", "pt_BR", "sr_Latn_RS") for a catalogue section, empty for a name
/// that is no section.
QString QtLocaleNameOfLanguage(std::string_view Section);

/// The file of Qt's own translation ("qtbase") for a catalogue section in Folder (by default
/// where Qt keeps its translations), or an empty string when Qt ships none for that language.
QString QtTranslationFile(std::string_view Section, const QString &Folder = QString());

/// Makes Qt's standard dialogs and buttons speak the language of Section: installs its "qtbase"
/// translation in the application in place of the one installed before. Where Qt has none,
/// they speak English. Returns whether a translation is installed now.
bool LoadQtTranslations(std::string_view Section, const QString &Folder = QString());
