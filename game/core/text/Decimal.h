#pragma once

#include <concepts>
#include <cstdint>
#include <utility>

#include "game/core/text/DecimalDigits.h"

namespace core {

// A decimal amount as the system's 128-bit decimal holds it: at most 28 places after the point and a
// magnitude below 7.9228e28. It only carries amounts to be formatted.
class Decimal {
public:
    Decimal() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) Decimal(T value)
        : digits_(DecimalDigits::FromInteger(std::cmp_less(value, 0) ? 0 - static_cast<std::uint64_t>(value)
                                                                     : static_cast<std::uint64_t>(value),
                                             std::cmp_less(value, 0))) {}
    // Rounded to 15 significant digits, as the system converts a double; a float keeps 7. NaN, infinities
    // and magnitudes beyond the range throw std::overflow_error.
    explicit Decimal(double value);
    explicit Decimal(float value);

    const DecimalDigits& Digits() const { return digits_; }

private:
    DecimalDigits digits_;
};

}  // namespace core
