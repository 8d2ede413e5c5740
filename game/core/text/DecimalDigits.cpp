/*
 * Turns integers and binary floating-point values into decimal digit buffers, rounds those buffers
 * and lays them out as text. Conversions that print through to_chars or snprintf meet in
 * FromScientific, which strips trailing zeros and sets the scale; the wide-integer path of Exact
 * builds the same form itself. The layout functions place digits without rounding, so RoundTo has
 * to run between conversion and layout.
 */
#include "game/core/text/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace core {
namespace {

// Reads "d.ddde±x" as printed by to_chars or printf in scientific form.
DecimalDigits FromScientific(const char* text, bool negative) {
    DecimalDigits number;
    number.Negative = negative;
    const char* p = text;
    // printf's decimal point follows the C locale, so only the digits are taken.
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            number.Digits += *p;
    }
    int exponent = std::atoi(p + 1);
    while (!number.Digits.empty() && number.Digits.back() == '0')
        number.Digits.pop_back();
    // The text has one digit before its point and the buffer has none, hence the extra one:
    // 1.25e+02 becomes "125" with Scale 3.
    number.Scale = number.Digits.empty() ? 0 : exponent + 1;
    return number;
}

// The type of F decides how few digits are enough, so a float has to arrive as a float: widened to
// double, 0.1F would need many more digits to read back.
template <class F>
DecimalDigits ShortestOf(F value) {
    char buffer[64];
    // One byte is held back because to_chars writes no terminator, and atoi needs one after the
    // exponent.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific);
    *result.ptr = '\0';
    return FromScientific(buffer, std::signbit(value));
}

}  // namespace

DecimalDigits DecimalDigits::FromInteger(std::uint64_t magnitude, bool negative) {
    DecimalDigits number;
    number.Negative = negative && magnitude != 0;
    if (magnitude == 0)
        return number;
    number.Digits = std::to_string(magnitude);
    // Taken before the trailing zeros go, so 1200 becomes "12" with Scale 4.
    number.Scale = static_cast<int>(number.Digits.size());
    while (number.Digits.back() == '0')
        number.Digits.pop_back();
    return number;
}

DecimalDigits DecimalDigits::Shortest(double value) {
    return ShortestOf(value);
}

DecimalDigits DecimalDigits::Shortest(float value) {
    return ShortestOf(value);
}

DecimalDigits DecimalDigits::Exact(double value) {
    // 767 significant digits hold the exact expansion of any double.
    char buffer[800];
    // 771 digits, the point, an exponent of at most five characters and the terminator take 778
    // bytes.
    std::snprintf(buffer, sizeof buffer, "%.770e", std::fabs(value));
    return FromScientific(buffer, std::signbit(value));
}

DecimalDigits DecimalDigits::Exact(double value, int count) {
    // The value is its 53-bit significand times a power of two; within 124 bits both its whole part and
    // its fraction times ten are exact in one wide integer, so digits come one by one from a product,
    // where printf works out every digit of the value whatever the count.
    __extension__ typedef unsigned __int128 Wide;
    if (value == 0 || !std::isfinite(value))
        return Exact(value);
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // frexp gives a fraction from 0.5 up to 1, so 53 more binary places make it a whole number,
    // and the value equals significand times 2^shift.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;
    // At shift 70 the whole part needs 123 bits. At -120 the fraction stays below 2^120 and ten
    // times it below 2^124. Both fit in 128 bits; wider shifts go to the printing version.
    if (shift > 70 || shift < -120)
        return Exact(value);
    DecimalDigits number;
    number.Negative = std::signbit(value);
    const int fractionBits = shift < 0 ? -shift : 0;
    Wide whole = shift < 0 ? Wide{significand} >> fractionBits : Wide{significand} << shift;
    Wide rest = shift < 0 ? Wide{significand} & ((Wide{1} << fractionBits) - 1) : 0;
    // A whole part below 2^123 has at most 38 digits. They come out lowest first and are reversed
    // when assigned.
    char digits[40];
    int length = 0;
    for (; whole != 0; whole /= 10)
        digits[length++] = static_cast<char>('0' + static_cast<int>(whole % 10));
    number.Digits.assign(std::make_reverse_iterator(digits + length), std::make_reverse_iterator(digits));
    number.Scale = length;
    // The whole part is stored complete even when it is longer than count, so only fraction digits
    // are limited. For 0.125 the loop yields 1, 2 and 5, then rest is zero and it ends early.
    while (rest != 0 && static_cast<int>(number.Digits.size()) < count) {
        rest *= 10;
        const char digit = static_cast<char>('0' + static_cast<int>(rest >> fractionBits));
        rest &= (Wide{1} << fractionBits) - 1;
        // Zeros between the point and the first digit lower the scale instead of being stored:
        // 0.0625 becomes "625" with Scale -1.
        if (number.Digits.empty() && digit == '0')
            --number.Scale;
        else
            number.Digits += digit;
    }
    while (!number.Digits.empty() && number.Digits.back() == '0')
        number.Digits.pop_back();
    return number;
}

// Only the first dropped digit decides the direction, so a cut-off expansion with one digit more
// than count rounds like the full one.
void DecimalDigits::RoundTo(int count) {
    int size = static_cast<int>(Digits.size());
    int i = 0;
    while (i < count && i < size)
        ++i;
    // A negative count never equals i, so the number falls to zero. With a count of 0 the first
    // digit decides: 0.6 becomes "1" with Scale 1.
    if (i == count && i < size && Digits[i] >= '5') {
        // Nines before the cut would turn into trailing zeros, so they are dropped and the digit
        // before them grows. If all are nines the number gains a place: "999996" with Scale 3, cut
        // to 5 digits, becomes "1" with Scale 4.
        while (i > 0 && Digits[i - 1] == '9')
            --i;
        if (i > 0) {
            ++Digits[i - 1];
        } else {
            ++Scale;
            Digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && Digits[i - 1] == '0')
            --i;
    }
    // Negative is left as it was, so a caller that wants no sign on zero clears it, as Decimal
    // does.
    if (i == 0)
        Scale = 0;
    Digits.resize(i);
}

std::string FormatGeneral(const DecimalDigits& number, int maxDigits) {
    std::string text;
    if (number.Negative)
        text += '-';
    int position = number.Scale;
    bool scientific = false;
    // 0.0001 has Scale -3 and stays plain; 0.00001 has Scale -4 and becomes 1E-05.
    if (position > maxDigits || position < -3) {
        position = 1;
        scientific = true;
    }
    std::size_t next = 0;
    std::size_t size = number.Digits.size();
    if (position > 0) {
        do {
            text += next < size ? number.Digits[next++] : '0';
        } while (--position > 0);
    } else {
        text += '0';
    }
    if (next < size || position < 0) {
        text += '.';
        for (; position < 0; ++position)
            text += '0';
        while (next < size)
            text += number.Digits[next++];
    }
    if (scientific) {
        int exponent = number.Scale - 1;
        text += exponent < 0 ? "E-" : "E+";
        std::string digits = std::to_string(std::abs(exponent));
        if (digits.size() < 2)
            text += '0';
        text += digits;
    }
    return text;
}

std::string LayoutDigits(const DecimalDigits& number, int decimals, std::string_view groupSeparator,
                         int groupSize, std::string_view decimalSeparator) {
    const std::string& digits = number.Digits;
    int size = static_cast<int>(digits.size());
    std::string integer;
    // Trailing zeros are not stored, so the digits can run out before the point: "12" with Scale 4
    // fills up to 1200.
    for (int i = 0; i < number.Scale; ++i)
        integer += i < size ? digits[i] : '0';
    if (integer.empty())
        integer += '0';
    std::string text;
    int length = static_cast<int>(integer.size());
    for (int i = 0; i < length; ++i) {
        text += integer[i];
        // Groups are counted from the right: in 1234567 with size 3, separators follow the 1 and
        // the 4, where 6 and 3 digits remain.
        int remaining = length - 1 - i;
        if (groupSize > 0 && remaining > 0 && remaining % groupSize == 0)
            text += groupSeparator;
    }
    if (decimals > 0) {
        text += decimalSeparator;
        for (int k = 0; k < decimals; ++k) {
            // A negative scale makes the first indexes negative, which gives the zeros after the
            // point: 0.05 has Scale -1, so index -1 prints 0 and index 0 prints 5.
            int index = number.Scale + k;
            text += index >= 0 && index < size ? digits[index] : '0';
        }
    }
    return text;
}

}  // namespace core
