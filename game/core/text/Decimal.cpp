/*
 * Converts binary floating-point values to decimal digits, checking the range first and then
 * rounding to the source type's precision or to 28 places, whichever keeps fewer digits.
 */
#include "game/core/text/Decimal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace core {
namespace {

constexpr int MaxScale = 28;
constexpr double Limit = 79'228'162'514'264'337'593'543'950'335.0;

DecimalDigits FromBinary(double value, int significantDigits) {
    // Written as a negated comparison so that NaN, which compares false, throws as well.
    if (!(std::fabs(value) < Limit))
        throw std::overflow_error("Value was either too large or too small for a Decimal.");
    DecimalDigits number = DecimalDigits::Exact(value, significantDigits + 1);
    // A value near 2e-30 has Scale -29, so the count is -1 and it becomes zero.
    number.RoundTo(std::min(significantDigits, number.Scale + MaxScale));
    if (number.Digits.empty())
        number.Negative = false;
    return number;
}

}  // namespace

Decimal::Decimal(double value) : digits_(FromBinary(value, 15)) {}

Decimal::Decimal(float value) : digits_(FromBinary(value, 7)) {}

}  // namespace core
