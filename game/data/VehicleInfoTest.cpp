/*
 * Builds vehicle entries from short JSON texts and checks the fields read from them and the names,
 * keys and lock state derived from them. Each record gives only the fields its test is about, so
 * the defaults for missing ones are exercised throughout. Ownership and player level live in
 * ProfileInfo, which all tests share, so the fixture resets it around each one.
 */
#include "game/data/VehicleInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using Parameter = VehicleInfo::VehicleParameter;

// The JsonPrefs is a temporary that ends with this statement; the tests read only what the
// constructor took from it.
VehicleInfo Vehicle(const std::string& json) {
    return VehicleInfo(JsonPrefs(json));
}

class VehicleInfoTest : public ::testing::Test {
protected:
    // Resetting before a test drops what other tests left in the profile, and resetting after it
    // keeps the level and vehicles set here from reaching later ones.
    VehicleInfoTest() { ProfileInfo::ResetForTests(); }
    ~VehicleInfoTest() override { ProfileInfo::ResetForTests(); }
};

TEST_F(VehicleInfoTest, FlagsAndKindsFromTheirRecordTexts) {
    struct Case {
        const char* json;
        bool ignoresCritHits;
        VehicleInfo::TankType type;
    };
    // The rows cover a negative flag, which counts as unset, names in lower and upper case, a name
    // that is no tank type, and an empty record. The last two give Light.
    const std::vector<Case> cases = {
        {R"({"ignoringCritHits": 1, "tankType": "heavy"})", true, VehicleInfo::TankType::Heavy},
        {R"({"ignoringCritHits": 0, "tankType": "Tank"})", false, VehicleInfo::TankType::Light},
        {R"({"ignoringCritHits": -2, "tankType": "KILLER"})", false, VehicleInfo::TankType::Killer},
        {R"({})", false, VehicleInfo::TankType::Light},
    };
    for (const Case& c : cases) {
        VehicleInfo info = Vehicle(c.json);
        EXPECT_EQ(info.isIgnoringCritHits, c.ignoresCritHits) << c.json;
        EXPECT_EQ(info.tankType, c.type) << c.json;
    }
    VehicleInfo named = Vehicle(R"({"tankName": "Corvette", "tankGroup": 3})");
    EXPECT_EQ(named.Description(), "Corvette");
    EXPECT_EQ(named.vehicleGroup, 3);
    EXPECT_EQ(named.Type(), ShopItemType::Vehicle);
}

TEST_F(VehicleInfoTest, TemplatesAndSpritesCarryTheIdInTwoDigits) {
    VehicleInfo info = Vehicle(R"({"id": 5})");
    // DR is the short name of the game that is current while the tests run. The fixture selects no
    // game, so these texts depend on that setting.
    EXPECT_EQ(info.PrefabNameHangar(), "05_DR_hangar");
    EXPECT_EQ(info.PrefabNameBattle(), "05_DR_battle");
    EXPECT_EQ(info.PrefabNameBot(), "05_DR_bot");
    EXPECT_EQ(info.HangarShopItemSprite(), "unit_05");
    // The id is still 5 here, which shows that the coming-soon flag takes precedence over it.
    EXPECT_EQ(Vehicle(R"({"id": 5, "comingSoon": 1})").HangarShopItemSprite(), "unavailable");
    EXPECT_EQ(Vehicle(R"({"id": 123})").HangarShopItemSprite(), "unit_123");
    // The names above hold only while this is true; otherwise the bot name, for one, would be just
    // "05".
    EXPECT_TRUE(VehicleInfo::UseProperPrefabName());
}

TEST_F(VehicleInfoTest, BaseParametersInTheirFixedOrder) {
    // The speed is given as text and must still be read as the number 7.5.
    VehicleInfo info = Vehicle(R"({"baseArmor": 100, "baseSpeed": "7.5", "baseIrcmRof": 2})");
    // Comparing whole vectors checks the order too, and that the three parameters the record lacks
    // are present with 0.
    EXPECT_EQ(info.baseParams, (VehicleInfo::Parameters{{Parameter::Armor, 100.0F},
                                                        {Parameter::Damage, 0.0F},
                                                        {Parameter::RocketDamage, 0.0F},
                                                        {Parameter::Speed, 7.5F},
                                                        {Parameter::RoF, 0.0F},
                                                        {Parameter::IRCMRoF, 2.0F}}));
}

TEST_F(VehicleInfoTest, EachModuleHasAsManyLevelsAsItsGainList) {
    // Fifteen equal entries are joined by commas, with none before the first. The secondary gain
    // is text, so reading numbers from strings is covered here as well.
    std::string cannons;
    for (int i = 0; i < 15; ++i)
        cannons += std::string(i ? "," : "") + R"({"primaryGain": 1.5, "secondaryGain": "2"})";
    // The engine's upgrades are a single object instead of a list, which must count as no levels
    // and not as one.
    VehicleInfo info =
        Vehicle(R"({"cannonUpgrades": [)" + cannons + R"(], "engineUpgrades": {"primaryGain": 1}})");
    EXPECT_EQ(info.moduleUpgradesMaxLevel, (std::map<ModuleType, int32_t>{{ModuleType::Cannon, 15},
                                                                          {ModuleType::Reloader, 0},
                                                                          {ModuleType::Armor, 0},
                                                                          {ModuleType::Engine, 0},
                                                                          {ModuleType::Tracks, 0}}));
    // Five lists, one for each module type except None.
    EXPECT_EQ(info.moduleUpgrades.size(), 5u);
    const VehicleInfo::ModuleUpgrade& top = info.moduleUpgrades.at(ModuleType::Cannon).back();
    EXPECT_FLOAT_EQ(top.primaryGain, 1.5F);
    EXPECT_FLOAT_EQ(top.secondaryGain, 2.0F);
    // The gain that came in as the text "2" goes out as the number 2.0.
    EXPECT_EQ(core::WriteJson(top.ToDictionary()), R"({"primaryGain":1.5,"secondaryGain":2.0})");
}

TEST_F(VehicleInfoTest, AHigherLevelLocksOnlyAVehicleThatIsNotOwned) {
    VehicleInfo info = Vehicle(R"({"id": 9, "availabilityLevel": 5})");
    // Level 4 is below the required 5, so the vehicle is locked until an entry for id 9 makes it
    // owned at the same level.
    ProfileInfo::level = 4;
    EXPECT_FALSE(info.IsPurchased());
    EXPECT_TRUE(info.LockCondition());
    // Passing no module levels shows that the entry alone makes the vehicle owned.
    ProfileInfo::vehicleUpgrades[9] =
        std::make_shared<VehicleUpgrades>(9, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    EXPECT_TRUE(info.IsPurchased());
    EXPECT_FALSE(info.LockCondition());
    // Ownership has to go first, or it would unlock the vehicle by itself and the level check at 5
    // would prove nothing.
    ProfileInfo::vehicleUpgrades->clear();
    ProfileInfo::level = 5;
    EXPECT_FALSE(info.LockCondition());
}

TEST_F(VehicleInfoTest, GainLabelKeysPerParameter) {
    // The table covers all eight enumerators. The rocket and IRCM parameters share the labels of
    // Damage and RoF.
    const std::vector<std::pair<Parameter, const char*>> cases = {
        {Parameter::Armor, "ForArmorGain"},
        {Parameter::Damage, "ForDamageGain"},
        {Parameter::Speed, "ForSpeedGain"},
        {Parameter::RoF, "ForROFGain"},
        {Parameter::IRCMRoF, "ForROFGain"},
        {Parameter::RocketDamage, "ForDamageGain"},
        {Parameter::None, ""},
        {Parameter::Count, ""},
    };
    // The parameter is printed on failure because some keys appear twice, so the key alone would
    // not identify the row.
    for (const auto& [parameter, key] : cases)
        EXPECT_EQ(VehicleInfo::GetParameterLocKey(parameter), key) << engine::EnumName(parameter);
}

}  // namespace
