/*
 * Turns INI text into sections of lines, answers lookups on them and writes them back as text.
 * Parsing cuts the text into lines and files each one under the latest section header, as a key
 * with its value or as raw text. Lookups and writes both settle on the first section and first key
 * that match, so a written value is the one read next. Later duplicates can't be reached by name
 * but still appear in the output. An empty key marks a raw line throughout, so each walk over the
 * lines tests for it.
 */
#include "base/IniFile.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

using AsciiText::TrimBlanks;

// Section and key names are compared without ASCII letter case.
using AsciiText::EqualIgnoringCase;

// A line break inside a name or value would turn the rest into a line of its own (a
// forged key or section) when the file is read again.
std::string OnOneLine(std::string_view Text)
{
    // Each break character becomes one space, so the length stays the same and a CR LF pair leaves
    // two spaces.
    std::string Result(Text);
    std::replace(Result.begin(), Result.end(), '\r', ' ');
    std::replace(Result.begin(), Result.end(), '\n', ' ');
    return Result;
}

// The lines are views into Text, without their line ends, and are valid only while its bytes are.
std::vector<std::string_view> SplitLines(std::string_view Text)
{
    std::vector<std::string_view> Lines;
    std::size_t Start = 0;
    for (std::size_t Index = 0; Index < Text.size(); ++Index) {
        if (Text[Index] == '\r' || Text[Index] == '\n') {
            Lines.push_back(Text.substr(Start, Index - Start));
            // CR LF counts as one break; otherwise every such line would be followed by an extra
            // empty one.
            if (Text[Index] == '\r' && Index + 1 < Text.size() && Text[Index + 1] == '\n') {
                ++Index;
            }
            Start = Index + 1;
        }
    }
    // A break at the very end starts no further line: "a\n" gives one line, so reading and writing
    // repeatedly adds no blank lines at the end.
    if (Start < Text.size()) {
        Lines.push_back(Text.substr(Start));
    }
    return Lines;
}

} // namespace

TIniFile TIniFile::Parse(std::string_view Text)
{
    TIniFile Result;
    // The mark has to go before the lines are split: its bytes are not blanks, so a header on the
    // first line would not start with '[' and would be missed.
    if (Text.starts_with(Utf8ByteOrderMark)) {
        Text.remove_prefix(Utf8ByteOrderMark.size());
        Result.FByteOrderMark = true;
    }
    for (std::string_view Line : SplitLines(Text)) {
        const std::string_view Trimmed = TrimBlanks(Line);
        // The closing bracket must end the line: "[Main] ; note" is no header and stays a raw
        // line.
        if (Trimmed.size() >= 2 && Trimmed.front() == '[' && Trimmed.back() == ']') {
            Result.FSections.push_back({std::string(TrimBlanks(Trimmed.substr(1, Trimmed.size() - 2))), {}});
            continue;
        }
        if (Result.FSections.empty()) {
            Result.FLeadingLines.emplace_back(Line);
            continue;
        }
        TLine Entry;
        // Only the first '=' separates, so "Path=a=b" gives the key "Path" and the value "a=b".
        const std::size_t EqualSign = Trimmed.find('=');
        const bool IsComment = Trimmed.starts_with(';') || Trimmed.starts_with('#');
        if (!IsComment && EqualSign != std::string_view::npos) {
            Entry.Key = TrimBlanks(Trimmed.substr(0, EqualSign));
            Entry.Value = TrimBlanks(Trimmed.substr(EqualSign + 1));
        }
        // Blank lines, comments, lines without '=' and lines such as "=5" all end up here and are
        // kept untrimmed, exactly as read.
        if (Entry.Key.empty()) {
            Entry.Value.clear();
            Entry.Raw = Line;
        }
        Result.FSections.back().Lines.push_back(std::move(Entry));
    }
    return Result;
}

std::string TIniFile::ToText() const
{
    std::string Text(FByteOrderMark ? Utf8ByteOrderMark : std::string_view());
    for (const std::string &Line : FLeadingLines) {
        Text += Line;
        Text += "\r\n";
    }
    for (const TSection &Section : FSections) {
        Text += '[';
        Text += Section.Name;
        Text += "]\r\n";
        for (const TLine &Line : Section.Lines) {
            if (Line.Key.empty()) {
                Text += Line.Raw;
            } else {
                // Blanks around the key and value were dropped in parsing, so "a = 1" is written
                // as "a=1".
                Text += Line.Key;
                Text += '=';
                Text += Line.Value;
            }
            Text += "\r\n";
        }
    }
    return Text;
}

std::vector<std::string> TIniFile::SectionNames() const
{
    std::vector<std::string> Names;
    for (const TSection &Section : FSections) {
        // A repeated section is listed once, in the spelling of its first appearance.
        if (std::none_of(Names.begin(), Names.end(),
                         [&](const std::string &Name) { return EqualIgnoringCase(Name, Section.Name); })) {
            Names.push_back(Section.Name);
        }
    }
    return Names;
}

bool TIniFile::HasSection(std::string_view Section) const
{
    return FindSection(Section) != nullptr;
}

std::vector<std::string> TIniFile::KeyNames(std::string_view Section) const
{
    std::vector<std::string> Names;
    // Only the first section of that name is searched; an unknown section gives an empty list.
    if (const TSection *Found = FindSection(Section)) {
        for (const TLine &Line : Found->Lines) {
            if (!Line.Key.empty() && std::none_of(Names.begin(), Names.end(), [&](const std::string &Name) {
                    return EqualIgnoringCase(Name, Line.Key);
                })) {
                Names.push_back(Line.Key);
            }
        }
    }
    return Names;
}

std::optional<std::string> TIniFile::Value(std::string_view Section, std::string_view Key) const
{
    if (const TSection *Found = FindSection(Section)) {
        for (const TLine &Line : Found->Lines) {
            if (!Line.Key.empty() && EqualIgnoringCase(Line.Key, Key)) {
                return Line.Value;
            }
        }
    }
    return std::nullopt;
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Key,
                                 std::string_view Default) const
{
    // A key that is present but empty gives an empty text here, whereas ReadInteger and ReadBool
    // fall back to Default.
    std::optional<std::string> Found = Value(Section, Key);
    return Found ? std::move(*Found) : std::string(Default);
}

long long TIniFile::ReadInteger(std::string_view Section, std::string_view Key, long long Default) const
{
    const std::optional<std::string> Found = Value(Section, Key);
    if (!Found || Found->empty()) {
        return Default;
    }
    std::string_view Digits = *Found;
    // from_chars takes a minus sign but not a plus sign.
    if (Digits.starts_with('+')) {
        Digits.remove_prefix(1);
        // With the plus sign gone, "+-5" would otherwise be read as -5.
        if (Digits.starts_with('-')) {
            return Default;
        }
    }
    long long Result = 0;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Result, 10);
    // The number must fill the whole value: "12px" stops at 'p' and gives Default, as does a
    // number too large for long long.
    if (Error != std::errc() || End != Digits.data() + Digits.size()) {
        return Default;
    }
    return Result;
}

bool TIniFile::ReadBool(std::string_view Section, std::string_view Key, bool Default) const
{
    const std::optional<std::string> Found = Value(Section, Key);
    if (!Found || Found->empty()) {
        return Default;
    }
    return Found->front() == '1';
}

void TIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value)
{
    // This may append the section, so it runs before any line is looked at; Target stays valid
    // because nothing is added to FSections afterwards.
    TSection &Target = SectionFor(Section);
    for (TLine &Line : Target.Lines) {
        if (!Line.Key.empty() && EqualIgnoringCase(Line.Key, Key)) {
            Line.Value = OnOneLine(Value);
            return;
        }
    }
    // A new key goes after the section's last non-blank line, so blank lines that part it
    // from the next section stay where they are.
    auto Position = Target.Lines.end();
    while (Position != Target.Lines.begin()) {
        const TLine &Previous = *std::prev(Position);
        if (!Previous.Key.empty() || !TrimBlanks(Previous.Raw).empty()) {
            break;
        }
        --Position;
    }
    // Comment lines count as non-blank: after "a=1", "; note" and an empty line, the new key lands
    // between the note and the empty line. In a section of blank lines only, it comes right under
    // the header.
    Target.Lines.insert(Position, TLine{OnOneLine(Key), OnOneLine(Value), {}});
}

void TIniFile::WriteInteger(std::string_view Section, std::string_view Key, long long Value)
{
    WriteString(Section, Key, std::to_string(Value));
}

void TIniFile::WriteBool(std::string_view Section, std::string_view Key, bool Value)
{
    WriteString(Section, Key, Value ? "1" : "0");
}

// The pointer leads into FSections, so it must not be kept across a call that may append a
// section.
const TIniFile::TSection *TIniFile::FindSection(std::string_view Name) const
{
    const auto Found = std::find_if(FSections.begin(), FSections.end(), [&](const TSection &Section) {
        return EqualIgnoringCase(Section.Name, Name);
    });
    return Found == FSections.end() ? nullptr : &*Found;
}

TIniFile::TSection &TIniFile::SectionFor(std::string_view Name)
{
    const auto Found = std::find_if(FSections.begin(), FSections.end(), [&](const TSection &Section) {
        return EqualIgnoringCase(Section.Name, Name);
    });
    if (Found != FSections.end()) {
        return *Found;
    }
    // Appending can move the whole vector, which ends the validity of references and pointers to
    // sections obtained earlier.
    FSections.push_back({OnOneLine(Name), {}});
    return FSections.back();
}
