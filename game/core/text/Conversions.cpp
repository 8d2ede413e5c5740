/*
 * Converts between doubles, integers and text with explicit answers for NaN, overflow and
 * malformed input. Integer texts go through ParseInteger, which yields a sign and a 64-bit
 * magnitude, and the typed parsers then check that against their own range. Floating texts are
 * first rewritten by Canonicalize into a form that std::from_chars accepts. The double conversions
 * test the range before casting, because an out-of-range cast is undefined in C++.
 */
#include "game/core/text/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/core/text/DecimalDigits.h"
#include "game/core/text/OrdinalIgnoreCase.h"

namespace core {
namespace {

// The largest 64-bit integers have no exact double, so the range checks compare with these powers
// of two and exclude them at the upper end.
constexpr double TwoTo63 = 9223372036854775808.0;
constexpr double TwoTo64 = 18446744073709551616.0;

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

struct SignedMagnitude {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// Keeps the sign apart from the magnitude so that one parser serves both -2^63 and 2^64 - 1.
std::optional<SignedMagnitude> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    SignedMagnitude result;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        result.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next
        // digit 5 still fits and gives 2^64 - 1, while a 6 is refused.
        if (result.magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        result.magnitude = result.magnitude * 10 + digit;
    }
    return result;
}

template <class T>
std::optional<T> SignedInRange(std::optional<SignedMagnitude> parsed) {
    if (!parsed)
        return std::nullopt;
    constexpr std::uint64_t maxMagnitude = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (!parsed->negative) {
        if (parsed->magnitude > maxMagnitude)
            return std::nullopt;
        return static_cast<T>(parsed->magnitude);
    }
    // The negative side reaches one further than the positive: 2147483648 is accepted for int32
    // only with a minus.
    if (parsed->magnitude > maxMagnitude + 1)
        return std::nullopt;
    // Negating magnitude - 1 and then subtracting 1 keeps the lowest value from overflowing int64.
    // For "-0" the subtraction wraps, the cast gives -1, and the result comes back to 0.
    return static_cast<T>(-static_cast<std::int64_t>(parsed->magnitude - 1) - 1);
}

// The number in the canonical form that from_chars reads, and the power of ten of its first significant
// digit (to tell an overflow from an underflow).
struct CanonicalNumber {
    std::string text;
    long long magnitude = 0;
    bool zero = true;
};

// from_chars takes neither a leading plus nor group separators, so both are dropped here.
// Requiring a digit also keeps out words such as "inf" and "nan", which from_chars would read.
std::optional<CanonicalNumber> Canonicalize(std::string_view text) {
    text = TrimBlanks(text);
    CanonicalNumber number;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number.text += '-';
        ++i;
    }
    std::string integerDigits;
    std::string fractionDigits;
    // Commas after the first digit are skipped without checking group sizes: "2,5" gives 25 and
    // "1,,0" gives 10. A leading comma ends the loop and the text fails.
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            integerDigits += text[i];
        } else if (text[i] != ',' || integerDigits.empty()) {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            fractionDigits += text[i];
    }
    if (integerDigits.empty() && fractionDigits.empty())
        return std::nullopt;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        // Without exponent digits i stays on the 'e', so "1e" and "1e+" fail the end check below.
        if (j < text.size() && IsDigit(text[j])) {
            for (; j < text.size() && IsDigit(text[j]); ++j) {
                // Further digits are consumed but no longer added, which keeps a very long
                // exponent from overflowing.
                if (exponent < 1'000'000'000)
                    exponent = exponent * 10 + (text[j] - '0');
            }
            if (negativeExponent)
                exponent = -exponent;
            i = j;
        }
    }
    if (i != text.size())
        return std::nullopt;

    std::string digits = integerDigits + fractionDigits;
    std::size_t first = digits.find_first_not_of('0');
    // "123.4" has magnitude 2; "0.05" has the digits 005, so 1 - 2 - 1 gives -2.
    if (first != std::string::npos) {
        number.zero = false;
        number.magnitude =
            static_cast<long long>(integerDigits.size()) - static_cast<long long>(first) - 1 + exponent;
    }
    // from_chars gets a digit before the point: ".5" becomes "0.5e0".
    number.text += integerDigits.empty() ? "0" : integerDigits;
    if (!fractionDigits.empty())
        number.text += '.' + fractionDigits;
    number.text += 'e' + std::to_string(exponent);
    return number;
}

template <class F>
std::optional<F> ParseFloating(std::string_view text) {
    auto number = Canonicalize(text);
    if (!number)
        return std::nullopt;
    F value{};
    const char* begin = number->text.data();
    auto [end, error] = std::from_chars(begin, begin + number->text.size(), value);
    // from_chars reports too large and too small with the same error and leaves value untouched,
    // so the magnitude decides: 1e400 fails, 1e-400 gives zero with its sign kept.
    if (error == std::errc::result_out_of_range) {
        if (number->zero || number->magnitude > 0)
            return std::nullopt;
        return number->text[0] == '-' ? -F(0) : F(0);
    }
    if (error != std::errc() || end != begin + number->text.size())
        return std::nullopt;
    return value;
}

// The digit limit passed to the layout is at least minimumMaxDigits, and more when the shortest
// digits need it: 1/3 as a double keeps all 16.
template <class F>
std::string ShortestText(F value, int minimumMaxDigits) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    DecimalDigits number = DecimalDigits::Shortest(value);
    int maxDigits = std::max(static_cast<int>(number.Digits.size()), minimumMaxDigits);
    return FormatGeneral(number, maxDigits);
}

}  // namespace

// Compares the distance to the floor instead of adding 0.5, which would lift 0.49999999999999994
// to 1. For -2.5 the floor is -3, an odd number, so the tie goes up to -2. NaN and infinities come
// back unchanged.
double RoundHalfToEven(double value) {
    double floor = std::floor(value);
    double difference = value - floor;
    if (difference > 0.5 || (difference == 0.5 && std::fmod(floor, 2.0) != 0.0))
        return floor + 1.0;
    return floor;
}

// Scales, rounds and scales back: -1.25 to one place is -12.5, then -12, then -1.2. The negated
// comparison also returns NaN early.
double RoundHalfToEven(double value, int digits) {
    // Beyond 1e16 a double has no decimals left to round.
    if (!(std::fabs(value) < 1e16))
        return value;
    const double power10 = std::pow(10.0, std::clamp(digits, 0, 15));
    return RoundHalfToEven(value * power10) / power10;
}

// The range is tested after rounding, so 2147483647.4 fits while 2147483647.5 rounds to 2147483648
// and fails. The negated test refuses NaN as well.
std::optional<std::int32_t> ConvertToInt32(double value) {
    double rounded = RoundHalfToEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::int64_t> ConvertToInt64(double value) {
    double rounded = RoundHalfToEven(value);
    if (!(rounded >= -TwoTo63 && rounded < TwoTo63))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

// -0.5 is a tie that rounds to zero and is accepted; -0.6 rounds to -1 and is refused.
std::optional<std::uint64_t> ConvertToUInt64(double value) {
    double rounded = RoundHalfToEven(value);
    if (!(rounded >= 0.0 && rounded < TwoTo64))
        return std::nullopt;
    return static_cast<std::uint64_t>(rounded);
}

std::int32_t TruncateToInt32(double value) {
    // NaN would pass both comparisons below and reach an undefined cast.
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::int64_t TruncateToInt64(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= -TwoTo63)
        return std::numeric_limits<std::int64_t>::min();
    if (value >= TwoTo63)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

// Tests the value as it stands, without rounding, and the cast then drops the fraction: -2.9 gives
// -2.
std::optional<std::int64_t> CastToInt64(double value) {
    if (!(value >= -TwoTo63 && value < TwoTo63))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

float ToSingle(double value) {
    // Halfway between the largest float and 2^128: from there on the value rounds to infinity.
    constexpr double overflow = 0x1.ffffffp127;
    // Infinities and NaN go on to the plain cast, which has a float counterpart for them.
    if (std::fabs(value) >= overflow && std::isfinite(value)) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// The result is a view into the caller's text and is valid as long as that text is.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    return SignedInRange<std::int32_t>(ParseInteger(text));
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return SignedInRange<std::int64_t>(ParseInteger(text));
}

std::optional<std::uint64_t> ParseUInt64(std::string_view text) {
    auto parsed = ParseInteger(text);
    // A minus is tolerated on zero alone, so "-0" parses and "-1" does not.
    if (!parsed || (parsed->negative && parsed->magnitude != 0))
        return std::nullopt;
    return parsed->magnitude;
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseFloating<double>(text);
}

std::optional<float> ParseSingle(std::string_view text) {
    return ParseFloating<float>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    text = TrimBlanks(text);
    if (EqualsOrdinalIgnoreCase(text, "true"))
        return true;
    if (EqualsOrdinalIgnoreCase(text, "false"))
        return false;
    return std::nullopt;
}

// With 15 digits allowed, 1e14 is written out in full and 1e15 turns to "1E+15".
std::string ToInvariantString(double value) {
    return ShortestText(value, 15);
}

std::string ToInvariantString(float value) {
    return ShortestText(value, 7);
}

}  // namespace core
