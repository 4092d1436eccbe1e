#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"
#include "list/HTMLTable.h"

#include <array>
#include <exception>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

/// The colour list file formats. HTML, CSS and SCSS are written only.
enum class TListFileFormat
{
    Text,
    HTML,
    ACO,
    GPL,
    ASE,
    ACT,
    PAL,
    HEX,
    CSS,
    SCSS,
    JSON
};

/// What a file name's extension says about its format: the one table behind the open
/// rule, the writer a typed name asks for, and the list commands.
struct TListFileExtension
{
    const char *Extension; // with its dot, lower case; compared ignoring case
    TListFileFormat Format;
    bool Readable;
};

inline constexpr std::array<TListFileExtension, 12> ListFileExtensions = {{
    {".txt", TListFileFormat::Text, true},
    {".htm", TListFileFormat::HTML, false},
    {".html", TListFileFormat::HTML, false},
    {".aco", TListFileFormat::ACO, true},
    {".gpl", TListFileFormat::GPL, true},
    {".ase", TListFileFormat::ASE, true},
    {".act", TListFileFormat::ACT, true},
    {".pal", TListFileFormat::PAL, true},
    {".hex", TListFileFormat::HEX, true},
    {".css", TListFileFormat::CSS, false},
    {".scss", TListFileFormat::SCSS, false},
    {".json", TListFileFormat::JSON, true},
}};

/// The patterns of the open dialog's single entry (described by the translated
/// "Colour List"): every extension a reader takes.
inline constexpr const char *OpenFilterPatterns = "*.txt;*.aco;*.gpl;*.ase;*.act;*.pal;*.hex;*.json";

/// The extension the save dialog appends to a name typed without one.
inline constexpr const char *DefaultSaveExtension = "txt";

/// One entry of the save dialog's filter: its description (an English text; Translated
/// says whether it passes through the catalogue), its pattern and the writer it selects.
struct TSaveFilter
{
    const char *Description;
    bool Translated;
    const char *Pattern;
    TListFileFormat Format;
};

/// The save dialog's entries in order; the selected entry alone decides the writer.
inline constexpr std::array<TSaveFilter, 11> SaveFilters = {{
    {"Colour List", true, "*.txt", TListFileFormat::Text},
    {"HTML", false, "*.htm", TListFileFormat::HTML},
    {"ACO", false, "*.aco", TListFileFormat::ACO},
    {"GPL", false, "*.gpl", TListFileFormat::GPL},
    {"ASE", false, "*.ase", TListFileFormat::ASE},
    {"ACT", false, "*.act", TListFileFormat::ACT},
    {"PAL", false, "*.pal", TListFileFormat::PAL},
    {"HEX", false, "*.hex", TListFileFormat::HEX},
    {"CSS", false, "*.css", TListFileFormat::CSS},
    {"SCSS", false, "*.scss", TListFileFormat::SCSS},
    {"JSON", false, "*.json", TListFileFormat::JSON},
}};

/// The reader a path asks for: the readable format of ListFileExtensions whose extension
/// ends the name (in any letter case), text for everything else. Only the name decides.
TListFileFormat ReaderFormatForPath(std::string_view Path);

/// The writer a path's extension names (any format of ListFileExtensions, any letter
/// case); nothing for any other name.
std::optional<TListFileFormat> WriterFormatForPath(std::string_view Path);

/// True when Format has a reader (all but HTML, CSS and SCSS).
bool IsReadableFormat(TListFileFormat Format);

/// Thrown by a read whose stop was requested: nobody waits for its list any more.
class TListReadStopped final : public std::exception
{
public:
    const char *what() const noexcept override { return "The colour list was not read to its end"; }
};

/// The list a file's bytes hold, read with Format's reader. The pairs of every format but
/// Text become entries from the last pair to the first, each name merged into its colour's
/// comment. Throws THueloftError with the reader's message (also for more than
/// MaxListEntries entries); HTML, CSS and SCSS cannot be read. A read that may run on
/// another thread is given Stop, and throws TListReadStopped soon after a stop request.
TColorListData ReadColorList(std::string_view Bytes, TListFileFormat Format, std::stop_token Stop = {});

/// Reads the file at Path with the reader its name asks for. Throws THueloftError when
/// the file cannot be read or its content is not a correct list; nothing is returned then,
/// so the caller's list stays as it was. Stop as in ReadColorList. Uses no widget, image or
/// translation, so that it may run on any thread.
TColorListData OpenColorListFile(const std::string &Path, std::stop_token Stop = {});

/// The named-colour list of Colors from the bottom entry to the top one, each with its
/// colour's comment as name: the order of every palette and code file (all formats but
/// Text and HTML), so that converting between them keeps a file's order.
TNamedColorList NamedColorsFromList(const std::vector<TColor> &Colors, const TComments &Comments);

/// The colour list of Pairs: the last pair on top, names merged into the comments.
TColorListData ListFromNamedColors(const TNamedColorList &Pairs);

/// The bytes of a list file in Format. Style names the HTML value column; Path gives a GPL
/// palette its name. Throws THueloftError when the format cannot hold the list (an ACO
/// file of more than 65535 colours, an ACT file of more than 256).
std::string ColorListFileBytes(TListFileFormat Format, const std::vector<TColor> &Colors,
                               const TComments &Comments, const TColorTextStyle &Style,
                               std::string_view Path);

/// Writes the list to Path in Format, whole or not at all. Throws THueloftError when the
/// format cannot hold the list (nothing is written then) or the file cannot be written.
void SaveColorListFile(const std::string &Path, TListFileFormat Format, const std::vector<TColor> &Colors,
                       const TComments &Comments, const TColorTextStyle &Style);
