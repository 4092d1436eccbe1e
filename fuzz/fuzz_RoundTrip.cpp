// Any list, as the window could hold it, written in every format and read back: the
// colours come back in order, and a second round gives the same bytes as the first.
#include "FuzzCheck.h"

#include "base/Unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *Data, std::size_t Size)
{
    // Each entry: three colour bytes, a comment length byte, the comment.
    TColorListData List;
    std::size_t Position = 0;
    while (Position + 4 <= Size) {
        const TColor Color = Data[Position] | (Data[Position + 1] << 8) | (Data[Position + 2] << 16);
        const std::size_t Length = std::min<std::size_t>(Data[Position + 3], Size - Position - 4);
        const std::string_view Comment(reinterpret_cast<const char *>(Data) + Position + 4, Length);
        Position += 4 + Length;
        List.Colors.push_back(Color);
        // The window's comments are well-formed UTF-8 and may hold anything else.
        List.Comments.SetComment(Color, Unicode::ValidUTF8(Comment), false);
    }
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
