/*
 * Checks the shop entry base through a small concrete subclass: how JSON flags, levels, VIP status
 * and discounts decide what an entry reports. The fixture creates a GameData component, pins its
 * clock to one fixed moment and resets the player's static profile, so discount end times can be
 * given as seconds from that moment. Tests build entries from JSON text, change the player or the
 * clock, and then ask again.
 */
#include "game/data/EntityData.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/data/DiscountInfo.h"
#include "game/data/GameData.h"
#include "game/data/ShopItemType.h"

namespace {

using Price = ProfileInfo::Price;
using Halvo::DiscountInfo;

constexpr double Now = 1'700'000'000;

// EntityData's constructor is protected, so a subclass is needed to create one. The shop item type
// it returns plays no part in these tests.
class TestEntry final : public EntityData {
public:
    explicit TestEntry(const JsonPrefs& prefs) : EntityData(prefs) {}
    ShopItemType Type() const override { return ShopItemType::Vehicle; }
};

TestEntry Entry(const std::string& json) {
    return TestEntry(JsonPrefs(json));
}

class ShopEntryTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames;
    GameData* gameData = nullptr;

    ShopEntryTest() {
        // Clears what an earlier test left behind before the new component is created. SetUnixTime
        // comes last because it writes through gameData.
        GameData::ResetForTests();
        ProfileInfo::level = 1;
        ProfileInfo::isPlayerVIP = false;
        gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        SetUnixTime(Now);
    }
    ~ShopEntryTest() override {
        // The profile fields are static, so they are put back for the tests that run later in the
        // same process.
        ProfileInfo::level = 1;
        ProfileInfo::isPlayerVIP = false;
        GameData::ResetForTests();
    }

    void SetUnixTime(double unixSeconds) {
        // Takes off the constant that CorrectedCurrentTimeStamp adds, so that the corrected clock
        // reads unixSeconds. For Now the field holds 1,668,464,000.
        gameData->currentTimeStamp = unixSeconds - GameData::TIME_BUGFIX_1970_SECONDS;
    }
    // The R format keeps fractions of a second: 0.5 seconds left gives an "endTime" of
    // 1700000000.5. Doubled braces come out as single ones.
    static DiscountInfo Discount(double secondsLeft, int percent) {
        return DiscountInfo(
            JsonPrefs(core::Format(R"({{"endTime": {0:R}, "discount": {1}}})", Now + secondsLeft, percent)));
    }
};

TEST_F(ShopEntryTest, IntegerFlagsWinOverTheOlderBoolKeys) {
    struct Case {
        const char* json;
        bool hidden;
        bool vip;
        bool comingSoon;
    };
    // A flag is set by an integer above zero, so 2 counts and -1 does not. In the last row the
    // string "3" and the bool true are read as integers above zero too.
    const std::vector<Case> cases = {
        {R"({"hidden": 0, "isHidden": true})", false, false, false},
        {R"({"isHidden": true, "isVip": true})", true, true, false},
        {R"({"hidden": 2, "vip": 2, "comingSoon": 1})", true, true, true},
        {R"({"vip": 0, "isVip": true, "comingSoon": 0})", false, false, false},
        {R"({"hidden": -1, "vip": "3", "comingSoon": true})", false, true, true},
    };
    for (const Case& c : cases) {
        TestEntry entry = Entry(c.json);
        EXPECT_EQ(entry.IsHidden(), c.hidden) << c.json;
        EXPECT_EQ(entry.IsForVip(), c.vip) << c.json;
        EXPECT_EQ(entry.IsComingSoon(), c.comingSoon) << c.json;
    }
}

TEST_F(ShopEntryTest, ReadsItsFieldsAndHasNoPriceWithoutOne) {
    TestEntry entry = Entry(R"({"id": 12, "position": 3, "availabilityLevel": 4,
                                "price": {"currency": "Gold", "value": "250"}})");
    EXPECT_EQ(entry.Id(), 12);
    EXPECT_EQ(entry.Position(), 3);
    EXPECT_EQ(entry.AvailabilityLevel(), 4);
    // The value is the string "250" here and a plain number in other tests; both are read as an
    // amount.
    EXPECT_EQ(entry.Price(), Price::Gold(250));
    EXPECT_EQ(entry.Description(), "");

    // An empty record is accepted: numbers fall back to zero, while the price is absent rather
    // than zero.
    TestEntry bare = Entry("{}");
    EXPECT_EQ(bare.Id(), 0);
    EXPECT_EQ(bare.Price(), std::nullopt);
    EXPECT_EQ(bare.DiscountedPrice(), std::nullopt);
}

TEST_F(ShopEntryTest, VipOnlyEntriesNeedAVipPlayer) {
    struct Case {
        const char* json;
        bool playerVip;
        bool passes;
    };
    const std::vector<Case> cases = {
        {R"({"vip": 2})", false, false},
        {R"({"vip": 2})", true, true},
        {R"({})", false, true},
        {R"({})", true, true},
    };
    for (const Case& c : cases) {
        // The player's status is read when VipCondition runs, not when the entry is built.
        ProfileInfo::isPlayerVIP = c.playerVip;
        EXPECT_EQ(Entry(c.json).VipCondition(), c.passes) << c.json << " vip player " << c.playerVip;
    }
}

TEST_F(ShopEntryTest, TheAvailabilityLevelItselfIsNeitherLockedNorAvailable) {
    TestEntry entry = Entry(R"({"availabilityLevel": 5})");
    struct Case {
        int level;
        bool locked;
        bool available;
    };
    // Against the entry's level 5, 4 is below and locks it, and 6 is above and makes it available.
    // Both comparisons are strict, so 5 answers false to each. One entry serves all three cases
    // because the player's level is read at each call.
    for (Case c : {Case{4, true, false}, Case{5, false, false}, Case{6, false, true}}) {
        ProfileInfo::level = c.level;
        EXPECT_EQ(entry.LockCondition(), c.locked) << c.level;
        EXPECT_EQ(entry.IsAvailableByLevel(), c.available) << c.level;
    }
}

TEST_F(ShopEntryTest, OnlyAnActiveDiscountLowersThePrice) {
    struct Case {
        double secondsLeft;
        int percent;
        bool active;
        int64_t remain;
        int32_t discounted;
    };
    // 15 % off 1000 leaves 850, while 100 % and 150 % both stop at 0. Remaining time is cut to
    // whole seconds: 0.5 becomes 0 and is already inactive, 1.5 becomes 1 and is still active. A
    // discount of 0 % is inactive even with an hour left, and an expired one counts below zero.
    const std::vector<Case> cases = {
        {3600, 15, true, 3600, 850},  {3600, 100, true, 3600, 0},  {3600, 150, true, 3600, 0},
        {3600, 0, false, 3600, 1000}, {-10, 15, false, -10, 1000}, {0.5, 15, false, 0, 1000},
        {1, 15, true, 1, 850},        {1.5, 15, true, 1, 850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(core::Format("{0} s left, {1} %", c.secondsLeft, c.percent));
        TestEntry entry = Entry(R"({"price": {"currency": "Gold", "value": 1000}})");
        entry.SetDiscount(Discount(c.secondsLeft, c.percent));
        EXPECT_EQ(entry.Discount()->DiscountTimeRemain(), c.remain);
        EXPECT_EQ(entry.HasActiveDiscount(), c.active);
        EXPECT_EQ(entry.DiscountVal(), c.percent);
        EXPECT_EQ(entry.DiscountedPrice(), Price::Gold(c.discounted));
    }
}

TEST_F(ShopEntryTest, DiscountPriceIsCutInSinglePrecision) {
    struct Case {
        int32_t value;
        int percent;
        int32_t expected;
    };
    // Fractions are dropped: 999 less 15 % is 849.15 and gives 849, and 7 less 50 % is 3.5 and
    // gives 3. More than 100 % stops at zero. A percent of -100 would double the largest int32_t,
    // so the result stays at that limit.
    const std::vector<Case> cases = {
        {1000, 15, 850}, {999, 15, 849},
        {7, 50, 3},      {1, 99, 0},
        {100, 101, 0},   {std::numeric_limits<int32_t>::max(), -100, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        // The currency is carried over: a silver price stays silver.
        Price discounted = Discount(60, c.percent).GetDiscountPrice(Price::Silver(c.value));
        EXPECT_EQ(discounted, Price::Silver(c.expected)) << c.value << " less " << c.percent << " %";
    }
}

TEST_F(ShopEntryTest, WithoutARecordOrAPriceNothingIsDiscounted) {
    TestEntry plain = Entry(R"({"price": {"currency": "Silver", "value": 40}})");
    EXPECT_EQ(plain.Discount(), nullptr);
    EXPECT_FALSE(plain.HasActiveDiscount());
    EXPECT_EQ(plain.DiscountVal(), 0);
    EXPECT_EQ(plain.DiscountedPrice(), Price::Silver(40));

    TestEntry unpriced = Entry("{}");
    // The record is active, but there is no price for it to lower.
    unpriced.SetDiscount(Discount(3600, 15));
    EXPECT_TRUE(unpriced.HasActiveDiscount());
    EXPECT_EQ(unpriced.DiscountedPrice(), std::nullopt);
}

TEST_F(ShopEntryTest, ALaterDiscountReplacesTheEarlierOne) {
    TestEntry entry = Entry(R"({"price": {"currency": "Silver", "value": 100}})");
    entry.SetDiscount(Discount(3600, 50));
    entry.SetDiscount(Discount(3600, 10));
    // Only the second record counts: 100 less 10 % is 90. Applying both would give 45.
    EXPECT_EQ(entry.DiscountedPrice(), Price::Silver(90));
}

TEST_F(ShopEntryTest, ADiscountRecordWithoutKeysIsInactive) {
    DiscountInfo discount{JsonPrefs("{}")};
    // Missing keys read as -1, an end time long past and a percent that lowers nothing.
    EXPECT_EQ(discount.endTime, -1);
    EXPECT_EQ(discount.val, -1);
    EXPECT_FALSE(discount.IsActive());
    EXPECT_FALSE(discount.LastCheckDiscountState);
    EXPECT_FALSE(discount.IsStateChanged());
}

TEST_F(ShopEntryTest, ExpiryIsNoticedOnceTheStateIsStored) {
    DiscountInfo discount = Discount(10, 20);
    // The state at construction is stored already, so a new record reports no change.
    EXPECT_TRUE(discount.LastCheckDiscountState);
    EXPECT_FALSE(discount.IsStateChanged());
    SetUnixTime(Now + 9);
    EXPECT_FALSE(discount.IsStateChanged());
    // At the tenth second no time remains and the state differs from the stored one. Storing the
    // current state, as the next lines do, ends the report.
    SetUnixTime(Now + 10);
    EXPECT_TRUE(discount.IsStateChanged());
    discount.LastCheckDiscountState = discount.IsActive();
    EXPECT_FALSE(discount.IsStateChanged());
}

TEST_F(ShopEntryTest, CorrectedClockIsWholeUnixSecondsOfTheMillisecondClock) {
    struct Case {
        double gameClock;
        double corrected;
    };
    // The constant is added, the sum is rounded to milliseconds and only then is the fraction
    // dropped. So 8.9994 becomes 8.999 and stays in second 8, while 8.9996 rounds up to second 9.
    const std::vector<Case> cases = {
        {1'668'464'008.0, 1'700'000'008.0},        {1'668'464'008.4, 1'700'000'008.0},
        {1'668'464'008.9994, 1'700'000'008.0},     {1'668'464'008.9996, 1'700'000'009.0},
        {0.0, GameData::TIME_BUGFIX_1970_SECONDS},
    };
    for (const Case& c : cases) {
        gameData->currentTimeStamp = c.gameClock;
        EXPECT_EQ(GameData::CorrectedCurrentTimeStamp(), c.corrected) << core::Format("{0:R}", c.gameClock);
    }
}

}  // namespace
