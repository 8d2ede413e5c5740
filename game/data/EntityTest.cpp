/*
 * Checks how award JSON becomes a typed reward with its text and sprite name, with and without VIP
 * amounts, and how simple prices and price multipliers read their records. The award tests share a
 * fixture that fills the static consumable catalogue with two fakes and supplies short time units.
 * Both are needed because parsing an award consults the catalogue and its text is put together
 * from those units.
 */
#include "game/data/Entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/core/time/Clock.h"
#include "game/core/text/Culture.h"
#include "game/core/json/Json.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/IConsumableInfo.h"
#include "game/data/PriceMultiplier.h"
#include "game/data/SimplePrice.h"

namespace {

using Halvo::BgType;
using Halvo::Entity;
using Halvo::EntityTypes;
using Halvo::EntityVip;
using Price = ProfileInfo::Price;
using Currency = ProfileInfo::PriceCurrency;
using core::JsonNode;
using engine::LogType;
using engine::testing::LogCapture;

// The JSON in the tests spells these ids out as 3, 9 and 40, so a change here has to be made there
// as well.
constexpr int Repair = 3;
constexpr int Airstrike = 9;
// Kept out of the catalogue that the fixture fills, for the cases where the lookup finds nothing.
constexpr int Unlisted = 40;

JsonNode Parse(std::string_view text) {
    JsonNode node;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The test goes on after a failed parse.
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

class FakeConsumable final : public IConsumableInfo {
public:
    FakeConsumable(std::string icon, bool superWeapon) : icon(std::move(icon)), superWeapon(superWeapon) {}
    bool IsSuperWeapon() const override { return superWeapon; }
    // The suffix lets a test see which form of the icon was asked for.
    std::string GetIcon(bool withFrame) const override { return withFrame ? icon + "_square" : icon; }

private:
    std::string icon;
    bool superWeapon;
};

class AwardTest : public ::testing::Test {
protected:
    AwardTest() {
        GameData::ResetForTests();
        // The catalogue is an optional that the reset leaves unset, so the map has to be created
        // before entries can be added.
        GameData::consumableInfos.live().emplace();
        GameData::consumableInfos->emplace(Repair, std::make_unique<FakeConsumable>("repair", false));
        GameData::consumableInfos->emplace(Airstrike, std::make_unique<FakeConsumable>("airstrike", true));
        Clock::getText = [](std::string_view key) -> std::string {
            if (key == "TimeDays")
                return "d";
            if (key == "TimeHours")
                return "h";
            if (key == "TimeMinutes")
                return "m";
            return "s";
        };
    }
    ~AwardTest() override {
        // The unit texts and the player's culture are static and would otherwise carry over into
        // later tests.
        Clock::getText = nullptr;
        MiscTools::SetPlayerCulture(nullptr);
        GameData::ResetForTests();
    }

    static Entity Award(std::string_view json) { return Entity(Parse(json)); }
    static EntityVip VipAward(std::string_view json) { return EntityVip(Parse(json)); }
};

TEST_F(AwardTest, MoneyAwardTakesItsMoneyOverThePrice) {
    Entity award = Award(R"({"type": "money", "price": {"value": 1, "currency": "Silver"},
                             "money": {"value": 500, "currency": "Gold"}})");
    EXPECT_EQ(award.type, EntityTypes::money);
    EXPECT_EQ(award.Price(), Price::Gold(500));
    EXPECT_EQ(award.GetSprite(false), Price::Gold(500).GetBankSpriteByPriceRange());
    EXPECT_EQ(award.GetSprite(false), "gold_5");
    // Digit grouping follows the player's culture, so the test sets one before expecting "12,345";
    // the fixture's destructor clears it.
    MiscTools::SetPlayerCulture(core::Culture::Find("en-US"));
    EXPECT_EQ(Award(R"({"type": "money", "money": {"value": 12345}})").Text(), "12,345");
}

TEST_F(AwardTest, BodykitAwardsShowTheirIdAndLifetime) {
    // Ids are padded to two digits, so 7 gives "07" and 123 stays as it is. 86400 seconds are
    // exactly one day and print as a single unit; 5400 print as two, "1 h 30 m".
    Entity cam = Award(R"({"type": "cam", "camouflage": {"id": 7, "lifetime": 86400}})");
    EXPECT_EQ(cam.GetSprite(false), "07");
    EXPECT_EQ(cam.lifeTime, 86400.0F);
    EXPECT_EQ(cam.Text(), "1 d");

    // Type names are matched without regard to case.
    Entity decal = Award(R"({"type": "DECAL", "decal": {"id": 123, "lifetime": 5400}})");
    EXPECT_EQ(decal.type, EntityTypes::decal);
    EXPECT_EQ(decal.GetSprite(true), "123");
    EXPECT_EQ(decal.Text(), "1 h 30 m");
}

TEST_F(AwardTest, ConsumableAwardsDependOnTheCatalogue) {
    struct Case {
        std::string_view json;
        int32_t amount;
        float lifeTime;
        const char* text;
        const char* framedSprite;
    };
    // The catalogue decides where the amount goes. Id 3 is an ordinary consumable, so 4 is a
    // count; id 9 is a super weapon, so 1.5 is a lifetime in hours; for the unlisted id 40 the
    // amount is dropped. The second row also gives its type as a number.
    const std::vector<Case> cases = {
        {R"({"type": "consumable", "consumable": {"id": 3, "amount": 4}})", 4, 0, "4", "repair_square"},
        {R"({"type": 1, "consumable": {"id": 9, "amount": 1.5}})", 0, 1.5F, "1 h 30 m", "airstrike_square"},
        {R"({"type": "consumable", "consumable": {"id": 40, "amount": 4}})", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        Entity award = Award(c.json);
        EXPECT_EQ(award.amount, c.amount) << c.json;
        EXPECT_EQ(award.lifeTime, c.lifeTime) << c.json;
        EXPECT_EQ(award.Text(), c.text) << c.json;
        EXPECT_EQ(award.GetSprite(true), c.framedSprite) << c.json;
    }
    // The icon needs only the id, so an award without an amount still has its sprite.
    EXPECT_EQ(Award(R"({"type": "consumable", "consumable": {"id": 3}})").GetSprite(false), "repair");
}

TEST_F(AwardTest, SuperWeaponHoursRoundToEvenSeconds) {
    // 2.5 s exactly once the float hours are multiplied in single precision.
    Entity award = Award(R"({"type": "consumable", "consumable": {"id": 9, "amount": 0.000694444444}})");
    // Stops the test unless the product is exactly 2.5, since only an exact half shows the
    // rounding: it goes to the even 2, not up to 3. The zero minutes are printed as well.
    ASSERT_EQ(award.lifeTime * 3600.0F, 2.5F);
    EXPECT_EQ(award.Text(), "0 m 2 s");
}

TEST_F(AwardTest, CellBackgroundReadsNamesAndNumbers) {
    struct Case {
        std::string_view json;
        BgType expected;
    };
    // Names are matched without regard to case and numbers are accepted; an unknown name gives
    // none, just as a missing key does.
    const std::vector<Case> cases = {
        {R"({"type": "vip", "backColor": "GOLD"})", BgType::gold},
        {R"({"type": "vip", "backColor": 3})", BgType::green},
        {R"({"type": "vip", "backColor": "purple"})", BgType::none},
        {R"({"type": "vip"})", BgType::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Award(c.json).bgType, c.expected) << c.json;
}

TEST_F(AwardTest, AwardsWithoutAnAmountShowNothing) {
    // The kit carries a price, yet its text stays empty.
    for (std::string_view json :
         {R"({"type": "vip"})", R"({"type": "consumableKit", "price": {"value": 9}})"}) {
        Entity award = Award(json);
        EXPECT_EQ(award.Text(), "") << json;
        EXPECT_EQ(award.GetSprite(false), "") << json;
    }
}

TEST_F(AwardTest, MissingRequiredKeysAreLogged) {
    struct Case {
        std::string_view json;
        std::vector<std::string> errors;
    };
    // An award whose type cannot be read becomes money. A missing type logs two errors and an
    // unknown name only the second; since both have a "money" object, nothing more follows. With a
    // known type the single error names the missing object, and vip needs none.
    const std::vector<Case> cases = {
        {R"({"money": {"value": 5}})",
         {"Dictionary parsing error. No value with key 'type'", "Entity parsing errors!!! type  = money"}},
        {R"({"type": "bonus", "money": {"value": 5}})", {"Entity parsing errors!!! type  = money"}},
        {R"({"type": "money"})", {"Dictionary parsing error. No value with key 'money'"}},
        {R"({"type": "cam", "decal": {"id": 1}})",
         {"Dictionary parsing error. No value with key 'camouflage'"}},
        {R"({"type": "vip"})", {}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's lines out of the next.
        LogCapture log;
        Award(c.json);
        std::vector<std::string> errors;
        for (const auto& line : log.Lines()) {
            // Only errors are compared, so lines of other levels do not fail the case.
            if (line.type == LogType::Error)
                errors.push_back(line.message);
        }
        EXPECT_EQ(errors, c.errors) << c.json;
    }
}

TEST_F(AwardTest, VipVariantReadsItsOwnAmounts) {
    EntityVip money = VipAward(R"({"type": "money", "money": {"value": 100},
                                   "vipMoney": {"value": 150, "currency": "gold"}})");
    // The base money names no currency and becomes silver, while the VIP money names its own;
    // neither takes the other's.
    EXPECT_EQ(money.Price(), Price::Silver(100));
    EXPECT_EQ(money.vipPrice.ToPrice(), Price::Gold(150));
    EXPECT_EQ(money.VipText(), "150");

    // For a super weapon both amounts are hours, so "vipAmount" ends up in vipLifeTime.
    EntityVip superWeapon =
        VipAward(R"({"type": "consumable", "consumable": {"id": 9, "amount": 1, "vipAmount": 2}})");
    EXPECT_EQ(superWeapon.lifeTime, 1.0F);
    EXPECT_EQ(superWeapon.vipLifeTime, 2.0F);
    EXPECT_EQ(superWeapon.Text(), "1 h");
    EXPECT_EQ(superWeapon.VipText(), "2 h");

    // Unlike the base amount, the VIP amount is kept for an id the catalogue lacks.
    EntityVip unlisted =
        VipAward(R"({"type": "consumable", "consumable": {"id": 40, "amount": 1, "vipAmount": 2}})");
    EXPECT_EQ(unlisted.id, Unlisted);
    EXPECT_EQ(unlisted.amount, 0);
    EXPECT_EQ(unlisted.vipAmount, 2);

    // Lifetimes here are seconds: 60 and 120 print as one and two minutes.
    EntityVip decal =
        VipAward(R"({"type": "decal", "decal": {"id": 2, "lifetime": 60, "vipLifeTime": 120}})");
    EXPECT_EQ(decal.Text(), "1 m");
    EXPECT_EQ(decal.VipText(), "2 m");
}

TEST(SimplePriceTest, ReadsValueAndCurrencyWithSilverByDefault) {
    struct Case {
        std::string_view json;
        Price expected;
    };
    // The value may be a string and the currency a number, 1 being gold. An unknown currency falls
    // back to silver, a missing value to zero.
    const std::vector<Case> cases = {
        {R"({"value": 5, "currency": "gold"})", Price::Gold(5)},
        {R"({"value": "6", "currency": 1})", Price::Gold(6)},
        {R"({"value": 5, "currency": "copper"})", Price::Silver(5)},
        {R"({"currency": "Gold"})", Price::Gold(0)},
    };
    for (const Case& c : cases) {
        JsonNode node = Parse(c.json);
        EXPECT_EQ(SimplePrice::FromDictionary(&node).ToPrice(), c.expected) << c.json;
    }
    // A null dictionary is accepted and gives zero silver.
    EXPECT_EQ(SimplePrice::FromDictionary(nullptr).ToPrice(), Price::Silver(0));
}

TEST(PriceMultiplierTest, KeepsWhatReadsAndLogsTheRest) {
    {
        // The inner block ends this capture before the second one begins.
        LogCapture log;
        PriceMultiplier band(Parse(R"({"multiplier": 3, "maxExperience": 900, "minExperience": 500})"));
        EXPECT_EQ(band.multiplier, 3);
        EXPECT_EQ(band.maxExperience, 900);
        EXPECT_EQ(band.minExperience, 500);
        EXPECT_EQ(log.Errors(), 0);
    }
    LogCapture log;
    PriceMultiplier band(Parse(R"({"maxExperience": "many", "minExperience": 500})"));
    // A missing multiplier stays 1 and an unreadable maximum stays 0. The minimum that follows
    // them is still read, so one bad key does not end the parsing.
    EXPECT_EQ(band.multiplier, 1);
    EXPECT_EQ(band.maxExperience, 0);
    EXPECT_EQ(band.minExperience, 500);
    // Stops the test before the lines are indexed. Each of the two bad keys logs a line, and a
    // summary closes the list.
    ASSERT_EQ(log.Lines().size(), 3U);
    EXPECT_EQ(log.Lines()[0].message, "Dictionary parsing error. No value with key 'multiplier'");
    EXPECT_EQ(log.Lines()[1].message,
              "Dictionary parsing error. Value with key 'maxExperience' is String, Int32 expected.");
    EXPECT_EQ(log.Lines()[2].message, "Hangar PriceMultiplier parsing errors!!!");
}

}  // namespace
