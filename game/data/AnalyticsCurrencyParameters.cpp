/*
 * Collects named amounts in the order they were added and keeps two flags that summarise them. All
 * setters end in AddItem, so the rule for repeated names and the flags are handled in one place.
 */
#include "game/data/AnalyticsCurrencyParameters.h"

#include <algorithm>

#include "game/core/text/EnumExtensions.h"

AnalyticsCurrencyParameters& AnalyticsCurrencyParameters::SetCurrency(ProfileInfo::PriceCurrency currency,
                                                                      int32_t amount) {
    return AddItem(EnumExtensions::ToFriendlyString(currency), amount);
}

AnalyticsCurrencyParameters& AnalyticsCurrencyParameters::SetCurrency(const ProfileInfo::Price& price) {
    return SetCurrency(price.currency, price.value);
}

AnalyticsCurrencyParameters& AnalyticsCurrencyParameters::SetExperience(int32_t amount) {
    return AddItem("Experience", amount);
}

AnalyticsCurrencyParameters& AnalyticsCurrencyParameters::AddItem(const std::string& name, int32_t amount) {
    // A name added twice keeps its first amount, as a dictionary that refuses a second key would.
    bool known = std::any_of(currencysDictionary.begin(), currencysDictionary.end(),
                             [&](const auto& entry) { return entry.first == name; });
    // Returns before the flags are touched, so a refused amount cannot set isAnyNotZero.
    if (known)
        return *this;
    currencysDictionary.emplace_back(name, amount);
    // A zero amount counts as an entry but not as a gain, so after adding only zeros isNotEmpty is
    // true and isAnyNotZero false.
    isNotEmpty = true;
    if (amount != 0)
        isAnyNotZero = true;
    return *this;
}

// Returns a filtered copy in the same order: Silver 0, Gold 5, Experience 0 gives just Gold 5.
AnalyticsCurrencyParameters::Amounts AnalyticsCurrencyParameters::ResultWithoutZero() const {
    Amounts result;
    for (const auto& entry : currencysDictionary) {
        if (entry.second != 0)
            result.push_back(entry);
    }
    return result;
}
