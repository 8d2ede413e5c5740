/*
 * Checks, one record and one sight at a time, whether WhenToUse answers with an aim or with
 * nothing, and what distance DuelRange gives for a super weapon's reach. The sights start from
 * Calm() and are then copied from one another with a field or two changed, so an edit to an early
 * one carries into those copied after it. Record() builds the matching consumables, and one loop
 * walks the whole table of cases.
 */
#include "players/ConsumableRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/data/ConsumableInfo.h"

namespace {

using deepreign::ConsumableAim;
using deepreign::ConsumableSight;
using deepreign::WhenToUse;

// Joins the name and `extra` into one run of JSON members. `extra` must be bare members without a
// leading comma or outer braces, because the separator is added here and only when `extra` is not
// empty.
std::unique_ptr<ConsumableInfo> Record(const std::string& name, const std::string& extra = "",
                                       bool superWeapon = false, const std::string& target = "None") {
    return battle::testing::Consumable(1, target, superWeapon,
                                       R"("name": ")" + name + "\"" + (extra.empty() ? "" : ", " + extra));
}

// Sets nothing but the gun range, leaving the other fields at their defaults. The cases that pass
// it unchanged expect no use, so a default that gave a reason to act would break them.
ConsumableSight Calm() {
    ConsumableSight sight;
    sight.gunRange = 300;
    return sight;
}

TEST(ConsumableRulesTest, EachKindIsUsedWhenItsSituationComesAndOnlyThen) {
    const std::string repair = R"("effects": [{"parameter": "Armor", "modifier": "Product", "value": 0.3}])";
    const std::string reach = R"("item": {"enabled": true, "range": 150})";
    ConsumableSight hurt = Calm();
    hurt.health = 0.4F;
    ConsumableSight burning = Calm();
    burning.burning = true;
    ConsumableSight hit = Calm();
    hit.justHit = true;
    // Copied from `hit`, so the lead still to come is the only thing that can turn the shield's
    // answer from Self to none.
    ConsumableSight hitBeforeLead = hit;
    hitBeforeLead.leadToCome = true;
    ConsumableSight inGunRange = Calm();
    inGunRange.enemyDistance = 250;
    // Half of this radius is 4: a miss of 3 lets the mine go and a miss of 6 does not, though 6 is
    // still inside the full 8.
    const std::string trigger = R"("item": {"enabled": true, "activationRadius": 8})";
    ConsumableSight chased = Calm();
    chased.enemyDistance = 270;
    chased.chaserMiss = 3;
    ConsumableSight passingWide = chased;
    passingWide.chaserMiss = 6;
    // The miss stays at 3, so only the distance, now 400 against a gun range of 300, can hold the
    // mine back.
    ConsumableSight farBehind = chased;
    farBehind.enemyDistance = 400;
    ConsumableSight notChasing = chased;
    notChasing.chaserMiss.reset();
    // Built on the sight without a chaser's miss, so the flag alone has to bring the mine.
    ConsumableSight asternAfterLead = notChasing;
    asternAfterLead.enemyAsternAfterLead = true;
    ConsumableSight aimedNear = Calm();
    aimedNear.enemyDistance = 120;
    aimedNear.aimedDistance = 120;
    // The enemy distance stays at 120, inside the reach of 150, while the aimed ship is at 200: an
    // enemy in reach must not stand in for the aimed one.
    ConsumableSight aimedFar = aimedNear;
    aimedFar.aimedDistance = 200;
    ConsumableSight aimedChaser = chased;
    aimedChaser.aimedDistance = 170;
    ConsumableSight launched = aimedNear;
    launched.droneLaunched = true;

    // An empty `aim` means the consumable is kept. The case owns its record and so cannot be
    // copied, while the sight is copied in and can serve several rows.
    struct Case {
        const char* name;
        std::unique_ptr<ConsumableInfo> info;
        ConsumableSight sight;
        std::optional<ConsumableAim> aim;
    };
    Case cases[] = {
        {"repair below half", Record("repair_kit", repair), hurt, ConsumableAim::Self},
        {"no repair at full health", Record("repair_kit", repair), Calm(), std::nullopt},
        {"extinguisher when burning", Record("extinguisher"), burning, ConsumableAim::Self},
        {"no extinguisher without fire", Record("extinguisher"), hurt, std::nullopt},
        {"booster with an enemy in gun range", Record("attack_booster"), inGunRange, ConsumableAim::Self},
        {"no booster alone", Record("reload_booster"), Calm(), std::nullopt},
        {"shield when just hit", Record("shield_generator"), hit, ConsumableAim::Self},
        {"shield kept for a lead still to come", Record("shield_generator"), hitBeforeLead, std::nullopt},
        {"mine for a chaser whose course runs over the stern", Record("naval_landmine", trigger), chased,
         ConsumableAim::Nearest},
        {"no mine for an enemy that does not chase", Record("naval_landmine", trigger), notChasing,
         std::nullopt},
        {"no mine for a chaser whose course passes beyond half the trigger",
         Record("naval_landmine", trigger), passingWide, std::nullopt},
        {"no mine for a chaser far behind", Record("naval_landmine", trigger), farBehind, std::nullopt},
        {"mine for an enemy astern once the lead is given up", Record("naval_landmine", trigger),
         asternAfterLead, ConsumableAim::Nearest},
        {"missile at the aimed ship in range", Record("guided_missile", reach, true), aimedNear,
         ConsumableAim::Aimed},
        {"no missile out of range", Record("guided_missile", reach, true), aimedFar, std::nullopt},
        {"no missile without an aim", Record("guided_missile", reach, true), inGunRange, std::nullopt},
        {"torpedo at the aimed ship", Record("torpedo", R"("prefabName": "Torpedo", )" + reach), aimedNear,
         ConsumableAim::Aimed},
        {"machine gun in its range", Record("heavy_machine_gun", reach, true), aimedNear,
         ConsumableAim::Aimed},
        {"drone once a life", Record("scout_drone", reach), aimedNear, ConsumableAim::Nearest},
        {"no second drone", Record("scout_drone", reach), launched, std::nullopt},
        {"an enemy-aimed consumable needs the aim", Record("naval_landmine", trigger, false, "Enemy"), chased,
         std::nullopt},
        {"and takes it when its rule fits", Record("naval_landmine", trigger, false, "Enemy"), aimedChaser,
         ConsumableAim::Nearest},
        {"a friend-aimed consumable is never the player's", Record("repair_kit", repair, false, "Friend"),
         hurt, std::nullopt},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name tells
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(WhenToUse(*c.info, c.sight), c.aim) << c.name;
}

// Only a reach shorter than the duel distance changes it: 300 leaves 160 as it is, while 150
// brings it down to 135, which is 15 inside the reach. No weapon and a record without a range both
// leave 160.
TEST(ConsumableRulesTest, AShortReachingSuperWeaponBringsTheDuelWithinItsReach) {
    const auto reaching = [](int range) {
        return Record("super", R"("item": {"enabled": true, "range": )" + std::to_string(range) + "}", true);
    };
    EXPECT_FLOAT_EQ(deepreign::DuelRange(nullptr, 160), 160);
    EXPECT_FLOAT_EQ(deepreign::DuelRange(reaching(300).get(), 160), 160) << "a missile outranges the guns";
    EXPECT_FLOAT_EQ(deepreign::DuelRange(reaching(150).get(), 160), 135) << "inside a machine gun's reach";
    EXPECT_FLOAT_EQ(deepreign::DuelRange(Record("super", "", true).get(), 160), 160)
        << "a record without reach";
}

}  // namespace
