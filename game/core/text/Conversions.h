#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The one set of number conversions of the game. Convert-style conversions round to the nearest integer
// with ties to the even one and fail outside the target's range; cast-style ones truncate toward zero.
// Texts are read and written in the invariant culture.
namespace core {

double RoundHalfToEven(double value);
// Rounded to `digits` decimals (0 to 15) with ties to even, as the system rounds a double to places.
double RoundHalfToEven(double value, int digits);

std::optional<std::int32_t> ConvertToInt32(double value);
std::optional<std::int64_t> ConvertToInt64(double value);
std::optional<std::uint64_t> ConvertToUInt64(double value);

// A C++ cast would be undefined beyond the range: these saturate there and give 0 for NaN.
std::int32_t TruncateToInt32(double value);
std::int64_t TruncateToInt64(double value);
// The cast's value where the cast is defined; none beyond the range and for NaN, for a number that is
// refused rather than saturated.
std::optional<std::int64_t> CastToInt64(double value);
// The float nearest to the value; beyond the float range, infinity of the value's sign.
float ToSingle(double value);

// The blanks that number and word texts may carry around them: tab, line feed, vertical tab, form feed,
// carriage return and space.
std::string_view TrimBlanks(std::string_view text);

// Integer texts: blanks, an optional sign, decimal digits, blanks. A text form of Convert parses like this
// (no rounding: "2.5" fails).
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::uint64_t> ParseUInt64(std::string_view text);

// Number texts: blanks, an optional sign, digits with ',' group separators after the first digit, an
// optional '.' and fraction digits, an optional exponent, blanks. A value beyond the type's range fails;
// one too small for it gives zero.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseSingle(std::string_view text);

// The words true and false in any letter case, with blanks around.
std::optional<bool> ParseBool(std::string_view text);

// The shortest text that reads back as the same value, in the general layout ("R").
std::string ToInvariantString(double value);
std::string ToInvariantString(float value);

}  // namespace core
