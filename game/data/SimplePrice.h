#pragma once

#include <cstdint>

#include "game/core/json/JsonFwd.h"
#include "game/data/ProfileInfo.h"

// The value form of a price inside awards.
struct SimplePrice {
    ProfileInfo::PriceCurrency currency = ProfileInfo::PriceCurrency::Silver;
    int32_t value = 0;

    SimplePrice() = default;
    SimplePrice(int32_t value, ProfileInfo::PriceCurrency currency) : currency(currency), value(value) {}

    // "value" (0 when absent) and "currency" (a member name, Silver when absent or unreadable); no
    // dictionary gives 0 silver.
    static SimplePrice FromDictionary(const core::JsonNode* dictionary);
    ProfileInfo::Price ToPrice() const { return {value, currency}; }
};
