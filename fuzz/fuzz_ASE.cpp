// The ASE reader on any bytes, and the writer's output of what it read.
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *Data, std::size_t Size)
{
    Fuzz::CheckReaderRoundTrip(Fuzz::Input(Data, Size), TListFileFormat::ASE);
    return 0;
}
