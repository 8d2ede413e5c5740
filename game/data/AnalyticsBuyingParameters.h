#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/debug/AnalyticsEnums.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/ProfileInfo.h"

struct SimplePrice;

// A purchase made with in-game currency, for the analytics services. Setters chain.
class AnalyticsBuyingParameters {
public:
    // Endings dropped from a type made from a Category.
    std::vector<std::string> excludePostfix{" Type", " Buying"};

    // A missing id or type keeps the previous one.
    AnalyticsBuyingParameters& SetId(const std::optional<std::string>& value);
    AnalyticsBuyingParameters& SetId(int64_t value);
    // The Category's words without the excluded endings (ModuleDeliveryBuying gives "Module Delivery"),
    // then the sub-types, each after one blank.
    AnalyticsBuyingParameters& SetType(AnalyticsEnums::Category category);
    AnalyticsBuyingParameters& SetType(AnalyticsEnums::Category category, const std::vector<std::string>& subTypes);
    AnalyticsBuyingParameters& SetType(const std::optional<std::string>& value);
    AnalyticsBuyingParameters& SetAmount(int32_t value);
    AnalyticsBuyingParameters& SetPrice(int32_t value);
    AnalyticsBuyingParameters& SetCurrency(ProfileInfo::PriceCurrency value);
    AnalyticsBuyingParameters& SetCurrencyAndPrice(const ProfileInfo::Price& price);
    AnalyticsBuyingParameters& SetCurrencyAndPrice(const SimplePrice& price);

    const std::string& GetId() const { return buyingId; }
    const std::string& GetType_() const { return buyingType; }
    const std::string& GetCurrency() const { return buyingCurrency; }
    int32_t GetAmount() const { return buyingAmount; }
    int32_t GetPrice() const { return buyingPrice; }

    // "buyingId", "buyingType", "buyingAmount", "buyingPrice", "buyingCurrency", in that order.
    core::JsonNode ToDictionary() const;

private:
    std::string buyingId;
    std::string buyingType;
    int32_t buyingAmount = 1;
    int32_t buyingPrice = 0;
    std::string buyingCurrency;
};
