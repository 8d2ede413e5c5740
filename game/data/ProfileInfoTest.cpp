/*
 * Checks prices, balances and the profile model: how a Price is read and shown, which money
 * operations are refused, and how levels, fuel, VIP state, clan, vehicle and device id change and
 * are announced. The profile is static state, so both fixtures reset it before and after a test
 * and create a Dispatcher whose events they record. The tests then compare the recorded order as
 * well as the resulting values. Plain TEST cases cover functions that need no fixture.
 */
#include "game/data/GameDataCatalogues.h"
#include "game/data/MapId.h"
#include "game/data/MapInfo.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Culture.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/Clan.h"
#include "game/data/GameData.h"
#include "game/data/PriceMultiplier.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using Price = ProfileInfo::Price;
using Currency = ProfileInfo::PriceCurrency;
using core::JsonNode;

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
// A currency outside the enum, reached by a cast. The tests use it to show that such a price is
// refused rather than treated as silver or gold.
const Currency Unknown = static_cast<Currency>(7);

// A parse error fails the test but does not stop it; the caller then goes on with whatever the
// node holds.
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

// FromDictionary is lenient: a missing or unknown currency becomes Silver and keeps the amount,
// while a missing or unreadable amount becomes 0. The text 12.0 is not a whole number, and
// 3000000000 exceeds int32, so it gives 0 rather than the largest value.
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

// Negative amounts count as true; zero and an absent price do not.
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
    // Without a player culture the digits are not grouped, so this check has to run before one is
    // set. The culture is shared state and is put back to null at the end, or later tests would
    // see the commas.
    EXPECT_EQ(Price::Gold(1234567).LocalizedValue(), "1234567");
    MiscTools::SetPlayerCulture(core::Culture::Find("en-US"));
    EXPECT_EQ(Price::Gold(1234567).LocalizedValue(), "1,234,567");
    EXPECT_EQ(Price::Gold(-1234).LocalizedValue(), "-1,234");
    MiscTools::SetPlayerCulture(nullptr);
}

// Upper bounds belong to the lower band: 5 gold still gives gold_0 and 6 gives gold_1; 1000 silver
// gives silver_0 and 1001 gives silver_1. A negative amount gives gold_0 even for silver.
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

// Stricter than FromDictionary, which turns copper into Silver: here a missing, null or unknown
// currency gives no price at all. A missing value still reads as 0, and the path nested/list/0
// reaches into an array by index.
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
    // Declared first, so the engine exists before the constructor body creates game objects and is
    // destroyed after the recorded events.
    engine::testing::TestEngine frames;
    std::vector<std::pair<int32_t, int32_t>> moneyEvents;

    ProfileMoneyTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        // Credits are refused until the battle tutorial is done, so it is marked done here for the
        // tests that add money.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        Dispatcher::Subscribe(EventId::ProfileMoneyChange,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  auto* money = dynamic_cast<EventInfo_II*>(info);
                                  ASSERT_NE(money, nullptr);
                                  moneyEvents.emplace_back(money->int1, money->int2);
                              }));
    }
    // The event handler captures this, so the Dispatcher is reset while the fixture is still
    // alive.
    ~ProfileMoneyTest() override {
        Dispatcher::ResetForTests();
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
    }
};

// An event carries both balances after the operation, gold first: writing off 100 of 100 gold with
// 40 silver left gives the pair 0 and 40.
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

// A credit of 0 succeeds and is announced too, which is why the last pair, 7 and 300, appears
// twice.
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

// The overflow cases miss by one: 10 gold plus Max - 9 is Max + 1, and so is 1 silver plus Max.
// The balances are set again for each case, so one wrong result does not spoil the next.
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
    // 10 plus Max - 10 is exactly Max, the largest credit that fits.
    EXPECT_TRUE(ProfileInfo::ReplenishBalance(Price::Gold(Max - 10)));
    EXPECT_EQ(ProfileInfo::gold, Max);
}

TEST_F(ProfileMoneyTest, UnknownCurrencyHasNoBalance) {
    ProfileInfo::gold = 10;
    ProfileInfo::silver = 10;
    EXPECT_EQ(ProfileInfo::GetMoneyValue(Unknown), 0);
    // Even a price of 0 cannot be bought in an unknown currency, although the balance reported for
    // it is 0 as well.
    EXPECT_FALSE(ProfileInfo::CanBuy(Price(0, Unknown)));
}

// The same credit is refused while the tutorial is open and accepted once it is done, so the
// tutorial flag alone makes the difference.
TEST_F(ProfileMoneyTest, NoCreditDuringTheBattleTutorial) {
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    EXPECT_FALSE(ProfileInfo::ReplenishBalance(Price::Gold(5)));
    EXPECT_EQ(ProfileInfo::gold, 0);
    EXPECT_TRUE(moneyEvents.empty());
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    EXPECT_TRUE(ProfileInfo::ReplenishBalance(Price::Gold(5)));
    EXPECT_EQ(ProfileInfo::gold, 5);
}

}  // namespace

namespace {

using core::JsonNode;

// Local events of the profile as "Name" or "Name(payload)", in the order they were sent.
class ProfileEvents {
public:
    // The handlers capture this, so the recorder has to outlive the subscriptions;
    // ProfileModelTest resets the Dispatcher before its recorder is destroyed.
    explicit ProfileEvents(std::initializer_list<EventId> ids) {
        for (EventId id : ids)
            Dispatcher::Subscribe(id, Dispatcher::EventSubscribeHandler(
                                          [this](EventId id, EventInfo* info) { Record(id, info); }));
    }
    std::vector<std::string> sent;

private:
    // The payload is written according to the type of the event info. A type not handled here, or
    // a null pointer, adds a question mark, so an unexpected payload fails the comparison instead
    // of passing as an event without one.
    void Record(EventId id, EventInfo* info) {
        std::string text = engine::EnumName(id);
        if (auto* i = dynamic_cast<EventInfo_I*>(info))
            text += "(" + std::to_string(i->int1) + ")";
        else if (auto* ii = dynamic_cast<EventInfo_II*>(info))
            text += "(" + std::to_string(ii->int1) + "," + std::to_string(ii->int2) + ")";
        else if (auto* b = dynamic_cast<EventInfo_B*>(info))
            text += b->bool1 ? "(true)" : "(false)";
        else if (!dynamic_cast<EventInfo_SimpleEvent*>(info))
            text += "(?)";
        sent.push_back(text);
    }
};

// Adds a GameData component for the clock and records seven kinds of event. Money and
// profile-loaded events are not among them, so a test that expects an empty list says nothing
// about those.
class ProfileModelTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames;
    GameData* gameData = nullptr;
    ProfileEvents* events = nullptr;

    ProfileModelTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        recorder = std::make_unique<ProfileEvents>(std::initializer_list<EventId>{
            EventId::NickNameChanged, EventId::ClanChanged, EventId::PlayerLevelChanged,
            EventId::VehicleSelected, EventId::FuelUpdated, EventId::MaxFuelUpdated,
            EventId::VipStatusUpdated});
        events = recorder.get();
    }
    ~ProfileModelTest() override {
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // GameData keeps its clock shifted by this constant, so it is subtracted here to let the tests
    // speak in plain unix seconds.
    void SetUnixTime(double unixSeconds) {
        gameData->currentTimeStamp = unixSeconds - GameData::TIME_BUGFIX_1970_SECONDS;
    }
    // The parameters run min, max, multiplier, but the template takes multiplier, max, min, and
    // the Format call passes them in that order. Doubled braces stand for literal ones.
    static PriceMultiplier Band(int32_t min, int32_t max, int32_t multiplier) {
        return PriceMultiplier(Parse(core::Format(
            R"({{"multiplier": {0}, "maxExperience": {1}, "minExperience": {2}}})", multiplier, max, min)));
    }

private:
    std::unique_ptr<ProfileEvents> recorder;
};

// The thresholds from level 2 on fit 500 * 2^(n/2) - 500. For level 4 that is exactly 1500, so
// 1500 reaches it. For level 3 it is about 914.2: the shown bound is cut to 914, but 915 is needed
// to get there. Level 45 would exceed int32, so its bound stops at Max - 500. Negative experience
// stays at level 1.
TEST_F(ProfileModelTest, LevelsFollowExperienceWithTheOddLevelsOnePointApart) {
    struct Case {
        int32_t experience;
        int32_t level;
        int32_t prev;
        int32_t next;
    };
    const std::vector<Case> cases = {
        {0, 1, 0, 500},
        {499, 1, 0, 500},
        {500, 2, 500, 914},
        {914, 2, 500, 914},
        {915, 3, 914, 1500},
        {1500, 4, 1500, 2328},
        {2328, 4, 1500, 2328},
        {2329, 5, 2328, 3500},
        {5156, 6, 3500, 5156},
        {5157, 7, 5156, 7500},
        {10813, 8, 7500, 10813},
        {10814, 9, 10813, 15500},
        {15500, 10, 15500, 22127},
        {-1000, 1, 0, 500},
        {-500, 1, 0, 500},
        {Max, 44, 2097151500, Max - 500},
    };
    for (const Case& c : cases) {
        ProfileInfo::experience = c.experience;
        ProfileInfo::CalcLevel();
        EXPECT_EQ(ProfileInfo::Level(), c.level) << c.experience;
        EXPECT_EQ(ProfileInfo::PrevExperience(), c.prev) << c.experience;
        EXPECT_EQ(ProfileInfo::NextExperience(), c.next) << c.experience;
    }
    EXPECT_EQ(ProfileInfo::ExperienceForLevel(1), 0);
    EXPECT_EQ(ProfileInfo::ExperienceForLevel(-3), 0);
    EXPECT_EQ(ProfileInfo::ExperienceForLevel(100), Max - 500);
}

// The multiplier group is chosen when the level changes, not when the experience enters another
// band. At 550 the level becomes 2 and group 0 fits. At 700 the second band would fit, but the
// level is still 2, so the group stays. At 1200 level 3 is reached and group 2 is picked.
TEST_F(ProfileModelTest, OnlyANewLevelIsAnnouncedAndPicksTheMultiplierGroup) {
    GameData::isPriceMultiplierEnabled = true;
    GameData::priceMultipliers =
        std::vector<PriceMultiplier>{Band(0, 599, 1), Band(600, 999, 2), Band(1000, 1999, 3)};
    ProfileInfo::SetExperience(400);
    EXPECT_TRUE(events->sent.empty()) << "level 1 stays";
    EXPECT_EQ(ProfileInfo::currentGroupOfPriceMultiplier, 0);

    ProfileInfo::SetExperience(550);
    EXPECT_EQ(ProfileInfo::Level(), 2);
    EXPECT_EQ(ProfileInfo::currentGroupOfPriceMultiplier, 0);
    ProfileInfo::SetExperience(700);
    EXPECT_EQ(ProfileInfo::currentGroupOfPriceMultiplier, 0) << "the group moves only with the level";
    EXPECT_EQ(ProfileInfo::Experience(), 700);

    ProfileInfo::SetExperience(1200);
    EXPECT_EQ(ProfileInfo::currentGroupOfPriceMultiplier, 2);
    EXPECT_EQ(ProfileInfo::CurrentPriceMultiplier(), 3);
    // The third level change, well past the last band, which ends at 1999.
    ProfileInfo::SetExperience(50000);
    EXPECT_EQ(ProfileInfo::currentGroupOfPriceMultiplier, 2) << "beyond every band: the last one";
    EXPECT_EQ(events->sent,
              (std::vector<std::string>{"PlayerLevelChanged", "PlayerLevelChanged", "PlayerLevelChanged"}));
}

// UpdateAvailableMaps is called once by hand at level 1, where one map is open. After that
// SetExperience alone has to open the level 3 map, at 915 and not yet at 914.
TEST_F(ProfileModelTest, ALevelUpOpensTheMapsOfTheNewLevel) {
    GameData::allMapsDic->insert_or_assign(MapId::scnb_dr_map_02,
                                           MapInfo(MapId::scnb_dr_map_02, true, 1, false, 1));
    GameData::allMapsDic->insert_or_assign(MapId::scnb_dr_map_03,
                                           MapInfo(MapId::scnb_dr_map_03, true, 3, false, 1));
    GameData::allMapsDic->insert_or_assign(MapId::scnb_dr_map_04,
                                           MapInfo(MapId::scnb_dr_map_04, false, 3, false, 1));
    GameData::UpdateAvailableMaps();
    ASSERT_EQ(GameData::availableMapsDic->size(), 1U);

    ProfileInfo::SetExperience(914);
    EXPECT_FALSE(GameData::availableMapsDic->contains(MapId::scnb_dr_map_03)) << "level 2";
    ProfileInfo::SetExperience(915);
    EXPECT_EQ(ProfileInfo::Level(), 3);
    EXPECT_TRUE(GameData::availableMapsDic->contains(MapId::scnb_dr_map_03));
    EXPECT_TRUE(GameData::availableMapsDic->contains(MapId::scnb_dr_map_02));
    EXPECT_FALSE(GameData::availableMapsDic->contains(MapId::scnb_dr_map_04))
        << "a disabled map stays closed";
}

// With bands missing or empty, the multiplier is 1. When the feature is disabled, no group is
// chosen, but CurrentPriceMultiplier still reads the first band, hence 4.
TEST_F(ProfileModelTest, WithoutMultiplierBandsTheGroupStaysUsable) {
    struct Case {
        const char* name;
        bool enabled;
        std::optional<std::vector<PriceMultiplier>> bands;
    };
    const std::vector<Case> cases = {
        {"empty list", true, std::vector<PriceMultiplier>{}},
        {"no list", true, std::nullopt},
        {"disabled", false, std::vector<PriceMultiplier>{Band(0, 100, 4)}},
    };
    for (const Case& c : cases) {
        // Puts the level back to 1, so that 2000 experience is a level change in each case;
        // otherwise the group would not be chosen again.
        ProfileInfo::ResetForTests();
        GameData::isPriceMultiplierEnabled = c.enabled;
        GameData::priceMultipliers = c.bands;
        ProfileInfo::SetExperience(2000);
        EXPECT_EQ(ProfileInfo::currentGroupOfPriceMultiplier, 0) << c.name;
        EXPECT_EQ(ProfileInfo::CurrentPriceMultiplier(), c.enabled ? 1 : 4) << c.name;
    }
}

// The capacity is held between 1 and 20 and the fuel between 0 and the capacity. Events carry
// whole units, so 7.9 is sent as 7. When a smaller capacity cuts the fuel, as from 15 to 10, the
// new capacity is announced but no FuelUpdated is sent.
TEST_F(ProfileModelTest, FuelIsClampedToTheCapacityAndAnnouncedInWholeUnits) {
    ProfileInfo::SetMaxFuel(25);
    EXPECT_EQ(ProfileInfo::MaxFuel(), 20);
    ProfileInfo::SetFuel(15);
    ProfileInfo::SetMaxFuel(10);
    EXPECT_EQ(ProfileInfo::Fuel(), 10);
    EXPECT_TRUE(ProfileInfo::IsFullTank());
    ProfileInfo::SetFuel(7.9);
    EXPECT_FLOAT_EQ(static_cast<float>(ProfileInfo::Fuel()), 7.9F);
    EXPECT_FALSE(ProfileInfo::IsFullTank());
    ProfileInfo::SetFuel(-3);
    ProfileInfo::SetFuel(99);
    ProfileInfo::SetMaxFuel(0);
    EXPECT_EQ(ProfileInfo::MaxFuel(), 1);
    EXPECT_EQ(ProfileInfo::Fuel(), 1);
    EXPECT_EQ(events->sent, (std::vector<std::string>{
                                "MaxFuelUpdated(20)", "FuelUpdated(15)", "MaxFuelUpdated(10)",
                                "FuelUpdated(7)", "FuelUpdated(0)", "FuelUpdated(10)", "MaxFuelUpdated(1)"}));
}

// Setting the state it already has changes nothing, so the capacity of 15 survives the first call.
// A real change sets the capacity to 12 for VIP and 10 otherwise, and sends the VIP event before
// the capacity event.
TEST_F(ProfileModelTest, OnlyAVipChangeIsAnnouncedAndResetsTheCapacity) {
    ProfileInfo::maxFuel = 15;
    ProfileInfo::SetIsPlayerVIP(false);
    EXPECT_EQ(ProfileInfo::MaxFuel(), 15);
    ProfileInfo::SetIsPlayerVIP(true);
    EXPECT_EQ(ProfileInfo::MaxFuel(), 12);
    ProfileInfo::SetIsPlayerVIP(true);
    ProfileInfo::SetIsPlayerVIP(false);
    EXPECT_EQ(ProfileInfo::MaxFuel(), 10);
    EXPECT_EQ(events->sent, (std::vector<std::string>{"VipStatusUpdated(true)", "MaxFuelUpdated(12)",
                                                      "VipStatusUpdated(false)", "MaxFuelUpdated(10)"}));
}

// Until the server clock is known, setting an expiry date ends the VIP state even if it was on
// before. With the clock set, the expiry must lie after now: one second later counts, the same
// second does not.
TEST_F(ProfileModelTest, VipExpiryCountsOnlyOnceTheServerClockIsKnown) {
    constexpr double Now = 1'700'000'000;
    ProfileInfo::isPlayerVIP = true;
    ProfileInfo::SetVIPExpirationDate(static_cast<int32_t>(Now));
    EXPECT_FALSE(ProfileInfo::IsPlayerVIP()) << "no server time yet";
    EXPECT_EQ(ProfileInfo::VIPExpirationDate(), static_cast<int32_t>(Now));

    SetUnixTime(Now);
    struct Case {
        double expiry;
        bool vip;
    };
    // The expected state alternates, so each call has to switch it and none passes on a value left
    // from the previous case.
    for (Case c : {Case{Now + 1, true}, Case{Now, false}, Case{Now + 3600, true}, Case{Now - 1, false}}) {
        ProfileInfo::SetVIPExpirationDate(static_cast<int32_t>(c.expiry));
        EXPECT_EQ(ProfileInfo::IsPlayerVIP(), c.vip) << c.expiry - Now;
    }
}

// An empty code does not take the place, so DE is still accepted after it; FR then comes too late.
TEST_F(ProfileModelTest, CountryCodeKeepsTheFirstNonEmptyValue) {
    ProfileInfo::SetCountryCode("");
    ProfileInfo::SetCountryCode("DE");
    ProfileInfo::SetCountryCode("FR");
    EXPECT_EQ(ProfileInfo::CountryCode(), "DE");
}

// Clans that differ in the player's rank alone compare equal, so the promoted one is neither
// announced nor stored. Names compare with case, so harbour is a change. The three events are the
// joining, the renaming and the leaving; clearing an absent clan sends none.
TEST_F(ProfileModelTest, ClanChangesAreAnnouncedButARankChangeIsNot) {
    HV::Models::Clan harbour;
    harbour.id = 3;
    harbour.name = "Harbour";
    harbour.playerRank = HV::Models::Clan::Rank::Fighter;
    HV::Models::Clan promoted = harbour;
    promoted.playerRank = HV::Models::Clan::Rank::Commander;
    HV::Models::Clan renamed = harbour;
    renamed.name = "harbour";

    ProfileInfo::SetClan(std::nullopt);
    EXPECT_TRUE(events->sent.empty());
    ProfileInfo::SetClan(harbour);
    ProfileInfo::SetClan(promoted);
    EXPECT_EQ(ProfileInfo::Clan()->playerRank, HV::Models::Clan::Rank::Fighter)
        << "an equal clan is not stored";
    ProfileInfo::SetClan(renamed);
    ProfileInfo::SetClan(std::nullopt);
    EXPECT_EQ(ProfileInfo::Clan(), nullptr);
    EXPECT_EQ(events->sent, (std::vector<std::string>{"ClanChanged", "ClanChanged", "ClanChanged"}));
}

// Guest is already the name after a reset, so the first call sets an equal name and still sends
// its event.
TEST_F(ProfileModelTest, ANameIsAnnouncedEvenWhenItIsTheSame) {
    ProfileInfo::SetPlayerName("Guest");
    ProfileInfo::SetPlayerName("Skipper");
    EXPECT_EQ(ProfileInfo::PlayerName(), "Skipper");
    EXPECT_EQ(events->sent, (std::vector<std::string>{"NickNameChanged", "NickNameChanged"}));
}

// The shop callback notes how many events were sent before it ran, which proves that
// VehicleSelected goes out first. Without a catalogue the selection is still announced, but there
// is no user vehicle to show.
TEST_F(ProfileModelTest, InstallingAVehicleSharesItsOwnedStateAndThenLetsTheShopFollow) {
    std::vector<std::string> calls;
    ProfileInfo::selectVehicleInShop = [&](int32_t id) {
        calls.push_back("shop " + std::to_string(id) + " after " + std::to_string(events->sent.size()));
    };
    ProfileInfo::SetInstalledVehicle(7);
    EXPECT_EQ(ProfileInfo::InstalledUserVehicle(), nullptr) << "no catalogue yet";

    GameData::vehicleInfos->emplace(7, VehicleInfo(JsonPrefs(R"({"id": 7})")));
    GameData::vehicleInfos->emplace(8, VehicleInfo(JsonPrefs(R"({"id": 8})")));
    auto owned = std::make_shared<VehicleUpgrades>(
        7, 4, VehicleUpgrades::ModuleLevelMap{{ModuleType::Armor, 2}}, ModuleType::None, 0, 0, 0);
    ProfileInfo::vehicleUpgrades[7] = owned;
    ProfileInfo::SetInstalledVehicle(7);
    ASSERT_NE(ProfileInfo::InstalledUserVehicle(), nullptr);
    // The addresses are compared: the user vehicle works on the owned record itself, so the level
    // set through InstalledVehicleUpgrades shows up in both.
    EXPECT_EQ(&ProfileInfo::InstalledUserVehicle()->Upgrades(), owned.get());
    ProfileInfo::InstalledVehicleUpgrades()->SetModuleLevel(ModuleType::Armor, 3);
    EXPECT_EQ(ProfileInfo::InstalledUserVehicle()->Upgrades().GetModuleLevel(ModuleType::Armor), 3);

    // Vehicle 8 has no owned record, so the user vehicle gets fresh upgrades with five module
    // levels and no crew, marked by -1.
    ProfileInfo::SetInstalledVehicle(8);
    const VehicleUpgrades& fresh = ProfileInfo::InstalledUserVehicle()->Upgrades();
    EXPECT_EQ(fresh.vehicleId, 8);
    EXPECT_EQ(fresh.ModuleLevels().size(), 5u);
    EXPECT_EQ(fresh.crewID, -1);
    EXPECT_EQ(ProfileInfo::InstalledVehicle(), 8);
    EXPECT_EQ(events->sent,
              (std::vector<std::string>{"VehicleSelected(7)", "VehicleSelected(7)", "VehicleSelected(8)"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"shop 7 after 1", "shop 7 after 2", "shop 8 after 3"}));
}

// The key is GUID_ followed by the region name. Reload drops what is held in memory, so the last
// check proves that SetAppGuid wrote the file.
TEST_F(ProfileModelTest, TheDeviceIdIsStoredPerServerRegion) {
    engine::testing::TempFolder folder("profile-guid");
    engine::PlayerPrefs::ResetForTests();
    engine::PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
    ProfileInfo::serverRegionName = [] { return std::string("Asia"); };

    ProfileInfo::SetAppGuid("device-42");
    EXPECT_EQ(ProfileInfo::AppGuid(), "device-42");
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(engine::PlayerPrefs::GetString("GUID_Asia"), "device-42") << "saved to the file";

    engine::PlayerPrefs::ResetForTests();
}

// Both files are cut off in the middle. In the first the id entry is complete before the cut and
// is recovered without an error; in the second the cut falls inside the entry, so the id stays
// empty and the loss is logged.
TEST_F(ProfileModelTest, TheDeviceIdOfDamagedSettingsIsKeptOrItsLossIsReported) {
    engine::testing::TempFolder folder("profile-damaged");
    const std::string path = (folder.path() / "prefs.json").string();
    const struct {
        const char* text;
        const char* device;
    } cases[] = {
        {R"({"SoundVolume": {"float": 0.5}, "GUID_Europe": {"string": "device-42"}, "Level": {"in)",
         "device-42"},
        {R"({"SoundVolume": {"float": 0.5}, "GUID_Europe": {"stri)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this reset the id recovered in the first case would still be held in the second,
        // which expects none.
        ProfileInfo::ResetForTests();
        ProfileInfo::serverRegionName = [] { return std::string("Europe"); };
        engine::PlayerPrefs::ResetForTests();
        engine::PlayerPrefs::SetFilePath(path);
        std::ofstream(path, std::ios::trunc) << c.text;
        engine::testing::LogCapture log;
        auto* host = engine::GameObject::Create("Host")->AddComponent<engine::Script>();
        auto task = std::make_shared<ProfileInfo::LoadTask>();
        host->StartCoroutine(ProfileInfo::Load(task));
        // Load yields before it reads the settings, so frames have to be ticked until the task
        // reports completion.
        ASSERT_TRUE(frames.TickUntil([&] { return task->IsCompleted; }));
        EXPECT_EQ(ProfileInfo::AppGuid(), c.device);
        EXPECT_EQ(log.Contains(engine::LogType::Error,
                               "The device id 'GUID_Europe' was lost with the damaged settings"),
                  std::string(c.device).empty())
            << log.Text();
    }
    engine::PlayerPrefs::ResetForTests();
}

// The reset sets its values directly: the level bounds are 240 and 320, not the 0 and 500 that
// CalcLevel gives for level 1. Achievements start as an empty object, while the quests start as
// null.
TEST_F(ProfileModelTest, ResetGivesTheStartValues) {
    ProfileInfo::SetExperience(5000);
    ProfileInfo::playerName = "Skipper";
    ProfileInfo::accomplishedTutorials[Tutorials::goToBattle] = true;
    ProfileInfo::adsPlatform = "Other";
    ProfileInfo::ResetForTests();
    EXPECT_EQ(ProfileInfo::PlayerName(), "Guest");
    EXPECT_EQ(ProfileInfo::Level(), 1);
    EXPECT_EQ(ProfileInfo::PrevExperience(), 240);
    EXPECT_EQ(ProfileInfo::NextExperience(), 320);
    EXPECT_EQ(ProfileInfo::adsPlatform, "VantaAds");
    EXPECT_EQ(ProfileInfo::lastMapId, -1);
    EXPECT_EQ(ProfileInfo::AutoAimingType(), AutoAimingType::DefaultAutoAiming);
    EXPECT_EQ(ProfileInfo::languageIndex, -1);
    EXPECT_TRUE(ProfileInfo::isSliderControl);
    EXPECT_TRUE(ProfileInfo::goldKitAwardIsObtained);
    EXPECT_FLOAT_EQ(ProfileInfo::VipExpRate(), 1.5F);
    EXPECT_TRUE(ProfileInfo::savedAchievements->is_object());
    EXPECT_TRUE(ProfileInfo::questsDict->is_null());
    std::vector<Tutorials> steps;
    // A reset puts an entry for each of the nine tutorials back, not done and in enum order, which
    // also removes the one marked done above.
    for (const auto& [step, done] : ProfileInfo::accomplishedTutorials) {
        EXPECT_FALSE(done);
        steps.push_back(step);
    }
    EXPECT_EQ(steps.size(), 9u);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
}

// If both accounts are known, they decide, so equal profile ids on north and south are still two
// players. If one or both are empty, the profile ids are compared instead, and negative ids work
// the same way.
TEST(ProfileAccountTest, AccountsTellPlayersApartAndProfileIdsOnlyWhereAnAccountIsUnknown) {
    struct Case {
        const char* a;
        int32_t profileA;
        const char* b;
        int32_t profileB;
        bool same;
    };
    for (const Case& c : {
             Case{"1@north", 1, "1@south", 1, false},
             Case{"1@north", 1, "1@north", 1, true},
             Case{"1@north", 1, "", 1, true},
             Case{"", 1, "2@north", 2, false},
             Case{"", -1899, "", -1899, true},
         })
        EXPECT_EQ(ProfileInfo::SameAccount(c.a, c.profileA, c.b, c.profileB), c.same)
            << c.a << " " << c.profileA << " / " << c.b << " " << c.profileB;
}

}  // namespace
