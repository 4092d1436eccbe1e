/*
 * Parses JSON text into a tree of values and quotes strings for writing. The parser is recursive
 * descent over one view of the text with a single read position that moves forward only; a syntax
 * error ends the parse by an exception, so no partial tree is returned. Nesting depth and the
 * number of values are both limited while parsing. Lookups in the finished tree scan an object's
 * members in document order.
 */
#include "list/JSONText.h"

#include "base/Error.h"
#include "base/Format.h"
#include "base/Unicode.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// Good for one document: the position and the value count start at zero and are not reset. It
// views the text without copying, so the text must outlive the parser.
class TParser
{
public:
    explicit TParser(std::string_view Text) : FText(Text) {}

    // Only blanks may follow the value, so "1 2" fails. An empty text fails earlier, when the
    // first character is looked for.
    JSONText::TValue Document()
    {
        JSONText::TValue Value = ParseValue(0);
        SkipBlanks();
        if (FPosition != FText.size()) {
            Fail("text after the value");
        }
        return Value;
    }

private:
    // Reports the current read position counted from one. Where the caller has already stepped
    // past the offending character, the number points just behind it.
    [[noreturn]] void Fail(const char *Reason) const
    {
        throw THueloftError(Format::Format("Not valid JSON: %s at byte %u", {Reason, FPosition + 1}));
    }

    void SkipBlanks()
    {
        while (FPosition < FText.size() && (FText[FPosition] == ' ' || FText[FPosition] == '\t' ||
                                            FText[FPosition] == '\n' || FText[FPosition] == '\r')) {
            ++FPosition;
        }
    }

    // Skips blanks but leaves the returned character unread, so callers advance the position
    // themselves. Not for use inside strings or numbers, where blanks carry meaning.
    char Peek()
    {
        SkipBlanks();
        if (FPosition >= FText.size()) {
            Fail("unexpected end");
        }
        return FText[FPosition];
    }

    void Expect(std::string_view Word)
    {
        // Near the end substr returns a shorter piece, which simply fails to match, so "tru" needs
        // no length check of its own.
        if (FText.substr(FPosition, Word.size()) != Word) {
            Fail("unexpected character");
        }
        FPosition += Word.size();
    }

    JSONText::TValue ParseValue(std::size_t Depth)
    {
        // The document's value has depth 0 and each container adds one for its contents. This
        // bounds the recursion and with it the stack that deeply nested input can use.
        if (Depth >= JSONText::MaxDepth) {
            Fail("nesting too deep");
        }
        // Containers count as well as their contents: "[1,2]" is three values.
        if (++FValues > JSONText::MaxValues) {
            Fail("too many values");
        }
        JSONText::TValue Value;
        const char First = Peek();
        if (First == '{') {
            Value.Kind = JSONText::TValue::TKind::Object;
            ++FPosition;
            // The empty object is handled before the loop. Inside it a name must follow each
            // comma, so "{\"a\":1,}" is rejected.
            if (Peek() == '}') {
                ++FPosition;
                return Value;
            }
            for (;;) {
                if (Peek() != '"') {
                    Fail("a member name was expected");
                }
                std::string Name = ParseString();
                if (Peek() != ':') {
                    Fail("a colon was expected");
                }
                ++FPosition;
                JSONText::TValue Member = ParseValue(Depth + 1);
                // Repeated names are all kept, in document order; Member later finds the first of
                // them.
                Value.Members.push_back({std::move(Name), std::move(Member)});
                const char Next = Peek();
                ++FPosition;
                if (Next == '}') {
                    return Value;
                }
                if (Next != ',') {
                    Fail("a comma or a closing brace was expected");
                }
            }
        }
        if (First == '[') {
            Value.Kind = JSONText::TValue::TKind::Array;
            ++FPosition;
            // As with objects, only an empty array may close at once. In "[1,]" the closing
            // bracket is met where a value should start, and ParseNumber rejects it.
            if (Peek() == ']') {
                ++FPosition;
                return Value;
            }
            for (;;) {
                Value.Elements.push_back(ParseValue(Depth + 1));
                const char Next = Peek();
                ++FPosition;
                if (Next == ']') {
                    return Value;
                }
                if (Next != ',') {
                    Fail("a comma or a closing bracket was expected");
                }
            }
        }
        if (First == '"') {
            Value.Kind = JSONText::TValue::TKind::String;
            Value.String = ParseString();
            return Value;
        }
        if (First == 't' || First == 'f') {
            Value.Kind = JSONText::TValue::TKind::Boolean;
            Value.Boolean = First == 't';
            Expect(Value.Boolean ? "true" : "false");
            return Value;
        }
        if (First == 'n') {
            // Kind keeps the value a new TValue starts with.
            Expect("null");
            return Value;
        }
        // Any other character is tried as a number, so stray input such as "x" is rejected there
        // with "unexpected character".
        Value.Kind = JSONText::TValue::TKind::Number;
        Value.Number = ParseNumber();
        return Value;
    }

    // Checks JSON's number grammar by hand and only then converts the span found, because
    // from_chars alone would also take forms JSON forbids, such as "01" or "inf". The parts are
    // kept for the case where the value does not fit a double.
    double ParseNumber()
    {
        const std::size_t Start = FPosition;
        // Takes the run of digits at the position, possibly none; callers treat an empty result as
        // an error.
        const auto Digits = [this] {
            const std::size_t From = FPosition;
            while (FPosition < FText.size() && FText[FPosition] >= '0' && FText[FPosition] <= '9') {
                ++FPosition;
            }
            return FText.substr(From, FPosition - From);
        };
        const bool Negative = FPosition < FText.size() && FText[FPosition] == '-';
        if (Negative) {
            ++FPosition;
        }
        std::string_view Integer;
        if (FPosition < FText.size() && FText[FPosition] == '0') {
            // A leading zero stands alone: from "01" the number 0 is read, and the "1" left behind
            // makes the caller fail.
            Integer = FText.substr(FPosition++, 1);
        } else if ((Integer = Digits()).empty()) {
            Fail("unexpected character");
        }
        std::string_view Fraction;
        if (FPosition < FText.size() && FText[FPosition] == '.') {
            ++FPosition;
            if ((Fraction = Digits()).empty()) {
                Fail("digits were expected after the decimal point");
            }
        }
        bool NegativeExponent = false;
        std::string_view Exponent;
        if (FPosition < FText.size() && (FText[FPosition] == 'e' || FText[FPosition] == 'E')) {
            ++FPosition;
            if (FPosition < FText.size() && (FText[FPosition] == '+' || FText[FPosition] == '-')) {
                NegativeExponent = FText[FPosition++] == '-';
            }
            if ((Exponent = Digits()).empty()) {
                Fail("digits were expected in the exponent");
            }
        }
        // from_chars, unlike strtod, never follows the C locale, which Qt sets from the
        // user's: under a comma-decimal locale strtod would stop at JSON's full stop.
        double Value = 0;
        const auto [End, Error] = std::from_chars(FText.data() + Start, FText.data() + FPosition, Value);
        // In this case from_chars leaves Value untouched and does not tell overflow from
        // underflow, so the digits decide.
        if (Error == std::errc::result_out_of_range) {
            return OutOfRange(Negative, Integer, Fraction, NegativeExponent, Exponent);
        }
        if (Error != std::errc() || End != FText.data() + FPosition) {
            Fail("unexpected character");
        }
        return Value;
    }

    // A number beyond what a double holds reads as the nearest a double has: infinity or
    // zero, with its sign. Which one follows from where its first significant digit stands
    // (the exponent capped: a number needs no more to be out of range either way).
    static double OutOfRange(bool Negative, std::string_view Integer, std::string_view Fraction,
                             bool NegativeExponent, std::string_view Exponent)
    {
        constexpr long long ExponentCap = 1000000;
        long long Power = 0;
        for (const char Digit : Exponent) {
            // Capping at each step keeps a very long exponent from overflowing the multiplication.
            Power = std::min(Power * 10 + (Digit - '0'), ExponentCap);
        }
        if (NegativeExponent) {
            Power = -Power;
        }
        const std::size_t IntegerLead = Integer.find_first_not_of('0');
        // Counts the digits before the decimal point from the first nonzero one, or, negated, the
        // zeros after the point. 0.0005e400 gives -3 + 400 = 397, so infinity; 1e-400 gives 1 -
        // 400 = -399, so zero.
        const long long Magnitude = IntegerLead != std::string_view::npos
                                        ? static_cast<long long>(Integer.size() - IntegerLead)
                                        : -static_cast<long long>(std::min<std::size_t>(
                                              Fraction.find_first_not_of('0'), Fraction.size()));
        const double Value = Magnitude + Power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return Negative ? -Value : Value;
    }

    unsigned ParseHexUnit()
    {
        // The position never passes the end of the text, so the subtraction cannot wrap.
        if (FText.size() - FPosition < 4) {
            Fail("unexpected end");
        }
        unsigned Unit = 0;
        const auto [End, Error] =
            std::from_chars(FText.data() + FPosition, FText.data() + FPosition + 4, Unit, 16);
        // from_chars stops without an error at the first non-digit, as in "12g4", so the end
        // pointer must be compared too.
        if (Error != std::errc() || End != FText.data() + FPosition + 4) {
            Fail("four hexadecimal digits were expected");
        }
        FPosition += 4;
        return Unit;
    }

    // Expects the position on the opening quotation mark and leaves it just behind the closing
    // one.
    std::string ParseString()
    {
        ++FPosition; // the opening quotation mark
        std::string Bytes;
        std::u16string Units; // a run of \u escapes, decoded together for surrogate pairs
        const auto FlushUnits = [&] {
            if (!Units.empty()) {
                Bytes += Unicode::UTF16ToUTF8(Units);
                Units.clear();
            }
        };
        for (;;) {
            if (FPosition >= FText.size()) {
                Fail("unterminated string");
            }
            const char Character = FText[FPosition++];
            if (Character == '"') {
                FlushUnits();
                // Raw bytes were copied unchecked, so the finished string goes through ValidUTF8
                // as a whole; single bytes could not be judged on their own.
                return Unicode::ValidUTF8(Bytes);
            }
            // Unsigned, because bytes of non-ASCII characters would be negative where char is
            // signed and be refused as control characters.
            if (static_cast<unsigned char>(Character) < 0x20) {
                Fail("control character in a string");
            }
            if (Character != '\\') {
                FlushUnits();
                Bytes.push_back(Character);
                continue;
            }
            if (FPosition >= FText.size()) {
                Fail("unterminated string");
            }
            const char Escape = FText[FPosition++];
            if (Escape == 'u') {
                Units.push_back(static_cast<char16_t>(ParseHexUnit()));
                continue;
            }
            FlushUnits();
            switch (Escape) {
            case '"':
                Bytes.push_back('"');
                break;
            case '\\':
                Bytes.push_back('\\');
                break;
            case '/':
                Bytes.push_back('/');
                break;
            case 'b':
                Bytes.push_back('\b');
                break;
            case 'f':
                Bytes.push_back('\f');
                break;
            case 'n':
                Bytes.push_back('\n');
                break;
            case 'r':
                Bytes.push_back('\r');
                break;
            case 't':
                Bytes.push_back('\t');
                break;
            default:
                Fail("unknown escape in a string");
            }
        }
    }

    std::string_view FText;
    std::size_t FPosition = 0;
    std::size_t FValues = 0;
};

} // namespace

// Returns the first member of that name, or null; a value that is no object has no members and
// gives null too. The pointer leads into this value and lives no longer than it.
const JSONText::TValue *JSONText::TValue::Member(std::string_view Name) const
{
    for (const TMember &Found : Members) {
        if (Found.Name == Name) {
            return &Found.Value;
        }
    }
    return nullptr;
}

JSONText::TValue JSONText::Parse(std::string_view Text)
{
    return TParser(Text).Document();
}

// Escapes what JSON does not allow raw in a string; bytes from 0x80 up are copied unchanged, so
// UTF-8 text stays readable.
std::string JSONText::Quoted(std::string_view Text)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string Result = "\"";
    for (const char Character : Text) {
        const auto Code = static_cast<unsigned char>(Character);
        switch (Character) {
        case '"':
            Result += "\\\"";
            break;
        case '\\':
            Result += "\\\\";
            break;
        case '\n':
            Result += "\\n";
            break;
        case '\r':
            Result += "\\r";
            break;
        case '\t':
            Result += "\\t";
            break;
        default:
            if (Code < 0x20) {
                Result += "\\u00";
                Result.push_back(Digits[Code >> 4]);
                Result.push_back(Digits[Code & 0xF]);
            } else {
                Result.push_back(Character);
            }
        }
    }
    Result.push_back('"');
    return Result;
}
