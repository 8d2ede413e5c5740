#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// A decimal number as 0.d1d2d3... x 10^Scale, the digit buffer that number texts are laid out from.
// Digits holds no trailing zeros and is empty for zero.
struct DecimalDigits {
    bool Negative = false;
    std::string Digits;
    int Scale = 0;

    static DecimalDigits FromInteger(std::uint64_t magnitude, bool negative);
    // The fewest digits that read back as the same value.
    static DecimalDigits Shortest(double value);
    static DecimalDigits Shortest(float value);
    // Every digit of the binary value.
    static DecimalDigits Exact(double value);
    // The binary value's first digits, `count` of them or more: as much of Exact(value) as RoundTo of
    // fewer than `count` digits reads.
    static DecimalDigits Exact(double value, int count);

    // Keeps the first `count` digits, rounding half away from zero; a count of 0 or less can round up to
    // a single 1 on the next scale or down to zero.
    void RoundTo(int count);
};

// The general layout: plain digits, or d.dddE+XX when the scale exceeds maxDigits or the value is below
// 0.0001. The number must be finite and already rounded.
std::string FormatGeneral(const DecimalDigits& number, int maxDigits);
// The digits of a number already rounded to `decimals` places, without its sign, with the integer
// part grouped (no groups when `groupSize` is 0).
std::string LayoutDigits(const DecimalDigits& number, int decimals, std::string_view groupSeparator,
                         int groupSize, std::string_view decimalSeparator);

}  // namespace core
