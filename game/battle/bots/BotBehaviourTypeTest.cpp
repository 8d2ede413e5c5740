/*
 * Checks how a loadout is read from JSON and what its draws give, including the answers for broken
 * options. Most loadouts come from a small helper that wraps a JSON group, while the crew and
 * consumable draws also need entries put into the GameData catalogues first. Random draws are
 * tested either with weights that leave one possible answer or over a run of seeds, so the
 * expectations do not hang on one random sequence. The failure cases capture the log as well,
 * since a missing item must come with an error line.
 */
#include "game/battle/bots/BotBehaviourType.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/testing/LogCapture.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/HookSwap.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"

namespace {

using HV::Bots::BotBehaviourType;
using Type = DecorationsData::DecorationsType;

// Wraps the group under "fighterBot", the name the constructor is told to enter, so each test
// writes only the group's contents.
BotBehaviourType Loadout(const std::string& group) {
    return BotBehaviourType("fighterBot", JsonPrefs(R"({"fighterBot": )" + group + "}"));
}

// A crew whose gain table runs from level 1 to `levels`, so it holds levels + 1 slots.
void CrewInCatalogue(int id, int levels) {
    // Builds the gain list as JSON text, one object per level with a comma before each but the
    // first, so the crew is parsed by its normal constructor.
    std::string gains;
    for (int level = 1; level <= levels; ++level)
        gains += std::string(level > 1 ? "," : "") + R"({"level": )" + std::to_string(level) +
                 R"(, "armorGain": 1, "damageGain": 1, "speedGain": 1, "rofGain": 1,
                 "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1})";
    if (!GameData::crewInfos)
        GameData::crewInfos.live().emplace();
    // Replaces a crew of the same id, so a test gets exactly the table it asks for.
    GameData::crewInfos->insert_or_assign(
        id, CrewInfo(JsonPrefs(R"({"id": )" + std::to_string(id) + R"(, "gains": [)" + gains + "]}")));
}

TEST(BotBehaviourType, ReadsTheGroupWithItsDefaultsAndTheTurretLimits) {
    // An empty group must read without any field present: flags off, numbers 0 and a turret that
    // cannot turn.
    const BotBehaviourType empty = Loadout("{}");
    EXPECT_FALSE(empty.useCamouflages || empty.useDecals || empty.useConsumables || empty.useCrews ||
                 empty.useDecorations);
    EXPECT_EQ(empty.periodOfUse, 0);
    EXPECT_FALSE(empty.turretRotation.canRotate);

    // The three crews cover a lower bound of 0, of 1 and of 3; the last two leave out maxLevel,
    // which must stay 0.
    const BotBehaviourType full = Loadout(R"({"useCrews": true, "periodOfUse": 12, "respawnDelay": 4,
        "upgrades": {"minPercent": 20, "maxPercent": 60}, "maxTurretRotation": 90,
        "crews": [{"id": 2, "chance": 1, "minLevel": 0, "maxLevel": 4}, {"id": 3, "chance": 1, "minLevel": 1},
                  {"id": 4, "chance": 1, "minLevel": 3}]})");
    EXPECT_EQ(full.periodOfUse, 12);
    EXPECT_EQ(full.respawnDelay, 4);
    EXPECT_EQ(full.upgrades.maxPercent, 60);
    ASSERT_EQ(full.crews.size(), 3u);
    EXPECT_EQ(full.crews[0].minLevel, 1) << "below 2 counts as 1";
    EXPECT_EQ(full.crews[1].minLevel, 1);
    EXPECT_EQ(full.crews[2].minLevel, 3);
    EXPECT_EQ(full.crews[1].maxLevel, 0);

    struct Case {
        int angle;
        bool canRotate;
        bool limitRotation;
        float min;
    };
    // The angles stand on both sides of the two thresholds: nothing turns at 0, and the limits
    // fall away from 360 on.
    for (const Case& c : {Case{0, false, true, 0}, Case{90, true, true, -45}, Case{360, true, false, -180},
                          Case{400, true, false, -200}}) {
        const auto turret = HV::Bots::TurretRotation::FromMaxAngle(c.angle);
        EXPECT_EQ(turret.canRotate, c.canRotate) << c.angle;
        EXPECT_EQ(turret.limitRotation, c.limitRotation) << c.angle;
        // Exact float comparison is fine here: halves of whole angles this small have no rounding
        // error, and the -0 that angle 0 gives equals 0.
        EXPECT_EQ(turret.min, c.min) << c.angle;
        EXPECT_EQ(turret.max, -c.min) << c.angle;
    }
}

TEST(BotBehaviourType, DrawsCamouflagesAndDecalsByWeightOnlyWhenUsed) {
    MiscTools::random->Seed(3);
    const BotBehaviourType loadout = Loadout(R"({"useCamouflages": true,
        "camouflages": [{"id": 11, "chance": 0}, {"id": 4, "chance": 5}], "decals": [{"id": 2, "chance": 1}]})");
    // Id 11 comes first in the list but has weight 0, so each of the draws must pass over it.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(loadout.GetCamouflageRandomId(), 4) << "a weight of 0 is never drawn";
    EXPECT_EQ(loadout.GetDecalsRandomId(), 0) << "decals are off";
    EXPECT_TRUE(loadout.decals.empty()) << "a list whose use is off is not read";
    // With a weight sum of 0 the pick falls back to the first entry and is not treated as a
    // failure.
    EXPECT_EQ(Loadout(R"({"useDecals": true, "decals": [{"id": 7, "chance": 0}, {"id": 8, "chance": 0}]})")
                  .GetDecalsRandomId(),
              7)
        << "all weights 0 give the first";
}

TEST(BotBehaviourType, ConsumablesAreAtMostThreeDifferentOnesAtTheirBattleMaximum) {
    battle::testing::AddToCatalogue(battle::testing::Consumable(7));
    battle::testing::AddToCatalogue(battle::testing::Consumable(8));
    battle::testing::AddToCatalogue(battle::testing::Consumable(9));
    battle::testing::AddToCatalogue(battle::testing::Consumable(10));
    // Two entries fit within the three draws, so both are drawn under each seed and only their
    // order varies.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        MiscTools::random->Seed(seed);
        EXPECT_EQ(Loadout(R"({"useConsumables": true, "consumables": [{"id": 0, "chance": 50},
            {"id": 7, "chance": 50}]})")
                      .GetRandomConsumables(),
                  (std::map<std::int32_t, std::int32_t>{{7, 3}}))
            << "the empty entry uses up a draw and adds nothing";
        // Four equal weights against three draws: one entry is left over each time, and which one
        // depends on the seed.
        const auto four = Loadout(R"({"useConsumables": true, "consumables": [{"id": 7, "chance": 1},
            {"id": 8, "chance": 1}, {"id": 9, "chance": 1}, {"id": 10, "chance": 1}]})")
                              .GetRandomConsumables();
        // A size of 3 also proves that drawn entries are removed; a repeated id would fall into
        // the same map slot and give a smaller result.
        EXPECT_EQ(four.size(), 3u);
    }
    // The list is there but its flag is not, which counts as off.
    EXPECT_TRUE(Loadout(R"({"consumables": [{"id": 7, "chance": 1}]})").GetRandomConsumables().empty());
}

TEST(BotBehaviourType, AnEmptyOrMissingListOrAnUnknownConsumableGivesNoItemWithAnError) {
    battle::testing::AddToCatalogue(battle::testing::Consumable(7));
    struct Case {
        const char* what;
        const char* group;
        std::map<std::int32_t, std::int32_t> consumables;
        std::int32_t camouflage;
    };
    // The unknown consumable stands beside a known one to show that 99 costs only its own draw. In
    // the last case two chances of 2147483647 add up to more than an int holds, which must end as
    // a failed draw.
    for (const Case& c :
         {Case{"empty lists",
               R"({"useConsumables": true, "consumables": [], "useCamouflages": true, "camouflages": []})",
               {},
               0},
          Case{"missing lists", R"({"useConsumables": true, "useCamouflages": true})", {}, 0},
          Case{"an unknown consumable",
               R"({"useConsumables": true, "consumables": [{"id": 99, "chance": 1},
               {"id": 7, "chance": 1}]})",
               {{7, 3}},
               0},
          Case{"chances that overflow",
               R"({"useCamouflages": true, "camouflages": [{"id": 1, "chance": 2147483647},
               {"id": 2, "chance": 2147483647}]})",
               {},
               0}}) {
        // Capturing starts before the loadout is built, because a missing list is already reported
        // while reading.
        engine::testing::LogCapture log;
        const BotBehaviourType loadout = Loadout(c.group);
        EXPECT_EQ(loadout.GetRandomConsumables(), c.consumables) << c.what;
        EXPECT_EQ(loadout.GetCamouflageRandomId(), c.camouflage) << c.what;
        // Only a lower bound, as the number differs by case: an empty list logs at its draw, a
        // missing one on reading as well.
        EXPECT_GE(log.Errors(), 1) << c.what;
        // Broken options may log errors but must not surface as an exception.
        EXPECT_EQ(log.Count(engine::LogType::Exception), 0) << c.what;
    }
}

TEST(BotBehaviourType, ACrewDrawGivesALevelWithinItsBoundsOrNoCrewWhenTheyLeaveNone) {
    // Levels 1 to 5 make six slots, so 5 is the highest level that can be drawn.
    CrewInCatalogue(2, 5);
    int level = 0;
    EXPECT_EQ(Loadout("{}").GetCrewsRandomId(level), 1) << "crews off: crew 1";
    EXPECT_EQ(level, 1);

    std::set<int> levels;
    // Collects the levels over many seeds, as a single draw could not show that both 2 and 3 occur
    // and 4 does not.
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        MiscTools::random->Seed(seed);
        EXPECT_EQ(
            Loadout(R"({"useCrews": true, "crews": [{"id": 2, "chance": 1, "minLevel": 2, "maxLevel": 4}]})")
                .GetCrewsRandomId(level),
            2);
        levels.insert(level);
    }
    EXPECT_EQ(levels, (std::set<int>{2, 3})) << "the upper bound is excluded";
    EXPECT_EQ(
        Loadout(R"({"useCrews": true, "crews": [{"id": 2, "chance": 1, "minLevel": 3, "maxLevel": 3}]})")
            .GetCrewsRandomId(level),
        2);
    EXPECT_EQ(level, 3) << "equal bounds give the lower";
    // The upper bound of 40 lies far beyond the table, so the cap of six slots takes over and the
    // level ends between 2 and 5.
    EXPECT_EQ(
        Loadout(R"({"useCrews": true, "crews": [{"id": 2, "chance": 1, "minLevel": 2, "maxLevel": 40}]})")
            .GetCrewsRandomId(level),
        2);
    EXPECT_LT(level, 6) << "the crew's table bounds the level";

    struct Case {
        const char* what;
        const char* crews;
    };
    // The second case has valid bounds of 7 and 9, but the table caps the upper one at 6, below
    // the lower one.
    for (const Case& c :
         {Case{"inverted bounds", R"([{"id": 2, "chance": 1, "minLevel": 4, "maxLevel": 2}])"},
          Case{"a table shorter than the lower bound",
               R"([{"id": 2, "chance": 1, "minLevel": 7, "maxLevel": 9}])"},
          Case{"an unknown crew", R"([{"id": 5, "chance": 1, "minLevel": 1, "maxLevel": 2}])"},
          Case{"an empty list", "[]"}}) {
        engine::testing::LogCapture log;
        EXPECT_EQ(
            Loadout(std::string(R"({"useCrews": true, "crews": )") + c.crews + "}").GetCrewsRandomId(level),
            0)
            << c.what;
        // When the first case runs, the variable still holds a level of 2 or more from the draw
        // above, so this shows that the failing path resets it.
        EXPECT_EQ(level, 1) << c.what;
        EXPECT_EQ(log.Errors(), 1) << c.what << log.Text();
    }
}

TEST(BotBehaviourType, DecorationsAreDrawnPerTypeAmongThoseTheTargetHas) {
    core::HookSwap swap(BotBehaviourType::filteredDecorations, [](DecorationsData::DecorationsTarget target,
                                                                  std::int32_t id) {
        using Entry = BotBehaviourType::DecorationEntry;
        // Only tank 6 has decorations; each other target gets the empty answer, which must lead to
        // no record.
        if (target != DecorationsData::DecorationsTarget::Tank || id != 6)
            return std::vector<Entry>();
        return std::vector<Entry>{{1, Type::Camouflage}, {2, Type::Camouflage}, {5, Type::Flag}};
    });
    // Camouflage 2 and flag 5 are the only matches of their types, so the draws have one outcome
    // and need no seed. Id 3 is not among the target's decorations.
    const BotBehaviourType loadout =
        Loadout(R"({"useDecorations": true, "decorations": [{"id": 2, "chance": 1},
        {"id": 3, "chance": 1}, {"id": 5, "chance": 1}]})");
    auto record = loadout.GetDecorDataWithRandomId(DecorationsData::DecorationsTarget::Tank, 6);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Entries(), (std::vector<DecorData::Entry>{{Type::Camouflage, 2}, {Type::Flag, 5}}));
    EXPECT_FALSE(loadout.GetDecorDataWithRandomId(DecorationsData::DecorationsTarget::Crew, 6));
    EXPECT_FALSE(Loadout(R"({"useDecorations": true, "decorations": [{"id": 3, "chance": 1}]})")
                     .GetDecorDataWithRandomId(DecorationsData::DecorationsTarget::Tank, 6))
        << "nothing the target has";
    EXPECT_FALSE(Loadout("{}").GetDecorDataWithRandomId(DecorationsData::DecorationsTarget::Tank, 6));
}

TEST(BotBehaviourType, TheRecordsFollowTheOptionsSectionInPersonalityOrder) {
    EXPECT_TRUE(BotBehaviourType::Records().empty()) << "no section, no records";
    core::JsonNode section;
    std::string error;
    // The extra "isBotsEnabled" key must not become a record, since only the three personality
    // groups are read.
    ASSERT_TRUE(core::ParseJson(R"({"isBotsEnabled": true, "targetBot": {"periodOfUse": 1},
        "fighterBot": {"periodOfUse": 2}, "agressorBot": {"periodOfUse": 3}})",
                                section, error));
    GameData::botBehaviourSettings = section;
    ASSERT_EQ(BotBehaviourType::Records().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BotBehaviourType::Records()[static_cast<std::size_t>(i)].periodOfUse, i + 1);
    // Changes the settings in place. The records must notice it by comparing values, as the
    // settings object itself is still the same one.
    GameData::botBehaviourSettings["fighterBot"]["periodOfUse"] = 9;
    EXPECT_EQ(BotBehaviourType::Records()[1].periodOfUse, 9) << "new options, new records";
}

}  // namespace
