#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/core/text/OrdinalIgnoreCase.h"
#include "game/core/text/fwd.h"

class DecimalExtensions {
public:
    struct IgnoreCaseLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            return core::CompareOrdinalIgnoreCase(a, b) < 0;
        }
    };
    using CurrencyMap = std::map<std::string, const core::Culture*, IgnoreCaseLess>;

    // Each ISO 4217 code to the first specific culture whose region pays in it.
    static const CurrencyMap& ISOCurrenciesToACultureMap();

    // "{0:C}" in the culture of the currency; for a currency no culture has, "0.00" in the current
    // culture, a space and the code in upper case.
    static std::string FormatCurrency(const core::Decimal& amount, std::string_view isoCurrencyCode);
};
