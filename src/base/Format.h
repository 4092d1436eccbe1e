#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Format {

/// One argument of Format: an integer, a real or a UTF-8 text.
class TArg
{
public:
    enum class TKind
    {
        Signed,
        Unsigned,
        Real,
        Text
    };

    TArg(int Value) : FKind(TKind::Signed), FSigned(Value) {}
    TArg(long Value) : FKind(TKind::Signed), FSigned(Value) {}
    TArg(long long Value) : FKind(TKind::Signed), FSigned(Value) {}
    TArg(unsigned Value) : FKind(TKind::Unsigned), FUnsigned(Value) {}
    TArg(unsigned long Value) : FKind(TKind::Unsigned), FUnsigned(Value) {}
    TArg(unsigned long long Value) : FKind(TKind::Unsigned), FUnsigned(Value) {}
    TArg(double Value) : FKind(TKind::Real), FReal(Value) {}
    TArg(std::string_view Value) : FKind(TKind::Text), FText(Value) {}
    TArg(const char *Value) : FKind(TKind::Text), FText(Value) {}
    TArg(const std::string &Value) : FKind(TKind::Text), FText(Value) {}

    TKind Kind() const { return FKind; }
    std::int64_t Signed() const { return FSigned; }
    std::uint64_t Unsigned() const { return FUnsigned; }
    double Real() const { return FReal; }
    std::string_view Text() const { return FText; }

private:
    TKind FKind;
    std::int64_t FSigned = 0;
    std::uint64_t FUnsigned = 0;
    double FReal = 0;
    std::string_view FText;
};

/// printf-like formatting that never consults the C locale.
/// Supported: %d %u (decimal), %x with an optional precision such as %.2x %.6x
/// (upper-case hexadecimal, zero-padded to the precision), %.Nf (fixed, N decimals,
/// with DecimalSeparator), %s (text) and %%. A conversion with no matching argument,
/// or an unknown conversion, is copied as it stands; extra arguments are ignored.
std::string Format(std::string_view Pattern, std::initializer_list<TArg> Args,
                   std::string_view DecimalSeparator = ".");

} // namespace Format
