/*
 * Tests the purchase and currency records through their public setters and results. JSON output is
 * compared as whole text, so key names, order and defaults are all pinned at once.
 */
#include <gtest/gtest.h>

#include "game/core/json/Json.h"
#include "game/data/AnalyticsBuyingParameters.h"
#include "game/data/AnalyticsCurrencyParameters.h"
#include "game/data/SimplePrice.h"

namespace {

using AnalyticsEnums::Category;
using Currency = ProfileInfo::PriceCurrency;
using Amounts = AnalyticsCurrencyParameters::Amounts;

// Covers categories that lose an ending, one that has none ("Level Up"), one and several
// sub-types, and plain text. The last case also shows that a later nullopt leaves "Custom"
// unchanged.
TEST(AnalyticsBuyingParametersTest, TypesDropTheirEndingsAndTakeSubTypes) {
    struct Case {
        // The record is held by value because the setters return a reference to a temporary that
        // ends with its initializer.
        AnalyticsBuyingParameters record;
        std::string expected;
    };
    const Case cases[] = {
        {AnalyticsBuyingParameters().SetType(Category::VIPAccountBuying), "VIP Account"},
        {AnalyticsBuyingParameters().SetType(Category::ModuleDeliveryBuying), "Module Delivery"},
        {AnalyticsBuyingParameters().SetType(Category::ConsumableKitBuying), "Consumable Kit"},
        {AnalyticsBuyingParameters().SetType(Category::CrewUpgradeDeliveryBuying), "Crew Upgrade Delivery"},
        {AnalyticsBuyingParameters().SetType(Category::LevelUp), "Level Up"},
        {AnalyticsBuyingParameters().SetType(Category::ModuleBuying, {"Armor"}), "Module Armor"},
        {AnalyticsBuyingParameters().SetType(Category::ModuleBuying, {"Gun", "Main"}), "Module Gun Main"},
        {AnalyticsBuyingParameters().SetType("Custom").SetType(std::nullopt), "Custom"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.record.GetType_(), c.expected);
}

TEST(AnalyticsBuyingParametersTest, DictionaryHoldsTheFieldsInOrder) {
    // An untouched record still writes all five keys, with an amount of 1 and a price of 0.
    AnalyticsBuyingParameters fresh;
    EXPECT_EQ(core::WriteJson(fresh.ToDictionary()),
              R"({"buyingId":"","buyingType":"","buyingAmount":1,"buyingPrice":0,"buyingCurrency":""})");

    AnalyticsBuyingParameters record;
    // The id is given as int64_t to pick the numeric overload, and the nullopt after it must not
    // clear "42".
    record.SetId(int64_t{42})
        .SetId(std::nullopt)
        .SetType(Category::VehicleBuying)
        .SetAmount(3)
        .SetCurrencyAndPrice(ProfileInfo::Price::Gold(150));
    EXPECT_EQ(record.GetId(), "42");
    EXPECT_EQ(core::WriteJson(record.ToDictionary()),
              R"({"buyingId":"42","buyingType":"Vehicle","buyingAmount":3,"buyingPrice":150,"buyingCurrency":"Gold"})");
    // A second price replaces both the number and the currency, so nothing of the 150 Gold
    // remains.
    record.SetCurrencyAndPrice(SimplePrice(7, Currency::Silver));
    EXPECT_EQ(record.GetPrice(), 7);
    EXPECT_EQ(record.GetCurrency(), "Silver");
}

TEST(AnalyticsCurrencyParametersTest, ZeroAmountsAreKeptButFilteredAndDoNotCountAsEarned) {
    AnalyticsCurrencyParameters earned;
    EXPECT_FALSE(earned.isNotEmpty);
    // The only non-zero amount stands between two zeros, so the filter has to drop entries on both
    // sides of it.
    earned.SetCurrency(Currency::Silver, 0).SetCurrency(ProfileInfo::Price::Gold(5)).SetExperience(0);
    EXPECT_TRUE(earned.isNotEmpty);
    EXPECT_TRUE(earned.isAnyNotZero);
    EXPECT_EQ(earned.Result(), (Amounts{{"Silver", 0}, {"Gold", 5}, {"Experience", 0}}));
    EXPECT_EQ(earned.ResultWithoutZero(), (Amounts{{"Gold", 5}}));

    // With zeros alone, the two flags part: there are entries, but none that the filtered result
    // would keep.
    AnalyticsCurrencyParameters nothing;
    nothing.SetCurrency(Currency::Gold, 0).SetExperience(0);
    EXPECT_TRUE(nothing.isNotEmpty);
    EXPECT_FALSE(nothing.isAnyNotZero);
    EXPECT_TRUE(nothing.ResultWithoutZero().empty());
}

// The second amount reaches AddItem directly under the name that SetExperience uses, so both calls
// meet at the same key.
TEST(AnalyticsCurrencyParametersTest, ANameAddedTwiceKeepsItsFirstAmount) {
    AnalyticsCurrencyParameters earned;
    earned.SetExperience(10).AddItem("Experience", 99);
    EXPECT_EQ(earned.Result(), (Amounts{{"Experience", 10}}));
}

}  // namespace
