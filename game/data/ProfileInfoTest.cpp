#include "game/data/ProfileInfo.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/Culture.h"
#include "game/core/Dispatcher.h"
#include "game/core/Json.h"
#include "game/core/JsonPrefs.h"
#include "game/core/MiscTools.h"
#include "game/data/GameData.h"

namespace {

using Price = ProfileInfo::Price;
using Currency = ProfileInfo::PriceCurrency;
using core::JsonNode;

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
const Currency Unknown = static_cast<Currency>(7);

JsonNode Parse(const std::string& text) {
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

TEST(PriceTest, WritesTheCurrencyNameAndTheAmountAsText) {
    EXPECT_EQ(core::WriteJson(Price::Gold(150).ToDictionary()), R"({"currency":"Gold","value":"150"})");
    EXPECT_EQ(core::WriteJson(Price::Silver(-3).ToDictionary()), R"({"currency":"Silver","value":"-3"})");
}

TEST(PriceTest, ReadsNamesInAnyCaseNumbersAndTexts) {
    struct Case {
        const char* json;
        Price expected;
    };
    const std::vector<Case> cases = {
        {R"({"currency": "gold", "value": 150})", Price::Gold(150)},
        {R"({"value": "150", "currency": 1})", Price::Gold(150)},
        {R"({"value": 7})", Price::Silver(7)},
        {R"({"currency": "GOLD"})", Price::Gold(0)},
        {R"({"currency": "copper", "value": 3})", Price::Silver(3)},
        {R"({"currency": null, "value": 3})", Price::Silver(3)},
        {R"({"currency": "Gold", "value": "12.0"})", Price::Gold(0)},
        {R"({"currency": "Gold", "value": 3000000000})", Price::Gold(0)},
        {R"([1, 2])", Price::Silver(0)},
    };
    for (const Case& c : cases) {
        JsonNode node = Parse(c.json);
        EXPECT_EQ(Price::FromDictionary(&node), c.expected) << c.json;
    }
    EXPECT_EQ(Price::FromDictionary(nullptr), Price::Silver(0));
    JsonNode written = Price::Gold(-42).ToDictionary();
    EXPECT_EQ(Price::FromDictionary(&written), Price::Gold(-42));
}

TEST(PriceTest, OnlyANonZeroPresentPriceIsTrue) {
    EXPECT_FALSE(static_cast<bool>(Price::Gold(0)));
    EXPECT_TRUE(static_cast<bool>(Price::Gold(-1)));
    EXPECT_FALSE(Price::ToBool(std::nullopt));
    EXPECT_FALSE(Price::ToBool(Price::Silver(0)));
    EXPECT_TRUE(Price::ToBool(Price::Silver(1)));
}

TEST(PriceTest, TextsAndColourInThisTitle) {
    EXPECT_EQ(Price::Silver(5).ToString(), "(currency: Silver, value = 5)");
    EXPECT_EQ(Price::Silver(5).SpriteName(), "silver");
    EXPECT_EQ(Price::Gold(5).SpriteName(), "gold");
    EXPECT_EQ(Price::Gold(5).MoneySpecificColor(), engine::Color::white());
    EXPECT_EQ(Price::Silver(5).MoneySpecificColor(), engine::Color::white());
}

TEST(PriceTest, LocalizedValueGroupsDigitsInThePlayersCulture) {
    EXPECT_EQ(Price::Gold(1234567).LocalizedValue(), "1234567");
    MiscTools::SetPlayerCulture(core::Culture::Find("en-US"));
    EXPECT_EQ(Price::Gold(1234567).LocalizedValue(), "1,234,567");
    EXPECT_EQ(Price::Gold(-1234).LocalizedValue(), "-1,234");
    MiscTools::SetPlayerCulture(nullptr);
}

TEST(PriceTest, BankSpriteByAmountBands) {
    struct Case {
        Price price;
        const char* sprite;
    };
    const std::vector<Case> cases = {
        {Price::Gold(0), "gold_0"},        {Price::Gold(5), "gold_0"},
        {Price::Gold(6), "gold_1"},        {Price::Gold(10), "gold_1"},
        {Price::Gold(11), "gold_2"},       {Price::Gold(20), "gold_3"},
        {Price::Gold(25), "gold_4"},       {Price::Gold(26), "gold_5"},
        {Price::Gold(Max), "gold_5"},      {Price::Silver(0), "silver_0"},
        {Price::Silver(1000), "silver_0"}, {Price::Silver(1001), "silver_1"},
        {Price::Silver(3001), "silver_3"}, {Price::Silver(5000), "silver_4"},
        {Price::Silver(5001), "silver_5"}, {Price::Silver(-1), "gold_0"},
        {Price::Gold(-1), "gold_0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.price.GetBankSpriteByPriceRange(), c.sprite) << c.price.ToString();
}

TEST(PriceTest, JsonPrefsReadsAPriceOnlyWithACurrencyThatExists) {
    JsonPrefs prefs(R"({
        "gold": {"currency": "gOlD", "value": 50},
        "numbered": {"currency": 1, "value": "8"},
        "noValue": {"currency": "Silver"},
        "noCurrency": {"value": 50},
        "emptyCurrency": {"currency": "", "value": 50},
        "nullCurrency": {"currency": null, "value": 50},
        "unknownName": {"currency": "copper", "value": 50},
        "unknownNumber": {"currency": 7, "value": 50},
        "notADictionary": [1, 2],
        "nested": {"list": [{"currency": "Silver", "value": 3}]}
    })");
    struct Case {
        const char* key;
        std::optional<Price> expected;
    };
    const std::vector<Case> cases = {
        {"gold", Price::Gold(50)},           {"numbered", Price::Gold(8)},  {"noValue", Price::Silver(0)},
        {"nested/list/0", Price::Silver(3)}, {"noCurrency", std::nullopt},  {"emptyCurrency", std::nullopt},
        {"nullCurrency", std::nullopt},      {"unknownName", std::nullopt}, {"unknownNumber", std::nullopt},
        {"notADictionary", std::nullopt},    {"missing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prefs.ValuePrice<Price>(c.key), c.expected) << c.key;
}

class ProfileMoneyTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames;
    std::vector<std::pair<int32_t, int32_t>> moneyEvents;

    ProfileMoneyTest() {
        GameData::ResetForTests();
        ProfileInfo::gold = 0;
        ProfileInfo::silver = 0;
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        Dispatcher::Subscribe(EventId::ProfileMoneyChange,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  auto* money = dynamic_cast<EventInfo_II*>(info);
                                  ASSERT_NE(money, nullptr);
                                  moneyEvents.emplace_back(money->int1, money->int2);
                              }));
    }
    ~ProfileMoneyTest() override {
        GameData::ResetForTests();
        ProfileInfo::gold = 0;
        ProfileInfo::silver = 0;
    }
};

TEST_F(ProfileMoneyTest, ExactBalanceIsAffordableAndWriteOffAnnouncesTheRest) {
    ProfileInfo::gold = 100;
    ProfileInfo::silver = 40;
    EXPECT_TRUE(ProfileInfo::CanBuy(Price::Gold(100)));
    EXPECT_TRUE(Price::Gold(100).PlayerHasThisMoney());
    EXPECT_FALSE(ProfileInfo::CanBuy(Price::Gold(101)));
    EXPECT_TRUE(ProfileInfo::WriteoffBalance(Price::Gold(100)));
    EXPECT_EQ(ProfileInfo::Gold(), 0);
    EXPECT_EQ(moneyEvents, (std::vector<std::pair<int32_t, int32_t>>{{0, 40}}));
}

TEST_F(ProfileMoneyTest, CreditsAndDebitsGoToTheirCurrency) {
    EXPECT_TRUE(ProfileInfo::ReplenishBalance(Price::Silver(500)));
    EXPECT_TRUE(ProfileInfo::ReplenishBalance(Price::Gold(7)));
    EXPECT_TRUE(ProfileInfo::WriteoffBalance(Price::Silver(200)));
    EXPECT_TRUE(ProfileInfo::ReplenishBalance(Price::Gold(0)));
    EXPECT_EQ(ProfileInfo::GetMoneyValue(Currency::Gold), 7);
    EXPECT_EQ(ProfileInfo::GetMoneyValue(Currency::Silver), 300);
    EXPECT_EQ(moneyEvents,
              (std::vector<std::pair<int32_t, int32_t>>{{0, 500}, {7, 500}, {7, 300}, {7, 300}}));
}

TEST_F(ProfileMoneyTest, RefusedOperationsChangeNothingAndSendNothing) {
    struct Case {
        const char* name;
        bool replenish;
        Price price;
    };
    const std::vector<Case> cases = {
        {"debit above the balance", false, Price::Gold(11)},
        {"credit of an unknown currency", true, Price(5, Unknown)},
        {"debit of an unknown currency", false, Price(0, Unknown)},
        {"negative credit", true, Price::Silver(-1)},
        {"negative debit", false, Price::Gold(-5)},
        {"credit past the gold range", true, Price::Gold(Max - 9)},
        {"credit past the silver range", true, Price::Silver(Max)},
    };
    for (const Case& c : cases) {
        ProfileInfo::gold = 10;
        ProfileInfo::silver = 1;
        bool done =
            c.replenish ? ProfileInfo::ReplenishBalance(c.price) : ProfileInfo::WriteoffBalance(c.price);
        EXPECT_FALSE(done) << c.name;
        EXPECT_EQ(ProfileInfo::gold, 10) << c.name;
        EXPECT_EQ(ProfileInfo::silver, 1) << c.name;
    }
    EXPECT_TRUE(moneyEvents.empty());
}

TEST_F(ProfileMoneyTest, ACreditMayFillTheBalanceToTheTop) {
    ProfileInfo::gold = 10;
    EXPECT_TRUE(ProfileInfo::ReplenishBalance(Price::Gold(Max - 10)));
    EXPECT_EQ(ProfileInfo::gold, Max);
}

TEST_F(ProfileMoneyTest, UnknownCurrencyHasNoBalance) {
    ProfileInfo::gold = 10;
    ProfileInfo::silver = 10;
    EXPECT_EQ(ProfileInfo::GetMoneyValue(Unknown), 0);
    EXPECT_FALSE(ProfileInfo::CanBuy(Price(0, Unknown)));
}

TEST_F(ProfileMoneyTest, NoCreditDuringTheBattleTutorial) {
    bool inTutorial = true;
    GameData::isBattleTutorial = [&] { return inTutorial; };
    EXPECT_FALSE(ProfileInfo::ReplenishBalance(Price::Gold(5)));
    EXPECT_EQ(ProfileInfo::gold, 0);
    EXPECT_TRUE(moneyEvents.empty());
    inTutorial = false;
    EXPECT_TRUE(ProfileInfo::ReplenishBalance(Price::Gold(5)));
    EXPECT_EQ(ProfileInfo::gold, 5);
}

}  // namespace
