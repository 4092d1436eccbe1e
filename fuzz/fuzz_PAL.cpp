// The PAL reader on any bytes, and the writer's output of what it read.
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *Data, std::size_t Size)
{
    Fuzz::CheckReaderRoundTrip(Fuzz::Input(Data, Size), TListFileFormat::PAL);
    return 0;
}
