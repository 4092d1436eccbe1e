#pragma once

#include <cstdint>

// Rounding shared by the conversions and the notations. Both take any double, NaN and
// infinities included, without undefined behaviour.
namespace ColorRounding {

/// RoundHalfEven(Value), keeping the low 8 bits of the integer (so 256 gives 0 and -1
/// gives 255). NaN and infinities give 0.
std::uint8_t RoundToByte(double Value);

/// RoundHalfEven(Value) as an integer; NaN, infinities and values beyond the 64-bit range
/// give 0.
long long RoundToInteger(double Value);

} // namespace ColorRounding
