/*
 * Checks a tank's wreck in the same way as a ship's, with the points where their settings differ:
 * it sinks less deep, does not roll, keeps its layer after a respawn and warns when its turret
 * link is missing. Time is ticked directly, and the waits follow from the tank's speed and depth
 * constants.
 */
#include "game/battle/effects/CrashableVehicleTank.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/effects/WreckTesting.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"
#include "game/data/Layer.h"

namespace {

using engine::Vector3;

// Both players drive the same tank template, so any difference between the cases comes from who
// owns the tank.
class CrashableVehicleTankTest : public wreck_testing::TitleWrecks {
protected:
    void SetUp() override {
        TitleWrecks::SetUp();
        SpawnBoth<TankControllerGH>("GrimHammer/Vehicles/Tank_01");
    }
    static CrashableVehicleTank* Crashable(VehicleController* tank) {
        return TitleWrecks::Crashable<CrashableVehicleTank>(tank);
    }
    static engine::Transform* Wreck(VehicleController* tank) { return WreckOf<CrashableVehicleTank>(tank); }
};

TEST_F(CrashableVehicleTankTest, AKilledTanksWreckSinksThreeAndAHalfUnitsUprightAndOnlyTheOwnEndsItsDeath) {
    struct Case {
        int victim;
        int deathsDone;
    };
    // The other's tank must not end a death; the own one ends it once, at the kill, long before
    // its wreck has sunk.
    for (Case c : {Case{2, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.victim);
        deathsDone = 0;
        VehicleController* tank = c.victim == 1 ? mine : other;
        engine::Transform* wreck = Wreck(tank);
        ASSERT_FALSE(wreck->gameObject()->activeSelf()) << "hidden under the tank until the kill";
        const Vector3 start = tank->transform()->position();

        Kill(c.victim);
        EXPECT_EQ(deathsDone, c.deathsDone) << "the own tank's death is over at the kill";
        EXPECT_TRUE(wreck->gameObject()->activeInHierarchy());
        EXPECT_EQ(wreck->parent(), nullptr);
        EXPECT_EQ(wreck->gameObject()->layer(),
                  engine::LayerMask::NameToLayer(Halvo::Constants::Layer::DEFAULT));
        EXPECT_TRUE(wreck->GetComponent<engine::MeshRenderer>()->enabled());
        EXPECT_TRUE(Crashable(tank)->IsDescending());
        EXPECT_TRUE(log.Contains("[Wreck] Vehicle_" + std::to_string(c.victim) + " sinks at"));

        // 3.5 units at 0.33 a second take about 10.6 seconds: at 5 the wreck is some 1.65 units
        // down, at 12 it lies still.
        t.TickSeconds(5);
        EXPECT_TRUE(Crashable(tank)->IsDescending());
        t.TickSeconds(7);
        EXPECT_FALSE(Crashable(tank)->IsDescending());
        EXPECT_NEAR(wreck->position().y, start.y - CrashableVehicleTank::DESCENDING_DEPTH, 0.02F);
        EXPECT_NEAR(wreck->position().x, start.x, 1e-3F);
        // The tank's rollSpeed is 0, so Update skips the rotation altogether.
        EXPECT_NEAR(wreck->eulerAngles().z, 0.0F, 1e-3F) << "a tank sinks without turning";
        EXPECT_EQ(deathsDone, c.deathsDone);
    }
}

TEST_F(CrashableVehicleTankTest, ARespawnPutsTheWreckBackHiddenButKeepsItsLayer) {
    engine::Transform* wreck = Wreck(other);
    const Vector3 local = wreck->localPosition();
    Kill(2);
    // About 1 unit of the 3.5, so the respawn finds the wreck still sinking.
    t.TickSeconds(3);
    ASSERT_TRUE(Crashable(other)->IsDescending());
    Respawn(2);
    EXPECT_FALSE(Crashable(other)->IsDescending()) << "a sinking wreck stops at once";
    EXPECT_EQ(wreck->parent(), other->transform());
    EXPECT_EQ(wreck->localPosition(), local);
    EXPECT_FALSE(wreck->gameObject()->activeSelf());
    // The tank's settings have restoresLayers off, so the layer given at the kill stays on the
    // hidden wreck.
    EXPECT_EQ(wreck->gameObject()->layer(), engine::LayerMask::NameToLayer(Halvo::Constants::Layer::DEFAULT));
    EXPECT_TRUE(log.Contains("[Wreck] Vehicle_2 raised"));
    // The template's wreck has its turret link, so Restore finds nothing to warn of.
    EXPECT_FALSE(log.Contains(CrashableVehicleSinking::NO_TURRET_WARNING));
}

TEST_F(CrashableVehicleTankTest, TheOwnTanksAppearanceRestoresOnlyItsWreckAndAMissingTurretIsWarnedOf) {
    Kill(1);
    Kill(2);
    // Cut after the kill, so that Restore is the one to meet the missing link. It must warn and
    // still put the wreck back.
    Crashable(mine)->CrashObject()->turret = nullptr;
    MainAppeared();
    EXPECT_FALSE(Crashable(mine)->IsDescending());
    EXPECT_FALSE(Wreck(mine)->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains(CrashableVehicleSinking::NO_TURRET_WARNING));
    // Unlike the space ships, where the own ship's appearance ends every fall, a tank's wreck
    // waits for its own tank.
    EXPECT_TRUE(Crashable(other)->IsDescending()) << "another's tank has not come back";
}

}  // namespace
