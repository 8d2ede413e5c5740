#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/core/text/fwd.h"
#include "game/core/time/fwd.h"

namespace core {

// The number, currency and date conventions of one culture, with the currency of its region.
struct Culture {
    // "ru-RU"; empty for the invariant culture.
    std::string_view Name;
    // "Russian (Russia)".
    std::string_view EnglishName;
    std::string_view NumberGroupSeparator;
    std::string_view NumberDecimalSeparator;
    int NumberGroupSize;
    // 0 "(n)", 1 "-n", 2 "- n", 3 "n-", 4 "n -".
    int NumberNegativePattern;
    // The ISO 4217 code of the region's currency.
    std::string_view ISOCurrencySymbol;
    std::string_view CurrencySymbol;
    int CurrencyDecimalDigits;
    // 0 "$n", 1 "n$", 2 "$ n", 3 "n $".
    int CurrencyPositivePattern;
    // 0 "($n)", 1 "-$n", 2 "$-n", 3 "$n-", 4 "(n$)", 5 "-n$", 6 "n-$", 7 "n$-", 8 "-n $", 9 "-$ n",
    // 10 "n $-", 11 "$ n-", 12 "$ -n", 13 "n- $", 14 "($ n)", 15 "(n $)", 16 "$- n".
    int CurrencyNegativePattern;
    // Days d/dd, months M/MM, years y/yy/yyyy; other characters stand as they are.
    std::string_view ShortDatePattern;

    // The standard format "N" with `decimals` places, halves rounded away from zero.
    std::string FormatNumber(DecimalDigits number, int decimals) const;
    // The standard format "C": rounded to the currency's places, symbol placed by the patterns.
    std::string FormatCurrency(DecimalDigits number) const;
    // A custom pattern of one '0' before the point and `decimals` after it ("0.00"): no groups, and no
    // sign when the value rounds to zero.
    std::string FormatFixed(DecimalDigits number, int decimals) const;
    // Dates are laid out in the Gregorian calendar for every culture.
    std::string FormatShortDate(const DateTime& date) const;

    static const Culture& Invariant();
    // The cultures of a language and a region, in the platform's order.
    static std::span<const Culture> SpecificCultures();
    // By name ignoring ASCII letter case; "" is the invariant culture; nullptr when the name is unknown.
    static const Culture* Find(std::string_view name);
    // The main thread's current culture, the invariant one until set; the culture set must outlive its use.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
};

}  // namespace core
