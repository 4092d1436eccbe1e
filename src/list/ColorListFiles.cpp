/*
 * Opens and saves colour lists by picking a format and handing the work to that format's reader or
 * writer. Opening goes from the path to a format, through ReadColorList to a reader, and from its
 * pairs to colours and comments; saving goes the other way and builds the bytes before the file is
 * touched. The list and the pairs run in opposite order, and NamedColorsFromList and
 * ListFromNamedColors both reverse, so they must change together. A requested stop leaves as a
 * TListReadStopped exception, never as a partial list.
 */
#include "list/ColorListFiles.h"

#include "base/AsciiText.h"
#include "base/Error.h"
#include "base/SafeFile.h"
#include "base/TextFile.h"
#include "list/ACOImpExp.h"
#include "list/ACTImpExp.h"
#include "list/ASEImpExp.h"
#include "list/CodeExport.h"
#include "list/DesignTokens.h"
#include "list/GPLImpExp.h"
#include "list/HexPalette.h"
#include "list/PALImpExp.h"
#include "list/TextListFile.h"

#include <utility>

using AsciiText::EndsWithIgnoringCase;

TListFileFormat ReaderFormatForPath(std::string_view Path)
{
    for (const TListFileExtension &Entry : ListFileExtensions) {
        // The first match in table order wins. An entry that is not Readable is passed over, so a
        // path that matches nothing else is read as text.
        if (Entry.Readable && EndsWithIgnoringCase(Path, Entry.Extension)) {
            return Entry.Format;
        }
    }
    return TListFileFormat::Text;
}

std::optional<TListFileFormat> WriterFormatForPath(std::string_view Path)
{
    for (const TListFileExtension &Entry : ListFileExtensions) {
        // Readable is not asked here, as a format may be written without being read; no match is
        // left to the caller instead of falling back to text.
        if (EndsWithIgnoringCase(Path, Entry.Extension)) {
            return Entry.Format;
        }
    }
    return std::nullopt;
}

bool IsReadableFormat(TListFileFormat Format)
{
    // These are the formats for which ReadWithReader throws, so the two must be changed together.
    return Format != TListFileFormat::HTML && Format != TListFileFormat::CSS &&
           Format != TListFileFormat::SCSS;
}

TNamedColorList NamedColorsFromList(const std::vector<TColor> &Colors, const TComments &Comments)
{
    TNamedColorList Pairs;
    Pairs.reserve(Colors.size());
    // Colors A, B, C become pairs C, B, A, each with the comment stored for its colour.
    for (auto It = Colors.rbegin(); It != Colors.rend(); ++It) {
        Pairs.push_back({Comments.GetComment(*It), *It});
    }
    return Pairs;
}

namespace {

void StopWhenAsked(const std::stop_token &Stop)
{
    if (Stop.stop_requested()) {
        throw TListReadStopped();
    }
}

TColorListData ReadWithReader(std::string_view Bytes, TListFileFormat Format, const std::stop_token &Stop)
{
    // Every reader is linear in the file and bounded by MaxListEntries, so a stop between
    // its steps comes within a small part of a second.
    const auto FromPairs = [&Stop](const TNamedColorList &Pairs) {
        // The pairs are an argument, so the reader has finished by now; this check saves building
        // the list after a stop.
        StopWhenAsked(Stop);
        return ListFromNamedColors(Pairs);
    };
    switch (Format) {
    case TListFileFormat::Text:
        return ReadTextList(Bytes);
    case TListFileFormat::ACO:
        return FromPairs(TACOReadWrite::ReadColors(Bytes));
    case TListFileFormat::GPL:
        return FromPairs(TGPLReadWrite::ReadColorsFromText(TextFile::DecodeText(Bytes)));
    case TListFileFormat::ASE:
        return FromPairs(TASEReadWrite::ReadColors(Bytes));
    case TListFileFormat::ACT:
        return FromPairs(TACTReadWrite::ReadColors(Bytes));
    case TListFileFormat::PAL:
        return FromPairs(TPALReadWrite::ReadColors(Bytes));
    case TListFileFormat::HEX:
        return FromPairs(THexReadWrite::ReadColors(Bytes));
    case TListFileFormat::JSON:
        return FromPairs(TDesignTokens::ReadColors(Bytes));
    case TListFileFormat::HTML:
        break;
    case TListFileFormat::CSS:
    case TListFileFormat::SCSS:
        throw THueloftError("A CSS or SCSS file cannot be opened as a colour list");
    }
    throw THueloftError("An HTML colour table cannot be opened");
}

} // namespace

TColorListData ListFromNamedColors(const TNamedColorList &Pairs)
{
    TColorListData Data;
    Data.Colors.reserve(Pairs.size());
    // Walking backwards restores the list order, and for a colour that occurs twice the first
    // pair's SetComment call comes last.
    for (auto It = Pairs.rbegin(); It != Pairs.rend(); ++It) {
        Data.Colors.push_back(It->Color);
        Data.Comments.SetComment(It->Color, It->Name, true);
    }
    return Data;
}

TColorListData ReadColorList(std::string_view Bytes, TListFileFormat Format, std::stop_token Stop)
{
    StopWhenAsked(Stop);
    TColorListData Data = ReadWithReader(Bytes, Format, Stop);
    // A stop that arrived during the last step discards the finished list; for text lists this is
    // the only check after reading.
    StopWhenAsked(Stop);
    return Data;
}

TColorListData OpenColorListFile(const std::string &Path, std::stop_token Stop)
{
    const std::string Bytes = TextFile::ReadFileBytes(Path);
    // The path alone picks the reader, not the content. ReadColorList gets a view, so Bytes must
    // live until it returns.
    return ReadColorList(Bytes, ReaderFormatForPath(Path), std::move(Stop));
}

std::string ColorListFileBytes(TListFileFormat Format, const std::vector<TColor> &Colors,
                               const TComments &Comments, const TColorTextStyle &Style, std::string_view Path)
{
    switch (Format) {
    case TListFileFormat::Text:
        return WriteTextList(Colors, Comments);
    case TListFileFormat::HTML:
        return WriteHTMLTable(Colors, Comments, Style);
    case TListFileFormat::ACO:
        return TACOReadWrite::WriteColors(NamedColorsFromList(Colors, Comments));
    case TListFileFormat::GPL:
        return TGPLReadWrite::WritePalette(NamedColorsFromList(Colors, Comments),
                                           TGPLReadWrite::BaseName(Path));
    case TListFileFormat::ASE:
        return TASEReadWrite::WriteColors(NamedColorsFromList(Colors, Comments));
    case TListFileFormat::ACT:
        return TACTReadWrite::WriteColors(NamedColorsFromList(Colors, Comments));
    case TListFileFormat::PAL:
        return TPALReadWrite::WriteColors(NamedColorsFromList(Colors, Comments));
    case TListFileFormat::HEX:
        return THexReadWrite::WriteColors(NamedColorsFromList(Colors, Comments));
    case TListFileFormat::CSS:
        return CodeExport::WriteCSS(NamedColorsFromList(Colors, Comments));
    case TListFileFormat::SCSS:
        return CodeExport::WriteSCSS(NamedColorsFromList(Colors, Comments));
    case TListFileFormat::JSON:
        return TDesignTokens::WriteColors(NamedColorsFromList(Colors, Comments));
    }
    return {};
}

void SaveColorListFile(const std::string &Path, TListFileFormat Format, const std::vector<TColor> &Colors,
                       const TComments &Comments, const TColorTextStyle &Style)
{
    // The bytes are an argument and so are complete before the call: a writer that throws, as ACT
    // does for 257 colours, leaves the file as it was.
    WriteFileSafely(Path, ColorListFileBytes(Format, Colors, Comments, Style, Path), TMissingFolder::Refuse);
}
