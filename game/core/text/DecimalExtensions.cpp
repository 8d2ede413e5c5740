/*
 * Formats an amount by the conventions of the first culture with its currency, or as plain
 * two-place text with the code. The map is built once, on first use, and holds pointers into the
 * culture table, so that table must stay in place afterwards.
 */
#include "game/core/text/DecimalExtensions.h"

#include "game/core/text/Culture.h"
#include "game/core/text/Decimal.h"

const DecimalExtensions::CurrencyMap& DecimalExtensions::ISOCurrenciesToACultureMap() {
    static const CurrencyMap map = [] {
        CurrencyMap cultures;
        // emplace leaves an existing key alone, so the order of the cultures decides which one
        // speaks for a shared currency.
        for (const core::Culture& culture : core::Culture::SpecificCultures())
            cultures.emplace(std::string(culture.ISOCurrencySymbol), &culture);
        return cultures;
    }();
    return map;
}

std::string DecimalExtensions::FormatCurrency(const core::Decimal& amount, std::string_view isoCurrencyCode) {
    const CurrencyMap& cultures = ISOCurrenciesToACultureMap();
    if (auto found = cultures.find(isoCurrencyCode); found != cultures.end())
        return found->second->FormatCurrency(amount.Digits());
    std::string code(isoCurrencyCode);
    for (char& c : code)
        c = core::ToUpperAscii(c);
    return core::Culture::Current().FormatFixed(amount.Digits(), 2) + " " + code;
}
