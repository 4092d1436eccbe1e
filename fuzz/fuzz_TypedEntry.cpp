// Typed entry on any text; a value it accepts prints in every notation, and its HTML text
// reads back as the same value.
#include "FuzzCheck.h"

#include "color/ColorModels.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *Data, std::size_t Size)
{
    const std::optional<TColor> Color = ParseColorText(Fuzz::Input(Data, Size));
    if (!Color) {
        return 0;
    }
    for (int Index = 0; Index < DisplayTypeCount; ++Index) {
        const TDisplayType DisplayType = *DisplayTypeFromIndex(Index);
        FormatColor(*Color, DisplayType, false, ",");
        FormatColor(*Color, DisplayType, true, ".");
    }
    Fuzz::Check(ParseColorText(FormatColor(*Color, TDisplayType::HTML, false)) == Color,
                "the HTML text reads back");
    return 0;
}
