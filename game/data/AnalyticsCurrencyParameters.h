#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/data/ProfileInfo.h"

// Amounts of currency and experience earned, for the analytics services. Callers add each name once.
// Setters chain.
class AnalyticsCurrencyParameters {
public:
    using Amounts = std::vector<std::pair<std::string, int32_t>>;

    bool isAnyNotZero = false;
    bool isNotEmpty = false;

    AnalyticsCurrencyParameters& SetCurrency(ProfileInfo::PriceCurrency currency, int32_t amount);
    AnalyticsCurrencyParameters& SetCurrency(const ProfileInfo::Price& price);
    AnalyticsCurrencyParameters& SetExperience(int32_t amount);
    AnalyticsCurrencyParameters& AddItem(const std::string& name, int32_t amount);

    // In the order added.
    const Amounts& Result() const { return currencysDictionary; }
    Amounts ResultWithoutZero() const;

private:
    Amounts currencysDictionary;
};
