#include "os/OS.h"

namespace OS {

void TScreenFreezer::Freeze()
{
    if (Frozen)
        return;
    DoFreeze();
    Frozen = true;
}

void TScreenFreezer::Unfreeze()
{
    if (!Frozen)
        return;
    DoUnfreeze();
    Frozen = false;
}

void TScreenFreezer::Toggle()
{
    if (Frozen)
        Unfreeze();
    else
        Freeze();
}

} // namespace OS
