#include "base/Format.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

// Formatting never goes through printf or iostreams: both follow the C locale, which Qt
// sets from the environment, so the same call would give different texts in the window
// and in a test. std::to_chars is locale-free and rounds fixed notation correctly.
//
// Rules beyond the documented conversions:
// - A precision on %d, %u and %x is the minimum number of digits (zero-padded), as for %.2x.
// - %f without a precision prints two decimals, as the toolkit's formatter does.
// - %u and %x show a negative integer as its two's complement: in 32 bits when it fits a
//   32-bit integer (the usual int argument), otherwise in 64 bits.
// - An integer argument under %f is printed as a real. A real or text argument under %d,
//   %u or %x, or a number under %s, does not match: the conversion is copied as it stands
//   and the argument is used up.
// - A precision of more than two digits makes the conversion unknown.

namespace Format {
namespace {

constexpr int MaxPrecisionDigits = 2;

// Fixed notation of the largest double (309 integer digits) with 99 decimals, a sign and a
// point still fits.
constexpr std::size_t RealBufferSize = 512;

void AppendDigits(std::string &Result, std::uint64_t Value, int Base, int MinimumDigits)
{
    char Buffer[64];
    auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, Base);
    (void)Error; // 64 characters always hold a 64-bit number in base 10 or 16.
    const auto Length = static_cast<int>(End - Buffer);
    if (MinimumDigits > Length) {
        Result.append(static_cast<std::size_t>(MinimumDigits - Length), '0');
    }
    for (const char *Digit = Buffer; Digit != End; ++Digit) {
        char Character = *Digit;
        if (Character >= 'a' && Character <= 'f') {
            Character = static_cast<char>(Character - 'a' + 'A');
        }
        Result.push_back(Character);
    }
}

std::uint64_t AsUnsigned(const TArg &Arg)
{
    if (Arg.Kind() == TArg::TKind::Unsigned) {
        return Arg.Unsigned();
    }
    const std::int64_t Value = Arg.Signed();
    if (Value < 0 && Value >= std::numeric_limits<std::int32_t>::min()) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(Value));
    }
    return static_cast<std::uint64_t>(Value);
}

void AppendSigned(std::string &Result, const TArg &Arg, int MinimumDigits)
{
    if (Arg.Kind() == TArg::TKind::Unsigned) {
        AppendDigits(Result, Arg.Unsigned(), 10, MinimumDigits);
        return;
    }
    const std::int64_t Value = Arg.Signed();
    if (Value < 0) {
        Result.push_back('-');
        // Negating in unsigned arithmetic keeps the most negative value defined.
        AppendDigits(Result, std::uint64_t{0} - static_cast<std::uint64_t>(Value), 10, MinimumDigits);
    } else {
        AppendDigits(Result, static_cast<std::uint64_t>(Value), 10, MinimumDigits);
    }
}

void AppendReal(std::string &Result, double Value, int Decimals, std::string_view DecimalSeparator)
{
    if (std::isnan(Value)) {
        Result.append("NAN");
        return;
    }
    if (std::isinf(Value)) {
        Result.append(Value < 0 ? "-INF" : "INF");
        return;
    }
    char Buffer[RealBufferSize];
    auto [End, Error] =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed, Decimals);
    if (Error != std::errc()) {
        return; // Cannot happen with the buffer size above; print nothing rather than garbage.
    }
    const char *Begin = Buffer;
    // A value that rounds to zero prints without a sign: "-0.00" would read as a
    // different number from "0.00" although the two are the same.
    if (*Begin == '-') {
        bool AllZero = true;
        for (const char *Character = Begin + 1; Character != End; ++Character) {
            if (*Character >= '1' && *Character <= '9') {
                AllZero = false;
                break;
            }
        }
        if (AllZero) {
            ++Begin;
        }
    }
    for (const char *Character = Begin; Character != End; ++Character) {
        if (*Character == '.') {
            Result.append(DecimalSeparator);
        } else {
            Result.push_back(*Character);
        }
    }
}

bool IsInteger(const TArg &Arg)
{
    return Arg.Kind() == TArg::TKind::Signed || Arg.Kind() == TArg::TKind::Unsigned;
}

double AsReal(const TArg &Arg)
{
    switch (Arg.Kind()) {
    case TArg::TKind::Signed:
        return static_cast<double>(Arg.Signed());
    case TArg::TKind::Unsigned:
        return static_cast<double>(Arg.Unsigned());
    default:
        return Arg.Real();
    }
}

} // namespace

std::string Format(std::string_view Pattern, std::initializer_list<TArg> Args,
                   std::string_view DecimalSeparator)
{
    std::string Result;
    Result.reserve(Pattern.size() + 16 * Args.size());
    const TArg *NextArg = Args.begin();

    std::size_t Position = 0;
    while (Position < Pattern.size()) {
        const char Character = Pattern[Position];
        if (Character != '%') {
            Result.push_back(Character);
            ++Position;
            continue;
        }

        // Parse "%", an optional ".N", then the conversion letter.
        std::size_t Cursor = Position + 1;
        int Precision = -1;
        if (Cursor < Pattern.size() && Pattern[Cursor] == '.') {
            ++Cursor;
            int Digits = 0;
            Precision = 0;
            while (Cursor < Pattern.size() && Pattern[Cursor] >= '0' && Pattern[Cursor] <= '9' &&
                   Digits <= MaxPrecisionDigits) {
                Precision = Precision * 10 + (Pattern[Cursor] - '0');
                ++Digits;
                ++Cursor;
            }
            if (Digits > MaxPrecisionDigits) {
                Precision = -2; // Marks the conversion as unknown below.
            }
        }
        const char Conversion = Cursor < Pattern.size() ? Pattern[Cursor] : '\0';
        const std::string_view ConversionText = Pattern.substr(Position, Cursor + 1 - Position);

        if (Conversion == '%' && Precision == -1) {
            Result.push_back('%');
            Position = Cursor + 1;
            continue;
        }
        const bool Known = Precision != -2 && (Conversion == 'd' || Conversion == 'u' || Conversion == 'x' ||
                                               Conversion == 'X' || Conversion == 'f' || Conversion == 's');
        if (!Known || NextArg == Args.end()) {
            // Copy only the "%" and carry on: what follows is then ordinary text.
            Result.push_back('%');
            ++Position;
            continue;
        }

        const TArg &Arg = *NextArg++;
        const int MinimumDigits = Precision < 0 ? 0 : Precision;
        switch (Conversion) {
        case 'd':
            if (IsInteger(Arg)) {
                AppendSigned(Result, Arg, MinimumDigits);
            } else {
                Result.append(ConversionText);
            }
            break;
        case 'u':
            if (IsInteger(Arg)) {
                AppendDigits(Result, AsUnsigned(Arg), 10, MinimumDigits);
            } else {
                Result.append(ConversionText);
            }
            break;
        case 'x':
        case 'X':
            if (IsInteger(Arg)) {
                AppendDigits(Result, AsUnsigned(Arg), 16, MinimumDigits);
            } else {
                Result.append(ConversionText);
            }
            break;
        case 'f':
            if (Arg.Kind() == TArg::TKind::Text) {
                Result.append(ConversionText);
            } else {
                AppendReal(Result, AsReal(Arg), Precision < 0 ? 2 : Precision, DecimalSeparator);
            }
            break;
        case 's':
            if (Arg.Kind() == TArg::TKind::Text) {
                Result.append(Arg.Text());
            } else {
                Result.append(ConversionText);
            }
            break;
        default:
            break;
        }
        Position = Cursor + 1;
    }
    return Result;
}

} // namespace Format
