#pragma once

#include "color/ColorModels.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// The comment store: one comment (UTF-8) per colour value, shared by every list entry of
/// that colour. A stored empty comment reads the same as no comment, for merging too.
class TComments
{
public:
    /// The comment of Color; empty when it has none.
    const std::string &GetComment(TColor Color) const;

    /// Without Merge, Text replaces the comment (an empty text is stored as such).
    /// With Merge (used while a file is opened): a colour without a comment takes Text (an
    /// empty Text stores nothing, since it reads the same as no comment);
    /// otherwise Text is appended after "; " unless it is empty or already equals, ignoring
    /// letter case, the whole comment or one of its ';'-separated parts (trimmed of spaces
    /// and control characters). A comment built by merging stays within
    /// MaxMergedCommentBytes: a longer first text is cut at a character boundary, and a
    /// text that would take it beyond is left out.
    void SetComment(TColor Color, std::string_view Text, bool Merge);

    /// Removes every comment.
    void Clear();

    /// Number of colours with an entry in the store, empty comments included.
    std::size_t Count() const { return FComments.size(); }

    /// Equal when every colour reads the same comment: an empty stored comment equals none.
    bool operator==(const TComments &Other) const;

    /// The most bytes a comment built by merging may hold: room for dozens of names, and
    /// small enough that a file naming one colour many thousand times gives a list (and a
    /// printed list) within a small factor of the file's size.
    static constexpr std::size_t MaxMergedCommentBytes = 1024;

private:
    void AddFoldedParts(TColor Color, std::string_view Text);

    std::unordered_map<TColor, std::string> FComments;
    // The case-folded, trimmed ';'-parts of each comment that took a second text while
    // merging, so that a merge looks its text up instead of scanning the comment. A colour
    // named once, by far the most common, needs none.
    std::unordered_map<TColor, std::unordered_set<std::string>> FFoldedParts;
};

/// One pair of the named-colour list that stands between the colour list and the ACO and
/// GPL formats: the name is the entry's comment.
struct TNamedColor
{
    std::string Name;
    TColor Color = 0;
    bool operator==(const TNamedColor &) const = default;
};

using TNamedColorList = std::vector<TNamedColor>;

/// The bytes a reader may spend on names it builds from parts that many colours share (an
/// ASE group's name, a design token's path): a small multiple of the file's size, so that
/// a small hostile file cannot make every colour carry a huge name. Real palettes stay
/// far below it.
class TNameBudget
{
public:
    explicit TNameBudget(std::size_t FileBytes) : FLeft(4 * FileBytes + (std::size_t{1} << 20)) {}

    /// Throws THueloftError "The colour names in this file are too long" once the names
    /// spent pass the budget.
    void Spend(std::size_t Bytes);

private:
    std::size_t FLeft;
};

/// The most entries one list file may give: a hundred times the largest real palettes, and
/// few enough that the list view stays smooth and reading stays well within a second.
inline constexpr std::size_t MaxListEntries = 100000;

/// Throws THueloftError "A colour list holds at most 100000 colours; this file has more"
/// when a reader that has read Entries entries finds one more beyond MaxListEntries.
void CheckRoomForEntry(std::size_t Entries);

/// A whole colour list as a reader delivers it: the entries top first and their comments.
/// Readers fill a fresh one, so a failed read never touches the list on screen.
struct TColorListData
{
    std::vector<TColor> Colors;
    TComments Comments;
};

/// Text with every line break (CR LF, LF or CR) turned into one space, for formats and
/// outputs that hold one entry per line.
std::string CommentOnOneLine(std::string_view Text);
