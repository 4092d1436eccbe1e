/*
 * Throws the reader's past-the-end error, with its number where the message asks for one, and fits
 * names to 16-bit length fields.
 */
#include "list/BigEndian.h"

#include "base/Error.h"
#include "base/Format.h"
#include "base/Unicode.h"

void TBigEndianReader::ThrowPastEnd() const
{
    if (FPastEndMessage.find("%u") == std::string_view::npos) {
        throw THueloftError(std::string(FPastEndMessage));
    }
    throw THueloftError(Format::Format(FPastEndMessage, {FNumber}));
}

std::u16string BigEndian::UTF16Name(std::string_view Name, std::size_t MaxUnits)
{
    std::u16string Units = Unicode::UTF8ToUTF16(Name);
    if (Units.size() > MaxUnits) {
        std::size_t Kept = MaxUnits;
        // With MaxUnits 3 and a pair at units 2 and 3 (from 0), unit 2 is dropped too and 2
        // remain.
        if (Kept > 0 && Unicode::IsHighSurrogate(Units[Kept - 1])) {
            --Kept;
        }
        Units.resize(Kept);
    }
    return Units;
}
