#pragma once

#include <string>
#include <string_view>

/// Major.minor of a dotted version ("5.2.0" gives "5.2", "1.10" gives "1.10"); each part
/// is an unsigned decimal number, written without leading zeros. Empty when Version does
/// not start with two such parts.
std::string VersionMajorMinor(std::string_view Version);

/// Major.minor of the version built into the program.
std::string GetVersionText();

/// The About window's text in the current language: the name, the version line (ending
/// right after ": " when Version is empty), the licence line, and "Home page: ", which
/// the link below completes. Lines end with CR LF.
std::string AboutText(std::string_view Version);
