/*
 * Checks that a space ship's wreck falls from the ship's place, that the own player's death lasts
 * as long as the fall, and that the own ship's appearance cuts falls short. The fixture base
 * supplies the kills, the log and the count of finished deaths.
 */
#include "game/battle/effects/CrashableVehicleSpaceship.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/object/LayerMask.h"
#include "game/battle/effects/WreckTesting.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/data/Layer.h"

namespace {

using engine::Vector3;

// The title's ship template's wreck falls 20 units in 2 seconds.
class CrashableVehicleSpaceshipTest : public wreck_testing::TitleWrecks {
protected:
    void SetUp() override {
        TitleWrecks::SetUp();
        SpawnBoth<SpaceshipController>("OrbitLynx/Vehicles/Spaceship_01");
    }
    static CrashableVehicleSpaceship* Crashable(VehicleController* ship) {
        // The qualified name is needed: this function hides the base's template of the same name.
        return TitleWrecks::Crashable<CrashableVehicleSpaceship>(ship);
    }
    static engine::Transform* Wreck(VehicleController* ship) {
        return WreckOf<CrashableVehicleSpaceship>(ship);
    }
};

TEST_F(CrashableVehicleSpaceshipTest, AKilledShipsWreckFallsInItsPlaceAndTheOwnsDeathEndsWithTheFall) {
    struct Case {
        int victim;
        int deathsDone;
        bool follows;
    };
    for (Case c : {Case{2, 0, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(c.victim);
        deathsDone = 0;
        VehicleController* ship = c.victim == 1 ? mine : other;
        engine::Transform* wreck = Wreck(ship);
        const Vector3 start = ship->transform()->position();

        Kill(c.victim);
        EXPECT_EQ(deathsDone, 0) << "the death lasts as long as the fall";
        EXPECT_TRUE(Crashable(ship)->IsCrashStarted());
        EXPECT_EQ(wreck->parent(), nullptr);
        EXPECT_TRUE(wreck->gameObject()->activeInHierarchy());
        EXPECT_EQ(wreck->gameObject()->layer(),
                  engine::LayerMask::NameToLayer(Halvo::Constants::Layer::DEFAULT));
        EXPECT_TRUE(Crashable(ship)->animation->isPlaying());

        // Halfway through the 2-second fall of 20 units. Asking for only 5 leaves room for a fall
        // that starts slowly.
        t.TickSeconds(1);
        EXPECT_LT(wreck->position().y, start.y - 5);
        EXPECT_EQ(deathsDone, 0);
        // One comparison covers both cases: the own ship must be down with its wreck, the other's
        // must have stayed up.
        EXPECT_EQ(ship->transform()->position().y < start.y - 5, c.follows)
            << "the owner's ship goes with its wreck, so the camera does";

        // 2.5 seconds in all, past the end of the fall, so Update has ended the crash and the
        // wreck is back without a respawn.
        t.TickSeconds(1.5);
        EXPECT_FALSE(Crashable(ship)->IsCrashStarted());
        EXPECT_EQ(deathsDone, c.deathsDone);
        EXPECT_EQ(wreck->parent(), ship->transform());
        EXPECT_FALSE(wreck->gameObject()->activeSelf());
        EXPECT_FALSE(Crashable(ship)->animation->isPlaying());
        EXPECT_TRUE(log.Contains("[Wreck] Vehicle_" + std::to_string(c.victim) + " raised"));
    }
}

TEST_F(CrashableVehicleSpaceshipTest, TheOwnShipsAppearanceEndsEveryFallWithoutEndingADeath) {
    Kill(1);
    Kill(2);
    // A quarter of the fall, so both wrecks are still in the air when the own ship appears.
    t.TickSeconds(0.5);
    MainAppeared();
    for (VehicleController* ship : {mine, other}) {
        EXPECT_FALSE(Crashable(ship)->IsCrashStarted());
        EXPECT_FALSE(Wreck(ship)->gameObject()->activeSelf());
    }
    // Longer than a whole fall, so a death that ended late would be counted.
    t.TickSeconds(3);
    EXPECT_EQ(deathsDone, 0);
}

}  // namespace
