#include "base/DesignScale.h"

int DesignScale(int DesignUnits, int Dpi)
{
    // Whole numbers, so that a half is exactly a half at every resolution.
    const long long Product = static_cast<long long>(DesignUnits) * Dpi;
    long long Quotient = Product / DesignDpi;
    long long Remainder = Product % DesignDpi;
    if (Remainder < 0) {
        Remainder += DesignDpi;
        --Quotient;
    }
    if (2 * Remainder > DesignDpi || (2 * Remainder == DesignDpi && Quotient % 2 != 0))
        ++Quotient;
    return static_cast<int>(Quotient);
}
