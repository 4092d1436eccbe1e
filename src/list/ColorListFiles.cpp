#include "list/ColorListFiles.h"

#include "base/AsciiText.h"
#include "base/Error.h"
#include "base/SafeFile.h"
#include "base/TextFile.h"
#include "list/ACOImpExp.h"
#include "list/GPLImpExp.h"
#include "list/TextListFile.h"

using AsciiText::EndsWithIgnoringCase;

TListFileFormat ReaderFormatForPath(std::string_view Path)
{
    if (EndsWithIgnoringCase(Path, ".aco")) {
        return TListFileFormat::ACO;
    }
    if (EndsWithIgnoringCase(Path, ".gpl")) {
        return TListFileFormat::GPL;
    }
    return TListFileFormat::Text;
}

std::optional<TListFileFormat> WriterFormatForPath(std::string_view Path)
{
    if (EndsWithIgnoringCase(Path, ".txt")) {
        return TListFileFormat::Text;
    }
    if (EndsWithIgnoringCase(Path, ".htm") || EndsWithIgnoringCase(Path, ".html")) {
        return TListFileFormat::HTML;
    }
    if (EndsWithIgnoringCase(Path, ".aco")) {
        return TListFileFormat::ACO;
    }
    if (EndsWithIgnoringCase(Path, ".gpl")) {
        return TListFileFormat::GPL;
    }
    return std::nullopt;
}

TNamedColorList NamedColorsFromList(const std::vector<TColor> &Colors, const TComments &Comments)
{
    TNamedColorList Pairs;
    Pairs.reserve(Colors.size());
    for (auto It = Colors.rbegin(); It != Colors.rend(); ++It) {
        Pairs.push_back({Comments.GetComment(*It), *It});
    }
    return Pairs;
}

TColorListData ListFromNamedColors(const TNamedColorList &Pairs)
{
    TColorListData Data;
    Data.Colors.reserve(Pairs.size());
    for (auto It = Pairs.rbegin(); It != Pairs.rend(); ++It) {
        Data.Colors.push_back(It->Color);
        Data.Comments.SetComment(It->Color, It->Name, true);
    }
    return Data;
}

TColorListData ReadColorList(std::string_view Bytes, TListFileFormat Format)
{
    switch (Format) {
    case TListFileFormat::Text:
        return ReadTextList(Bytes);
    case TListFileFormat::ACO:
        return ListFromNamedColors(TACOReadWrite::ReadColors(Bytes));
    case TListFileFormat::GPL:
        return ListFromNamedColors(TGPLReadWrite::ReadColorsFromText(TextFile::DecodeText(Bytes)));
    case TListFileFormat::HTML:
        break;
    }
    throw THueloftError("An HTML colour table cannot be opened");
}

TColorListData OpenColorListFile(const std::string &Path)
{
    return ReadColorList(TextFile::ReadFileBytes(Path), ReaderFormatForPath(Path));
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
    }
    return {};
}

void SaveColorListFile(const std::string &Path, TListFileFormat Format, const std::vector<TColor> &Colors,
                       const TComments &Comments, const TColorTextStyle &Style)
{
    WriteFileSafely(Path, ColorListFileBytes(Format, Colors, Comments, Style, Path), TMissingFolder::Refuse);
}
