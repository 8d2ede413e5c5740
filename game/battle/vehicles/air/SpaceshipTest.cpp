/*
 * Flies a fully spawned ship in a battle room and checks its speed, steering, contacts, effects
 * and landmine point. The fixture builds the ship part by part, replaces the shared input hooks
 * and waits until the spawn is done; TearDown puts the hooks back. Many tests then set the speed
 * or spin by hand and call one method directly, so that the expected number comes from a single
 * step. Others let the engine tick where collisions, fades or coroutines need time.
 */
#include "game/battle/vehicles/air/SpaceshipController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleWeapons.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ConsumableInfo.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Seconds per tick. Many expected values rest on it, such as an acceleration of 50 adding 1 to the
// speed in one step.
constexpr float STEP = 0.02F;

engine::ParticleSystem* Particles(const char* name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent)->AddComponent<engine::ParticleSystem>();
}

float Alpha(const engine::ParticleSystem* system) {
    return system->startColor().a;
}

// The local player's own ship at a graphics quality, spawned in a room of its own, with every effect group
// of its hull, the spawn flash and a mine point deep in its model.
class SpaceshipFixture : public ::testing::Test {
protected:
    // An ASSERT leaves only the function it stands in, which must return void; a fatal failure
    // here during SetUp makes the framework skip the test body.
    void Spawn(int quality, bool withGlows = true) {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // Set before the ship exists, because its spawn routine reads the level once and keeps it.
        engine::QualitySettings::SetQualityLevel(quality);
        // The hooks are static and outlive the fixture. The replacements capture this, so the
        // saved ones must be back before the fixture is destroyed.
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        savedThrottle = FlightController::throttleValue.Get();
        FlightController::throttleValue = [this] { return throttle; };
        savedGunSight = VehicleLinks::showStaticGunSight.Get();
        VehicleLinks::showStaticGunSight = [](Vector3) {};

        auto* object = engine::GameObject::Create("Ship");
        // Kept inactive until its components, fields and children are in place, then switched on
        // as a whole.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer("Player"));
        object->transform()->SetPosition(Vector3(0, 150, 0));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(1001);
        // Without gravity the vertical velocity comes from the ship's own code alone, which the
        // contact test relies on.
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(6, 2, 8));
        ship = object->AddComponent<SpaceshipController>();
        ship->minSpeed = 20;
        engine::Transform* hull = engine::GameObject::Create("Body", object->transform())->transform();
        ship->shipTransform = hull;
        engine::Transform* effects = engine::GameObject::Create("Effects", hull)->transform();
        jet = Particles("Engines", effects);
        // "Glimmers" is a name the ship does not look for, so its search for "Glows" fails while
        // the other groups are found.
        glow = Particles(withGlows ? "Glows" : "Glimmers", effects);
        trail = Particles("Trails", effects);
        // This trail hangs on the hull and follows the speed, whereas "Trails" above belongs to
        // the group that follows the quality.
        ship->trailEffects.emplace_back(Particles("Trail", hull));
        engine::Transform* speed = engine::GameObject::Create("Speed", object->transform())->transform();
        streak = Particles("Streak", speed);
        ship->speedEffect = speed->gameObject();
        engine::Transform* flash = engine::GameObject::Create("Flash", object->transform())->transform();
        flashParticles = Particles("Sparkle", flash);
        ship->spawnEffect = flash->gameObject();
        ship->spawnLens =
            engine::GameObject::Create("Lens", object->transform())->AddComponent<engine::LensFlare>();
        // Two levels below the hull, so a look at direct children would miss it. Its offset keeps
        // it apart from the ship's own position.
        mine =
            engine::GameObject::Create("Mine_point", engine::GameObject::Create("Hatch", hull)->transform())
                ->transform();
        mine->SetLocalPosition(Vector3(0, -1, -3));
        object->SetActive(true);

        auto record = battle::testing::Record("Ann");
        // The ship's speed ratio of 2 turns this into a maximum speed of 100, so with the minimum
        // of 20 the range is 80.
        record->speed = 200;
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 8)->GetObjectArray());
        ASSERT_TRUE(ship->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
        ASSERT_TRUE(ship->IsInitialized() && ship->IsAvailable()) << log.Text();
        // An empty range would let the throttle tests pass without any change of speed.
        ASSERT_GT(ship->MaxSpeed(), ship->minSpeed);
    }
    void TearDown() override {
        VehicleController::controls = savedControls;
        FlightController::throttleValue = savedThrottle;
        VehicleLinks::showStaticGunSight = savedGunSight;
        engine::QualitySettings::SetQualityLevel(0);
        Dispatcher::ResetForTests();
        device.reset();
    }
    engine::Rigidbody& Body() const { return *ship->CachedRigidbody(); }
    // The body's spin in the ship's own axes.
    Vector3 Spin() const { return ship->transform()->InverseTransformDirection(Body().angularVelocity()); }
    // Goes through the dispatcher with the ship's own player id, the one id OnTankRespawned reacts
    // to.
    void Respawned() const {
        EventInfo_I info(ship->PlayerId());
        Dispatcher::Send<EventId::TankRespawned>(info);
    }

    // Declared first and so destroyed last, after the members that may still use the engine.
    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<float()>::Function savedThrottle;
    core::Hook<void(Vector3)>::Function savedGunSight;
    ScriptedControls hands;
    float throttle = 0;
    SpaceshipController* ship = nullptr;
    engine::ParticleSystem* jet = nullptr;
    engine::ParticleSystem* glow = nullptr;
    engine::ParticleSystem* trail = nullptr;
    engine::ParticleSystem* streak = nullptr;
    engine::ParticleSystem* flashParticles = nullptr;
    engine::Transform* mine = nullptr;
};

class SpaceshipTest : public SpaceshipFixture {
protected:
    void SetUp() override { Spawn(3); }
};

TEST_F(SpaceshipTest, TheThrottleSetsTheSpeedAndAtZeroTheShipStillFliesAtItsMinimumNeverBackwards) {
    EXPECT_FLOAT_EQ(ship->MaxSpeed(), 100) << "the ship's speed ratio is 2";
    throttle = 1;
    t.Tick();
    EXPECT_EQ(ship->accelerationDirection, 1);
    EXPECT_FLOAT_EQ(ship->TargetSpeed(), ship->MaxSpeed());
    // The range of 80 takes 3 s, and the extra 0.1 s gives five more ticks, so the direction has
    // had time to return to 0.
    t.TickSeconds(3.1);
    EXPECT_FLOAT_EQ(ship->currentSpeed, ship->MaxSpeed()) << "the whole range in 3 s";
    EXPECT_EQ(ship->accelerationDirection, 0);

    // A throttle of -1 is clamped to 0, so both cases must end at the minimum speed.
    for (const float low : {0.0F, -1.0F}) {
        throttle = 1;
        t.TickSeconds(3.1);
        throttle = low;
        t.Tick();
        EXPECT_EQ(ship->accelerationDirection, -1);
        t.TickSeconds(3.1);
        EXPECT_FLOAT_EQ(ship->currentSpeed, ship->minSpeed) << "throttle " << low;
        const Vector3 velocity = Body().velocity();
        EXPECT_GT(Vector3::Dot(velocity, ship->shipTransform->forward()), 0) << "throttle " << low;
        // MovePlayer sets the velocity and then adds a forward force, which the physics step can
        // turn into up to acceleration x STEP more.
        EXPECT_NEAR(velocity.magnitude(), ship->minSpeed, ship->acceleration * STEP + 0.01F);
    }

    // Pushed off a surface while climbing: still never backwards, at worst stopped.
    ship->lastCollisionTime = engine::Time::time();
    hands.SetAxis("Turn Up/Down", 1);
    // No throttle gives a negative speed; it is forced here to reach the check against flying
    // backwards. The tick raises it by only about 0.5, so it is still negative when MovePlayer
    // runs.
    ship->currentSpeed = -5;
    t.Tick();
    ship->MovePlayer();
    EXPECT_EQ(Body().velocity(), Vector3::zero());
}

TEST_F(SpaceshipTest, AnotherClientsCopyFollowsTheSpeedItsStreamGave) {
    ship->acceleration = 50;
    // Equal to the minimum speed, so the tick below, with the throttle at 0, leaves it unchanged.
    ship->currentSpeed = 20;
    // The length is 50, as 30, 40 and 50 make a right triangle, so the ship has to speed up.
    ship->correctVelocity = Vector3(0, 30, 40);
    t.Tick();
    ship->SetOthersShipsSpeed();
    EXPECT_FLOAT_EQ(ship->currentSpeed, 20 + 50 * STEP);
    EXPECT_EQ(ship->accelerationDirection, 1);
    ship->correctVelocity = Vector3(0, 0, 5);
    // Each call takes off 1, so going from 21 to 5 needs 16 of the 30 calls.
    for (int frame = 0; frame < 30; ++frame)
        ship->SetOthersShipsSpeed();
    EXPECT_FLOAT_EQ(ship->currentSpeed, 5) << "slowing down reads 1 too";
    ship->SetOthersShipsSpeed();
    EXPECT_EQ(ship->accelerationDirection, 0);
}

// At speed 50 the shift is 50 x 0.2 = 10. There is none without pitch input, nor at 0.34 s, just
// past the limit of 0.33 s.
TEST_F(SpaceshipTest, AFreshContactShiftsThePitchingShipTheWayItPitchesForAThirdOfASecond) {
    struct Case {
        float y, sinceContact, pushedUp;
    };
    for (const Case& c : {Case{1, 0.1F, -10}, Case{-1, 0.1F, 10}, Case{0, 0.1F, 0}, Case{1, 0.34F, 0}}) {
        hands.SetAxis("Turn Up/Down", c.y);
        t.Tick();
        // With ship and hull both unrotated, up is the world's y and ahead is its z, so the shift
        // and the flight speed can be read apart.
        ship->transform()->SetRotation(Quaternion::identity());
        ship->shipTransform->SetLocalRotation(Quaternion::identity());
        // Set after the tick, since Update would otherwise move the speed towards the throttle's.
        ship->currentSpeed = 50;
        ship->lastCollisionTime = engine::Time::time() - c.sinceContact;
        ship->MovePlayer();
        // Read straight after MovePlayer, before a physics step can add the forward force.
        EXPECT_NEAR(Body().velocity().y, c.pushedUp, 1e-3F) << c.y << " after " << c.sinceContact;
        EXPECT_GT(Body().velocity().z, 49.9F);
    }
}

TEST_F(SpaceshipTest, FlyingIntoAWallSparksAtTheContactAndMarksEveryStepOfIt) {
    engine::GameObject* sparks = engine::GameObject::Create("Sparks");
    sparks->SetActive(false);
    Particles("Spark", sparks->transform());
    ship->sparksEffectPrefab = sparks;
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // At the ship's height and straight ahead. The box is 2 deep, so the near face is at 29; the
    // ship's nose starts at 4.
    wall->transform()->SetPosition(Vector3(0, 150, 30));
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(100, 100, 2));
    // The time starts at -1000, so a positive value means a contact. Covering 25 units at a speed
    // of about 20 takes some 63 ticks, well under 200.
    ASSERT_TRUE(t.TickUntil([&] { return ship->lastCollisionTime > 0; }, 200));
    const engine::Transform* pooled = EffectPoolDispatcher::GetEffectsParent();
    ASSERT_NE(pooled, nullptr);
    ASSERT_EQ(pooled->childCount(), 1);
    EXPECT_NEAR(pooled->GetChild(0)->position().z, 29, 0.5F) << "at the wall's face";
    const float first = ship->lastCollisionTime;
    // Collision enter and stay both stamp the time, but only enter takes sparks from the pool. A
    // later time with still one child therefore shows that stay did the stamping.
    t.TickSeconds(0.2);
    EXPECT_GT(ship->lastCollisionTime, first) << "still pressed against it";
    EXPECT_EQ(pooled->childCount(), 1) << "sparks only as the contact starts";
}

TEST_F(SpaceshipTest, LettingGoOfTheSteeringBrakesTheTurnTenTimesItsRateAndSteeringRollsTheHull) {
    struct Case {
        float x, y;
        Vector3 after;
    };
    // From a spin of 0.5 about both axes, one step: braked by 0.5 / 0.1 x 0.02, or pushed by the steering
    // x 2.
    for (const Case& c : {Case{0, 0, Vector3(0.4F, 0.4F, 0)}, Case{1, 0, Vector3(0.4F, 0.54F, 0)},
                          Case{0, -0.5F, Vector3(0.48F, 0.4F, 0)}}) {
        hands.SetAxis("Turn Left/Right", c.x);
        hands.SetAxis("Turn Up/Down", c.y);
        t.Tick();
        // Given in the ship's axes and set after the tick, so earlier steering leaves no trace in
        // the result.
        Body().SetAngularVelocity(ship->transform()->TransformDirection(Vector3(0.5F, 0.5F, 0)));
        ship->MovePlayer();
        EXPECT_NEAR(Spin().x, c.after.x, 1e-4F) << c.x << ", " << c.y;
        EXPECT_NEAR(Spin().y, c.after.y, 1e-4F) << c.x << ", " << c.y;
    }

    hands.SetAxis("Turn Left/Right", 1);
    hands.SetAxis("Turn Up/Down", 0);
    t.Tick();
    // From a level hull one step covers 3 % of -70, which is -2.1 degrees and reads back as 357.9.
    ship->shipTransform->SetLocalRotation(Quaternion::identity());
    ship->MovePlayer();
    EXPECT_NEAR(ship->shipTransform->localEulerAngles().z, 360 - 70 * 0.03F, 1e-3F) << "3 % towards -70";
}

TEST_F(SpaceshipTest, TrailsShowFromThirtyPercentOfTheMaximumSpeedAndTheEnginesFollowTheSpeed) {
    struct Case {
        float share;
        bool trails;
    };
    // The 0.3 case meets the threshold exactly, as both sides are 0.3F times the maximum speed.
    // The last case checks that trails already shown are hidden again.
    for (const Case& c : {Case{0.29F, false}, Case{0.3F, true}, Case{1, true}, Case{0.2F, false}}) {
        ship->currentSpeed = c.share * ship->MaxSpeed();
        ship->DrawEngineJets();
        EXPECT_EQ(ship->trailEffects.front()->gameObject()->activeSelf(), c.trails) << c.share;
        EXPECT_NEAR(Alpha(jet), 0.3F * c.share, 1e-5F) << c.share;
        EXPECT_NEAR(Alpha(glow), 0.3F * c.share, 1e-5F) << c.share;
    }
}

TEST_F(SpaceshipTest, ASecondStabilisationWhileOneRunsStartsNothingAndTheRollGoesWithHeadingAndPitchKept) {
    engine::Transform* own = ship->transform();
    // Kinematic, so that physics does not turn the body and the routine alone changes the
    // rotation.
    Body().SetIsKinematic(true);
    own->SetRotation(Quaternion::Euler(10, 30, 40));
    const Vector3 forward = own->forward();
    const Quaternion start = own->rotation();
    ship->StartCoroutine(ship->Stabilization());
    ship->StartCoroutine(ship->Stabilization());
    EXPECT_TRUE(ship->isStabilizing);
    // StartCoroutine runs a routine up to its first yield, so one turn of 60 x 0.02 = 1.2 degrees
    // is already done; two running routines would have made it 2.4.
    EXPECT_NEAR(Quaternion::Angle(start, own->rotation()), 60 * STEP, 0.01F) << "one turn, not two";
    // Taking out the roll of 40 degrees at 1.2 a tick needs about 34 ticks, so 100 is ample.
    ASSERT_TRUE(t.TickUntil([&] { return !ship->isStabilizing; }, 100));
    EXPECT_NEAR(own->eulerAngles().z, 0, 0.01F);
    EXPECT_LT(Vector3::Angle(own->forward(), forward), 0.01F);
    ship->StartCoroutine(ship->Stabilization());
    EXPECT_TRUE(ship->isStabilizing) << "a new one once the last has ended";
}

TEST_F(SpaceshipTest, ARespawnRestartsTheFlashEvenWhenTheLastOneIsStillFading) {
    engine::GameObject* lens = ship->spawnLens->gameObject();
    EXPECT_FALSE(lens->activeSelf());
    EXPECT_FALSE(ship->spawnEffect->activeSelf());
    Respawned();
    // No tick is needed: the event is handled at once and the coroutine runs to its first wait
    // within the call.
    EXPECT_TRUE(lens->activeSelf());
    EXPECT_TRUE(ship->spawnEffect->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(flashParticles), 0.7F);
    EXPECT_FLOAT_EQ(ship->spawnLens->brightness(), 0.5F);
    // The flash holds for 1.2 s and fades for 0.2 s, so at 1.3 s it is about halfway through the
    // fade.
    t.TickSeconds(1.3);
    EXPECT_LT(Alpha(flashParticles), 0.7F) << "fading";

    Respawned();
    EXPECT_FLOAT_EQ(Alpha(flashParticles), 0.7F);
    EXPECT_FLOAT_EQ(ship->spawnLens->brightness(), 0.5F);
    // The first flash would have ended 1.4 s after its start, and 1.8 s have passed. Had it not
    // been stopped, the lens would be dark by now.
    t.TickSeconds(0.5);
    EXPECT_TRUE(lens->activeSelf()) << "the first flash's end hides nothing";
    EXPECT_FLOAT_EQ(ship->spawnLens->brightness(), 0.5F);
    // The second flash is now 1.5 s old, past its own end at 1.4 s.
    t.TickSeconds(1.0);
    EXPECT_FALSE(lens->activeSelf());
    EXPECT_FALSE(ship->spawnEffect->activeSelf());
    EXPECT_FLOAT_EQ(ship->spawnLens->brightness(), 0);
}

TEST_F(SpaceshipTest, LandminesLeaveFromTheMinePointAndEverythingElseFromTheShip) {
    const std::unique_ptr<ConsumableInfo> item = battle::testing::Consumable(7);
    // The literal matches SpaceshipController::LANDMINE, the one name the weapon part treats
    // differently.
    const Vector3 at = ship->WeaponsPart().GetConsumableInstantiatePosition("Landmine", *item);
    EXPECT_LT((at - mine->position()).magnitude(), 1e-4F);
    // The mine point exists here as well, so this shows that the choice goes by the name and not
    // just by the point being there.
    const Vector3 other = ship->WeaponsPart().GetConsumableInstantiatePosition("Shield", *item);
    EXPECT_LT((other - ship->transform()->position()).magnitude(), 1e-4F);
}

// Uses the bare fixture, whose SetUp spawns nothing, so that the test can ask for a hull without
// "Glows".
TEST_F(SpaceshipFixture, AMissingEffectGroupIsToldAndLeftEmptyWhileTheOthersWork) {
    Spawn(3, false);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cannot collect 'Glows' objects in Ship"));
    EXPECT_TRUE(ship->glows.empty());
    ship->currentSpeed = ship->MaxSpeed();
    // Quality 3 makes this draw the glows too, so it also covers following the speed with an empty
    // group.
    ship->DrawEngineJets();
    EXPECT_NEAR(Alpha(jet), 0.3F, 1e-6F);
    EXPECT_TRUE(trail->gameObject()->activeSelf());
}

// By graphics quality: the engines' alpha at full speed, and whether glows and trails show.
class SpaceshipQualityTest : public SpaceshipFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { Spawn(GetParam()); }
};

TEST_P(SpaceshipQualityTest, TheLowestQualityFixesTheEngineAlphaAndGlowsAndTrailsNeedTheirLevels) {
    const int quality = GetParam();
    EXPECT_EQ(ship->qualityLevel, quality);
    // Standstill and full speed together tell a fixed alpha from one that follows the speed:
    // quality 0 gives 50/255 for both, the others 0 and 0.3.
    for (const float share : {0.0F, 1.0F}) {
        ship->currentSpeed = share * ship->MaxSpeed();
        ship->DrawEngineJets();
        EXPECT_NEAR(Alpha(jet), quality == 0 ? 50.0F / 255 : 0.3F * share, 1e-6F) << share;
    }
    // The engines stay on at each level; quality 0 only stops their alpha from changing.
    EXPECT_TRUE(jet->gameObject()->activeSelf());
    EXPECT_EQ(glow->gameObject()->activeSelf(), quality >= 2);
    EXPECT_EQ(trail->gameObject()->activeSelf(), quality >= 3);
    EXPECT_TRUE(ship->speedEffect->activeSelf()) << "the own ship's streaks";
}

// The values cover both sides of each limit: 0 fixes the engine alpha, 1 lets it follow the speed,
// 2 adds the glows and 3 the trails.
INSTANTIATE_TEST_SUITE_P(Levels, SpaceshipQualityTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
