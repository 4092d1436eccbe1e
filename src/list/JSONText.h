#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A small JSON reader for design-token files. Unlike a map-based document, objects keep
// their members in file order, which is the order of the palette.
namespace JSONText {

struct TMember;

struct TValue
{
    enum class TKind
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object
    };
    TKind Kind = TKind::Null;
    bool Boolean = false;
    double Number = 0;
    std::string String; // UTF-8
    std::vector<TValue> Elements;
    std::vector<TMember> Members; // in file order

    /// The first member named Name, or nullptr (also for a value that is no object).
    const TValue *Member(std::string_view Name) const;
};

struct TMember
{
    std::string Name;
    TValue Value;
};

/// Nesting deeper than this is refused, so hostile input cannot exhaust the stack.
inline constexpr std::size_t MaxDepth = 100;

/// At most this many values in one document: far above the largest palette (a token is a
/// handful of values), and it keeps the tree of a hostile file within a small multiple of
/// the file's size.
inline constexpr std::size_t MaxValues = 1000000;

/// Parses Text as one JSON value (RFC 8259), with blanks around it. Throws THueloftError
/// "Not valid JSON: REASON at byte N" otherwise, also for nesting deeper than MaxDepth
/// or more than MaxValues values.
TValue Parse(std::string_view Text);

/// Text as a JSON string literal with its quotation marks: quotation marks, backslashes
/// and control characters escaped, everything else (UTF-8) as it is.
std::string Quoted(std::string_view Text);

} // namespace JSONText
