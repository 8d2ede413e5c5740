/*
 * Tests the ship's missile in a simulated room with two ships, mine (player 1) and Bob's (player
 * 2). Most tests build a spawn record, launch from it, tick the room at 60 frames a second and
 * then read the missile, the log, the shown effects or the room's contents. One test instead
 * freezes the missile and calls its contact check directly at chosen places. View ids identify the
 * launched missiles, so that Gone can tell whether a particular one has left the room.
 */
#include "game/battle/vehicles/weapons/ATGWMissileDR.h"

#include <gtest/gtest.h>

#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "game/battle/vehicles/weapons/GuidedItemTestSupport.h"

namespace {

using namespace battle::testing;
using engine::Vector3;
using HitObject = ATGWMissileDR::HitObject;

class ATGWMissileDRTest : public GuidedItemsInRoom {
protected:
    // My missile at Bob's ship, aimed 2 m above its waterline.
    ATGWMissileDR* LaunchMine(int viewId = 1101, Vector3 aim = Vector3(0, 2, 0)) {
        return Launch<ATGWMissileDR>("Missile", Record(GUIDED_MISSILE, 1, 2, aim, true), viewId, *mine);
    }
    // The aim is local to the ship, so the world point must be computed again after the ship
    // moves. The default matches LaunchMine's; a test that launches with another aim must pass it
    // here too.
    Vector3 AimPoint(const VehicleController& ship, Vector3 aim = Vector3(0, 2, 0)) const {
        return ship.transform()->TransformPoint(aim);
    }
};

TEST_F(ATGWMissileDRTest, AShortLaunchHeadsAtAMovingTargetEveryFrameAtItsRecordsSpeedAndStrikesIt) {
    ATGWMissileDR* missile = LaunchMine();
    ASSERT_NE(missile, nullptr);
    engine::Transform* body = missile->transform();
    EXPECT_LT(Vector3::Distance(body->position(), mine->GetShotPoint(*missile)->position()), 0.001F)
        << "it leaves from the rocket launcher";
    int frames = 0;
    float lastDistance = 0;
    // The cap of 600 frames is ten seconds. A missile that never strikes then fails the Target
    // check below instead of looping forever.
    while (!missile->IsExploded() && frames < 600) {
        // The target moves before the tick, 0.15 m a frame or 9 m a second, so the missile steers
        // at the same position that the angle check reads afterwards.
        other->transform()->SetPosition(other->transform()->position() + Vector3(0.15F, 0, 0));
        t.Tick();
        ++frames;
        // The frame of the strike is left out of the heading and speed checks, which describe a
        // missile still in flight.
        if (missile->IsExploded())
            break;
        EXPECT_LT(Vector3::Angle(body->forward(), AimPoint(*other) - body->position()), 0.5F) << frames;
        // At 70 m a second one frame covers 70 / 60, about 1.17 m.
        EXPECT_NEAR(missile->FlightDistance() - lastDistance, 70.0F / 60.0F, 0.01F) << "the record's speed";
        lastDistance = missile->FlightDistance();
    }
    EXPECT_EQ(missile->LastHitObject(), HitObject::Target);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "[ATGWMissileDR] Hit Bob (2) for 120 damage"))
        << log.Text();
    EXPECT_FALSE(body->GetChild(0)->gameObject()->activeSelf()) << "its visuals are hidden";
    EXPECT_NE(ShownEffect("DR_ShellHit"), nullptr);
}

TEST_F(ATGWMissileDRTest, AFarLaunchRunsStraightFirstAndThenTurnsNoFasterThanItsRate) {
    // This puts Bob about 390 m from the origin, beyond the 300 m of MIN_DISTANCE_TO_TARGET, so
    // the launch counts as a far one.
    Place(*other, Vector3(300, 0, 250));
    ATGWMissileDR* missile = LaunchMine();
    ASSERT_NE(missile, nullptr);
    // With server data the speed would come from the record, as in the short launch; the check for
    // growing speed needs it off.
    missile->isUseServerData = false;
    engine::Transform* body = missile->transform();
    const Vector3 launchHeading = body->forward();
    float speedBefore = 0;
    float distanceBefore = 0;
    for (int frame = 0; frame < 240 && !missile->IsExploded(); ++frame) {
        const Vector3 heading = body->forward();
        const float progress = missile->FlightProgress();
        t.Tick();
        if (missile->IsExploded())
            break;
        const float turn = Vector3::Angle(heading, body->forward());
        // The distance from before the tick decides: a frame that starts inside the launch run
        // must still be straight, even if it ends beyond it.
        if (distanceBefore < missile->accelerationDistance) {
            EXPECT_LT(Vector3::Angle(launchHeading, body->forward()), 0.01F)
                << "the launch run, frame " << frame;
        }
        // The test can't see which progress the steering used, so it allows the larger of the
        // values before and after the tick. Dividing by 60 turns a rate per second into one per
        // frame, and 0.01 absorbs rounding.
        EXPECT_LE(
            turn,
            missile->speedRotationRange.Lerp(std::max(progress, missile->FlightProgress())) / 60.0F + 0.01F)
            << frame;
        const float speed = (missile->FlightDistance() - distanceBefore) * 60.0F;
        EXPECT_GE(speed, speedBefore - 0.01F) << "without server data the speed grows with the progress";
        speedBefore = speed;
        distanceBefore = missile->FlightDistance();
    }
    // Asks for improvement, not arrival: after at most four seconds the heading error must be
    // smaller than the launch heading's error was at the start.
    EXPECT_LT(Vector3::Angle(body->forward(), AimPoint(*other) - body->position()),
              Vector3::Angle(launchHeading, AimPoint(*other) - missile->InitialPosition()))
        << "it has turned toward the target";
}

TEST_F(ATGWMissileDRTest, TheSphereAheadOfTheNoseSortsWhatItTouches) {
    ATGWMissileDR* missile = LaunchMine();
    ASSERT_NE(missile, nullptr);
    // Disabled, the missile neither flies nor explodes by itself, so one instance can be set down
    // at each place in turn.
    missile->SetEnabled(false);
    engine::Transform* body = missile->transform();
    // The sea's top lies at height 0. A missile at 0.2 m touches it because the sphere's radius is
    // 0.5 m, while one at 3 m beside the rock stays clear of the shore's water.
    Solid("Sea", Vector3(0, -0.5F, 30), Vector3(40, 1, 100), "Water");
    Solid("Rock", Vector3(60, 2, 60), Vector3(10, 4, 10), "Terrain");
    Solid("Shore", Vector3(60, -0.5F, 60), Vector3(12, 1, 12), "Water");
    Solid("Sensor", Vector3(-60, 2, 60), Vector3(10, 4, 10), "Default")->SetIsTrigger(true);
    // The buoy has a ship-like layer but no VehicleController, which shows that a vehicle is
    // recognised by its component and not by its layer.
    Solid("Buoy", Vector3(-60, 2, -60), Vector3(2, 4, 2), "Enemy");
    t.Tick();
    struct Case {
        const char* what;
        Vector3 at;
        bool targetKept;
        HitObject expected;
    };
    for (const Case& c : {
             Case{"nothing", Vector3(0, 20, 60), true, HitObject::None},
             Case{"a trigger zone", Vector3(-60, 2, 59), true, HitObject::None},
             Case{"the sea", Vector3(0, 0.2F, 60), true, HitObject::Water},
             Case{"rock and water", Vector3(57, 0.2F, 54), true, HitObject::Water},
             Case{"rock alone", Vector3(60, 3, 54), true, HitObject::Other},
             Case{"a collider without a vehicle", Vector3(-60, 2, -62), true, HitObject::Other},
             Case{"the target", Vector3(0, 2, 150 - 16), true, HitObject::Target},
             Case{"another ship", Vector3(0, 2, 150 - 16), false, HitObject::Ship},
             Case{"my own ship, over the sea too", Vector3(0, 0.3F, 0), true, HitObject::None},
         }) {
        // The target and another-ship cases use the same place and the same ship; clearing the
        // target is all that turns Target into Ship.
        missile->target = c.targetKept ? other : nullptr;
        body->SetPositionAndRotation(c.at, engine::Quaternion::identity());
        EXPECT_EQ(missile->CheckHitting(), c.expected) << c.what;
    }
    // Bob's ship now overlaps mine, so the sphere touches both hulls at once and the owner's has
    // to be passed over.
    Place(*other, Vector3(0, 0, 3));
    t.Tick();
    missile->target = other;
    body->SetPositionAndRotation(Vector3(0, 2, -2), engine::Quaternion::identity());
    EXPECT_EQ(missile->CheckHitting(), HitObject::Target)
        << "inside both ships, the target and not its owner";
}

TEST_F(ATGWMissileDRTest, AWaterBlastWhoseRayMissesTheSeaStandsAtTheMissile) {
    Solid("Sea", Vector3(0, -0.5F, 75), Vector3(40, 1, 120), "Water");
    struct Case {
        const char* what;
        Vector3 start;
        Vector3 aim;
        float blastHeight;
    };
    int viewId = 1110;
    // The level flight at 0.3 m touches the sea with the sphere while its ray stays above the
    // surface, so the blast stands at 0.3 m. The dive's ray meets the surface, so the blast stands
    // at 0.
    for (const Case& c :
         {Case{"skimming the sea, the ray runs over it", Vector3(0, 0.3F, 60), Vector3(0, 0.3F, 0), 0.3F},
          Case{"diving into it, the ray meets it", Vector3(0, 2.5F, 60), Vector3(0, -30, 0), 0}}) {
        ATGWMissileDR* missile = LaunchMine(viewId++, c.aim);
        ASSERT_NE(missile, nullptr);
        missile->transform()->SetPositionAndRotation(c.start, engine::Quaternion::identity());
        ASSERT_TRUE(t.TickUntil([&] { return missile->IsExploded(); }, 120)) << c.what;
        EXPECT_EQ(missile->LastHitObject(), HitObject::Water) << c.what;
        engine::GameObject* blast = ShownEffect("DR_ShellWaterExplosion");
        ASSERT_NE(blast, nullptr) << c.what;
        EXPECT_NEAR(blast->transform()->position().y, c.blastHeight, 0.05F) << c.what;
        // The contact ray is 5 m long, so the splash may stand up to that far ahead of the
        // missile; 6 leaves a margin.
        EXPECT_NEAR(blast->transform()->position().z, missile->transform()->position().z, 6) << c.what;
        // Hidden so that the next case's ShownEffect finds its own blast and not this one.
        blast->SetActive(false);
    }
}

TEST_F(ATGWMissileDRTest, OnlyTheOwnersClientSendsDamageAndRemovesTheMissile) {
    const int armour = mine->Armor();
    // Bob's missile flies at me on my client, where it must show the strike without costing me
    // armour.
    auto* foreign =
        Launch<ATGWMissileDR>("Missile", Record(GUIDED_MISSILE, 2, 1, Vector3(0, 2, 0), true), 2101, *other);
    ATGWMissileDR* own = LaunchMine(1102);
    ASSERT_TRUE(foreign && own);
    ASSERT_TRUE(t.TickUntil([&] { return foreign->IsExploded() && own->IsExploded(); }, 300));
    EXPECT_EQ(foreign->LastHitObject(), HitObject::Target) << "every client shows the strike";
    EXPECT_EQ(mine->Armor(), armour) << "the damage is the owner's client's to send";
    EXPECT_FALSE(log.Contains("Hit Ann")) << log.Text();
    EXPECT_TRUE(log.Contains("[ATGWMissileDR] Hit Bob (2) for 120 damage"));
    // Half a second past the removal delay, so that the timed removal has surely run.
    t.TickSeconds(ATGWMissileDR::DESTROY_DURATION + 0.5);
    EXPECT_TRUE(Gone(1102)) << "the owner removes its missile at the latest 10 s after the blast";
    EXPECT_FALSE(Gone(2101)) << "another client's missile waits for its owner";
}

TEST_F(ATGWMissileDRTest, OnlyAnExplodedMissileTakesTheDamageAcknowledgement) {
    Solid("Rock", Vector3(0, 5, 30), Vector3(10, 10, 2), "Terrain");
    t.Tick();
    ATGWMissileDR* struck = LaunchMine(1103);
    ASSERT_NE(struck, nullptr);
    ASSERT_TRUE(t.TickUntil([&] { return struck->IsExploded(); }, 120));
    ATGWMissileDR* flying = LaunchMine(1104);
    ASSERT_NE(flying, nullptr);
    // Moved off the line to the rock. It is about 115 m from Bob, and the six frames ticked below
    // cover about 7 m, so it is still in flight at the end.
    flying->transform()->SetPosition(Vector3(30, 20, 40));
    struct Case {
        const char* what;
        int attacker;
        int shellType;
        bool removesTheStruckOne;
    };
    // The matching acknowledgement comes last because it removes the missile that the two
    // mismatches must leave in place.
    for (const Case& c : {Case{"another shell kind", 1, 2, false}, Case{"another attacker", 2, 5, false},
                          Case{"the owner's missile hit", 1, 5, true}}) {
        EventInfo_U applied(
            engine::rooms::Array{2, 120, c.attacker, c.shellType, BattleValues::FromVector3(Vector3())});
        Dispatcher::Send<EventId::TankDamageApplied>(applied);
        t.Tick(2);
        EXPECT_EQ(Gone(1103), c.removesTheStruckOne) << c.what;
        EXPECT_FALSE(Gone(1104)) << c.what << ": the missile in flight stays";
    }
    EXPECT_FALSE(flying->IsExploded());
}

TEST_F(ATGWMissileDRTest, AMissingOwnerExplodesAndRemovesTheMissile) {
    auto* orphan =
        Launch<ATGWMissileDR>("Missile", Record(GUIDED_MISSILE, 7, 2, Vector3(), true), 7001, *other);
    ASSERT_NE(orphan, nullptr);
    // No tick has run yet: the launch itself fails and explodes the missile.
    EXPECT_TRUE(orphan->IsExploded());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[BattleItem] Can't find owner '7' for ATGWMissileDR"));
    t.Tick(2);
    EXPECT_TRUE(Gone(7001)) << "nobody would remove it from the room";

    auto* bobs =
        Launch<ATGWMissileDR>("Missile", Record(GUIDED_MISSILE, 2, 1, Vector3(0, 2, 0), true), 2102, *other);
    ASSERT_NE(bobs, nullptr);
    t.Tick(5);
    // Proves that the missile was flying normally, so its removal below comes from the loss of its
    // owner.
    ASSERT_FALSE(bobs->IsExploded());
    engine::Object::Destroy(other->gameObject());
    t.Tick(3);
    EXPECT_TRUE(Gone(2102)) << "its owner left the battle in its flight";
}

TEST_F(ATGWMissileDRTest, AMissileWithoutATargetExplodesAtTheLauncher) {
    // Player 77 doesn't exist but the owner does, so unlike the orphan this missile may wait out
    // the usual delay before its owner removes it.
    ATGWMissileDR* missile =
        Launch<ATGWMissileDR>("Missile", Record(GUIDED_MISSILE, 1, 77, Vector3(), true), 1105, *mine);
    ASSERT_NE(missile, nullptr);
    EXPECT_TRUE(missile->IsExploded());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cannot guide missile. Target is null!"));
    t.TickSeconds(ATGWMissileDR::DESTROY_DURATION + 0.5);
    EXPECT_TRUE(Gone(1105));
    EXPECT_FALSE(log.Contains("Hit Bob"));
}

}  // namespace
