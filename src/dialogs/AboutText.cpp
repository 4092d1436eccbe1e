/*
 * Builds the About text and shortens a dotted version to its first two parts. VersionMajorMinor
 * calls TakeVersionPart twice on the same view: a successful call appends a number to the result
 * and drops its digits from the view, leaving the dot for VersionMajorMinor to check and skip.
 */
#include "dialogs/AboutText.h"

#include "lang/GUILang.h"

#include <charconv>

namespace {

// One unsigned decimal part of a version, written back without leading zeros.
bool TakeVersionPart(std::string_view &Rest, std::string &Into)
{
    std::size_t Length = 0;
    while (Length < Rest.size() && Rest[Length] >= '0' && Rest[Length] <= '9') {
        ++Length;
    }
    unsigned Value = 0;
    // A number too large for unsigned gives an error here, which rejects the version. Going
    // through a number is also what turns "05" into "5".
    const auto [End, Error] = std::from_chars(Rest.data(), Rest.data() + Length, Value);
    if (Length == 0 || Error != std::errc()) {
        return false;
    }
    Into += std::to_string(Value);
    Rest.remove_prefix(static_cast<std::size_t>(End - Rest.data()));
    return true;
}

} // namespace

std::string VersionMajorMinor(std::string_view Version)
{
    std::string Result;
    if (!TakeVersionPart(Version, Result) || Version.empty() || Version.front() != '.') {
        return {};
    }
    Version.remove_prefix(1);
    Result += '.';
    if (!TakeVersionPart(Version, Result)) {
        return {};
    }
    return Result;
}

std::string GetVersionText()
{
    return VersionMajorMinor(HUELOFT_VERSION);
}

std::string AboutText(std::string_view Version)
{
    std::string Text = "Hueloft\r\n";
    Text += Translate("Version") + ": ";
    Text += Version;
    Text += "\r\n";
    Text += Translate("Licence") + ": MIT\r\n";
    Text += Translate("Home Page") + ": ";
    return Text;
}
