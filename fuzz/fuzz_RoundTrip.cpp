// Any list, as the window could hold it, written in every format and read back: the
// colours come back in order, and a second round gives the same bytes as the first.
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *Data, std::size_t Size)
{
    TColorListData List = Fuzz::ListFromInput(Data, Size);
    const TColorTextStyle Style{TDisplayType::HSV, ","};
    for (const TListFileFormat Format :
         {TListFileFormat::HTML, TListFileFormat::CSS, TListFileFormat::SCSS}) {
        ColorListFileBytes(Format, List.Colors, List.Comments, Style, "");
    }
    for (const TListFileFormat Format :
         {TListFileFormat::Text, TListFileFormat::ACO, TListFileFormat::GPL, TListFileFormat::ASE,
          TListFileFormat::ACT, TListFileFormat::PAL, TListFileFormat::HEX, TListFileFormat::JSON}) {
        if (Format == TListFileFormat::ACT && List.Colors.size() > 256) {
            continue; // more than an ACT file holds: the writer refuses, as tested
        }
        const std::string Written =
            ColorListFileBytes(Format, List.Colors, List.Comments, Style, "/tmp/p.gpl");
        const TColorListData Read = ReadColorList(Written, Format);
        Fuzz::Check(Read.Colors == List.Colors, "the colours come back in order");
        if (Format == TListFileFormat::ASE || Format == TListFileFormat::JSON) {
            Fuzz::Check(Read.Comments == List.Comments, "the comments come back as names");
        }
        Fuzz::CheckReaderRoundTrip(Written, Format);
    }
    return 0;
}
