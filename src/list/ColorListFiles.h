#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"
#include "list/HTMLTable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The four colour list file formats; HTML is written only.
enum class TListFileFormat
{
    Text,
    HTML,
    ACO,
    GPL
};

/// The patterns of the open dialog's single entry (described by the translated
/// "Colour List").
inline constexpr const char *OpenFilterPatterns = "*.txt;*.aco;*.gpl";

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
inline constexpr std::array<TSaveFilter, 4> SaveFilters = {{
    {"Colour List", true, "*.txt", TListFileFormat::Text},
    {"HTML", false, "*.htm", TListFileFormat::HTML},
    {"ACO", false, "*.aco", TListFileFormat::ACO},
    {"GPL", false, "*.gpl", TListFileFormat::GPL},
}};

/// The reader a path asks for: ACO for a name ending in ".aco", GPL for ".gpl" (either in
/// any letter case), text for everything else. Only the name decides.
TListFileFormat ReaderFormatForPath(std::string_view Path);

/// The writer a path's extension names: ".txt", ".htm" or ".html", ".aco", ".gpl" (any
/// letter case); nothing for any other name.
std::optional<TListFileFormat> WriterFormatForPath(std::string_view Path);

/// The list a file's bytes hold, read with Format's reader (Text, ACO or GPL). ACO and
/// GPL pairs become entries from the last pair to the first, each name merged into its
/// colour's comment. Throws THueloftError with the reader's message; HTML cannot be read.
TColorListData ReadColorList(std::string_view Bytes, TListFileFormat Format);

/// Reads the file at Path with the reader its name asks for. Throws THueloftError when
/// the file cannot be read or its content is not a correct list; nothing is returned then,
/// so the caller's list stays as it was.
TColorListData OpenColorListFile(const std::string &Path);

/// The named-colour list of Colors from the bottom entry to the top one, each with its
/// colour's comment as name: the order of ACO and GPL files.
TNamedColorList NamedColorsFromList(const std::vector<TColor> &Colors, const TComments &Comments);

/// The colour list of Pairs: the last pair on top, names merged into the comments.
TColorListData ListFromNamedColors(const TNamedColorList &Pairs);

/// The bytes of a list file in Format. Style names the HTML value column; Path gives a GPL
/// palette its name. Throws THueloftError when the format cannot hold the list (an ACO
/// file of more than 65535 colours).
std::string ColorListFileBytes(TListFileFormat Format, const std::vector<TColor> &Colors,
                               const TComments &Comments, const TColorTextStyle &Style,
                               std::string_view Path);

/// Writes the list to Path in Format, whole or not at all. Throws THueloftError when the
/// format cannot hold the list (nothing is written then) or the file cannot be written.
void SaveColorListFile(const std::string &Path, TListFileFormat Format, const std::vector<TColor> &Colors,
                       const TComments &Comments, const TColorTextStyle &Style);
