#pragma once

#include <cstdint>
#include <string>

class QLocale;

/// The Windows language identifier of Locale: the primary language in bits 0 to 9, the
/// sub-language in bits 10 to 15. Only the languages and Chinese territories that choose a
/// catalogue section are told apart; every other locale gives 0x0409 (English, United States).
std::uint16_t WindowsLanguageId(const QLocale &Locale);

/// The catalogue section for a Windows language identifier; "English" for any language the
/// catalogue does not choose by locale.
std::string LanguageFromLanguageId(std::uint16_t LanguageId);

/// The catalogue section that matches the language of Locale (normally QLocale::system(),
/// where LANGUAGE overrides LANG), English when none does.
std::string LanguageFromLocale(const QLocale &Locale);
