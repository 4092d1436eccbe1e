#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// An INI document held in memory: sections of key=value lines, UTF-8.
/// Section and key names compare without regard to ASCII letter case. The order of
/// sections and keys, and sections and keys the program does not know, are kept, so a
/// file read and written again keeps what other versions put there.
class TIniFile
{
public:
    TIniFile() = default;

    /// Parses text; a leading UTF-8 byte-order mark and any of CR LF, LF, CR line ends are
    /// accepted. Lines before the first section, blank lines and comment lines starting
    /// with ';' or '#' are kept for writing but hold no keys. Never fails.
    static TIniFile Parse(std::string_view Text);

    /// The whole document, UTF-8, CR LF after every line; it starts with a byte-order mark
    /// only when the parsed text did, so that whatever followed the mark reads the same again.
    std::string ToText() const;

    std::vector<std::string> SectionNames() const;
    bool HasSection(std::string_view Section) const;
    std::vector<std::string> KeyNames(std::string_view Section) const;

    /// The value after the first '=' without surrounding blanks, or nothing when the key is
    /// absent. Of repeated keys or sections, the first counts.
    std::optional<std::string> Value(std::string_view Section, std::string_view Key) const;
    std::string ReadString(std::string_view Section, std::string_view Key, std::string_view Default) const;
    /// A decimal integer (optional sign); anything else gives Default.
    long long ReadInteger(std::string_view Section, std::string_view Key, long long Default) const;
    /// True exactly when the value's first character is '1' ("true" and "yes" read as false);
    /// a missing or empty value gives Default.
    bool ReadBool(std::string_view Section, std::string_view Key, bool Default) const;

    /// Replaces the value in place, or appends the key to its section (created at the end).
    /// Line breaks in names and values become spaces, so a value can never add a line.
    void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
    void WriteInteger(std::string_view Section, std::string_view Key, long long Value);
    void WriteBool(std::string_view Section, std::string_view Key, bool Value);

private:
    struct TLine
    {
        std::string Key; // empty for blank and comment lines
        std::string Value;
        std::string Raw; // the line as read, for lines that hold no key
    };
    struct TSection
    {
        std::string Name;
        std::vector<TLine> Lines;
    };
    const TSection *FindSection(std::string_view Name) const;
    TSection &SectionFor(std::string_view Name);

    bool FByteOrderMark = false;
    std::vector<std::string> FLeadingLines;
    std::vector<TSection> FSections;
};
