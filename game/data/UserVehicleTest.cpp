/*
 * Checks the parameter arithmetic of UserVehicle against a small catalogue whose sums can be done
 * by hand. The fixture resets the static game data, fills in one vehicle, three modules and three
 * body kits, and each test builds vehicles from a State with chosen levels and kits. Expected
 * values follow from those few numbers, and the captured log shows whether a computation reported
 * an error.
 */
#include "game/data/UserVehicle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/ModuleData.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using engine::LogType;
using Parameter = VehicleInfo::VehicleParameter;
using Levels = VehicleUpgrades::ModuleLevelMap;

// Vehicle 4: Armor 100, Damage 50, Speed 10. Armor module gains 10, 20 on Armor (secondary Speed 1, 2);
// three Cannon levels of 5 Damage each; no Engine levels. Camouflage 3 adds 10 % Armor, decal 6 adds 20 %
// Damage, camouflage 7 adds 50 % Armor.
class UserVehicleTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames;
    engine::testing::LogCapture log;

    UserVehicleTest() {
        // The catalogues are static and outlive a test, so they are reset both here and in the
        // destructor.
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("GameData")->AddComponent<GameData>();
        GameData::vehicleInfos->emplace(4, VehicleInfo(JsonPrefs(R"({"id": 4, "tankName": "Corvette",
            "baseArmor": 100, "baseDamage": 50, "baseSpeed": 10,
            "armorUpgrades": [{"primaryGain": 10, "secondaryGain": 1}, {"primaryGain": 20, "secondaryGain": 2}],
            "cannonUpgrades": [{"primaryGain": 5}, {"primaryGain": 10}, {"primaryGain": 15}]})")));
        AddModule(ModuleType::Armor, "Armor", "Speed");
        AddModule(ModuleType::Cannon, "Damage", "None");
        // Engine is registered although the vehicle has no gains for it, so a test can reach the
        // empty gain list instead of stopping at a missing module.
        AddModule(ModuleType::Engine, "Speed", "None");
        GameData::patternInfos->insert_or_assign(3, PatternData(JsonPrefs(R"({"id": 3, "armorGain": 0.1})")));
        GameData::patternInfos->insert_or_assign(7, PatternData(JsonPrefs(R"({"id": 7, "armorGain": 0.5})")));
        GameData::decalInfos->insert_or_assign(6, DecalData(JsonPrefs(R"({"id": 6, "damageGain": 0.2})")));
        // Drops whatever the setup logged, so that the error counts in the tests cover only their
        // own calls.
        log.Clear();
    }
    ~UserVehicleTest() override {
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    static void AddModule(ModuleType type, const std::string& primary, const std::string& secondary) {
        GameData::moduleInfos->insert_or_assign(
            type, ModuleData(JsonPrefs(R"({"type": ")" + std::string(engine::EnumName(type)) +
                                       R"(", "primaryParameter": ")" + primary +
                                       R"(", "secondaryParameter": ")" + secondary + R"("})")));
    }
    // Vehicle 4 with those levels, renting camouflage 3 and decal 6 and having them installed.
    static std::shared_ptr<VehicleUpgrades> State(Levels levels, int32_t camouflage = 3, int32_t decal = 6) {
        auto state = std::make_shared<VehicleUpgrades>(4, 0, levels, ModuleType::None, 0, camouflage, decal);
        // The rentals are there whatever ids are passed: State(levels, 0, 0) still rents both kits
        // but installs neither.
        state->ownedCamouflages.emplace(3, PurchasedPattern(3, 24));
        state->ownedDecals.emplace(6, PurchasedDecal(6, 24));
        return state;
    }
    static float Of(const UserVehicle::Parameters& parameters, Parameter parameter) {
        for (const auto& [key, value] : parameters) {
            if (key == parameter)
                return value;
        }
        // A missing parameter fails the test here; the 0 alone could pass for a real value.
        ADD_FAILURE() << "no " << engine::EnumName(parameter);
        return 0;
    }
};

// Armor is 100 + 20 + 10 = 130 and Damage 50 + 5 + 10 = 65. Armor level 2 counts its own 20 only,
// not 10 + 20.
TEST_F(UserVehicleTest, ModulesAddTheirGainsAndKitsAShareOfTheBase) {
    UserVehicle vehicle(4, State({{ModuleType::Armor, 2}, {ModuleType::Cannon, 1}}));
    EXPECT_FLOAT_EQ(vehicle.Armor(), 100 + 20 + 0.1F * 100);
    EXPECT_FLOAT_EQ(vehicle.Damage(), 50 + 5 + 0.2F * 50);
    EXPECT_FLOAT_EQ(vehicle.Speed(), 10 + 2) << "the secondary gain";
    EXPECT_FLOAT_EQ(vehicle.RocketDamage(), 0);

    struct Case {
        bool ignoreCamo, ignoreDecal, ignoreModule;
        float armor, damage;
    };
    // Each flag removes its own part: camouflage 10 Armor, decal 10 Damage, modules 20 Armor and 5
    // Damage. With modules ignored the kits still add 10 each, which shows that they do not depend
    // on the modules.
    for (Case c : {Case{false, false, false, 130, 65}, Case{true, false, false, 120, 65},
                   Case{false, true, false, 130, 55}, Case{false, false, true, 110, 60},
                   Case{true, true, true, 100, 50}}) {
        SCOPED_TRACE(testing::Message() << c.ignoreCamo << c.ignoreDecal << c.ignoreModule);
        UserVehicle::Parameters real = vehicle.GetRealParameters(c.ignoreCamo, c.ignoreDecal, c.ignoreModule);
        // The JSON gives three base values, yet the map holds six: a parameter without a base is
        // present with 0.
        ASSERT_EQ(real.size(), 6u);
        EXPECT_FLOAT_EQ(Of(real, Parameter::Armor), c.armor);
        EXPECT_FLOAT_EQ(Of(real, Parameter::Damage), c.damage);
    }
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(UserVehicleTest, TheStoredParametersAreThoseOfConstruction) {
    auto state = State({{ModuleType::Armor, 1}}, 0, 0);
    UserVehicle vehicle(4, state);
    // The level is raised through the test's own pointer, so a vehicle holding a copy of the state
    // would still compute 110 below.
    state->SetModuleLevel(ModuleType::Armor, 2);
    EXPECT_FLOAT_EQ(vehicle.Armor(), 110);
    EXPECT_FLOAT_EQ(Of(vehicle.GetRealParameters(false, false, false), Parameter::Armor), 120);
    EXPECT_EQ(vehicle.GetModuleLevel(ModuleType::Armor), 2);
}

// Cannon level 5 falls back to level 3, so Damage is 50 + 15 = 65. Engine level 2 has no entry to
// fall back to and adds nothing, but still logs. Level 3 of 3 and level 0 are within bounds and
// stay silent.
TEST_F(UserVehicleTest, ALevelBeyondTheGainListUsesItsLastEntryWithAnError) {
    struct Case {
        ModuleType type;
        int32_t level;
        float damage, speed;
        const char* error;
    };
    for (Case c :
         {Case{ModuleType::Cannon, 5, 65, 10, "Corvette moduleUpgrades[Cannon].Count 3 is less than 5"},
          Case{ModuleType::Engine, 2, 50, 10, "Corvette moduleUpgrades[Engine].Count 0 is less than 2"},
          Case{ModuleType::Cannon, 3, 65, 10, nullptr}, Case{ModuleType::Engine, 0, 50, 10, nullptr}}) {
        SCOPED_TRACE(testing::Message() << engine::EnumName(c.type) << " " << c.level);
        log.Clear();
        UserVehicle vehicle(4, State({{c.type, c.level}}, 0, 0));
        EXPECT_FLOAT_EQ(vehicle.Damage(), c.damage);
        EXPECT_FLOAT_EQ(vehicle.Speed(), c.speed);
        if (c.error == nullptr) {
            EXPECT_EQ(log.Errors(), 0);
            continue;
        }
        // The constructor computes once and the getters read the stored result, hence exactly one
        // line.
        EXPECT_EQ(log.Count(LogType::Error), 1) << "one line per computation";
        EXPECT_TRUE(log.Contains(LogType::Error, c.error));
    }
}

// The installed level 1 gives Armor 110 and Speed 11. Level 2 must replace both gains, giving 120
// and 12 rather than 130 and 13, while 0 and -3 just remove them. The installed camouflage would
// add 10 Armor if it were counted.
TEST_F(UserVehicleTest, ACandidateModuleLevelReplacesTheInstalledOne) {
    UserVehicle vehicle(4, State({{ModuleType::Armor, 1}}));
    struct Case {
        int32_t level;
        float armor, speed;
    };
    for (Case c : {Case{0, 100, 10}, Case{1, 110, 11}, Case{2, 120, 12}, Case{-3, 100, 10}}) {
        UserVehicle::Parameters candidate = vehicle.GetParameters(ModuleType::Armor, c.level);
        EXPECT_FLOAT_EQ(Of(candidate, Parameter::Armor), c.armor) << c.level << ", without the camouflage";
        EXPECT_FLOAT_EQ(Of(candidate, Parameter::Speed), c.speed) << c.level;
    }
}

TEST_F(UserVehicleTest, ACandidateBodykitReplacesTheInstalledOneOfItsKind) {
    UserVehicle vehicle(4, State({}));
    struct Case {
        int32_t id;
        ShopItemType kind;
        float armor, damage;
    };
    // Camouflage 7 replaces the installed 10 with 50, giving 150, though the state does not own
    // it. The unknown 99 leaves Armor at 100. Decal 6 over itself stays at 60, not 70. The Vehicle
    // kind ignores the id and keeps both installed kits.
    for (Case c : {Case{7, ShopItemType::Pattern, 150, 60}, Case{99, ShopItemType::Pattern, 100, 60},
                   Case{6, ShopItemType::Decal, 110, 60}, Case{3, ShopItemType::Vehicle, 110, 60}}) {
        SCOPED_TRACE(testing::Message() << engine::EnumName(c.kind) << " " << c.id);
        UserVehicle::Parameters candidate = vehicle.GetParametersWithBodykit(c.id, c.kind);
        EXPECT_FLOAT_EQ(Of(candidate, Parameter::Armor), c.armor);
        EXPECT_FLOAT_EQ(Of(candidate, Parameter::Damage), c.damage);
    }
}

TEST_F(UserVehicleTest, AVehicleOrModuleMissingFromTheCatalogueAddsNothing) {
    // No entry has id 9, and the null state also takes the constructor through its default.
    UserVehicle unknown(9, nullptr);
    EXPECT_EQ(unknown.Info(), nullptr);
    EXPECT_FLOAT_EQ(unknown.Armor(), 0);
    EXPECT_TRUE(unknown.GetRealParameters(false, false, false).empty());
    EXPECT_TRUE(unknown.GetParameters(ModuleType::Armor, 2).empty());

    // Vehicle 4 still lists its Armor gains, but without the module entry nothing tells which
    // parameter they raise, so the base stays and no error is logged.
    GameData::moduleInfos->clear();
    UserVehicle bare(4, State({{ModuleType::Armor, 2}}, 0, 0));
    EXPECT_FLOAT_EQ(bare.Armor(), 100);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
