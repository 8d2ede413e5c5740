/*
 * Checks the wheeled-tank aiming on a small scene with real vehicles, colliders and frames. The
 * first fixture gives the local player a turret, a shot point and one registered enemy, and its
 * tests go through the candidate list, the lock's states and the announcements of its changes. A
 * second fixture takes a bot's tank and counts how often the search runs. Device type, auto-aim
 * option and dispatcher are shared by the whole process, so the first fixture puts them back after
 * each test.
 */
#include "game/battle/vehicles/aiming/AimingControllerGH.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/app/SystemInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/aiming/AimingTestSupport.h"
#include "game/battle/vehicles/ground/GroundTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"

namespace {

using aiming::testing::Vehicle;
using engine::Vector3;
using LockingStates = AimingControllerGH::LockingStates;

constexpr int OWNER_ID = 1;
constexpr int ENEMY_ID = 5;

// The local player's car at the origin, its turret and shot point 1 m up; an enemy 60 m ahead. A handheld
// device with the auto-aim option on; frames of 1/8 s.
class AimingControllerGHTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order, and the vehicles below are created
    // in the engine that this sets up.
    engine::testing::TestEngine t{0.125};
    engine::testing::LogCapture log;
    VehicleController* owner = Vehicle("Car", OWNER_ID, Vector3::zero(), Vector3::zero(), 8, true);
    VehicleController* enemy = Vehicle("Enemy", ENEMY_ID, Vector3(0, 0, 60));
    engine::Transform* shot = nullptr;
    AimingControllerGH* controller = nullptr;
    aiming::testing::SightRecord sight;
    std::vector<std::pair<int, bool>> lockChanges;
    // Both settings are read while the fixture is constructed, before SetUp overwrites them.
    const AutoAimingType savedType = ProfileInfo::AutoAimingType();
    const engine::DeviceType savedDevice = engine::SystemInfo::deviceType();

    void SetUp() override {
        ProfileInfo::SetAutoAimingType(AutoAimingType::DefaultAutoAiming);
        engine::SystemInfo::SetDeviceType(engine::DeviceType::Handheld);
        auto* battle = engine::GameObject::Create("BattleController");
        battle->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
        battle->AddComponent<BattleController>()->SetMainVehicle(owner);
        // The search walks the battle's registry, so an enemy that is not entered there would not
        // be found.
        BattleController::AllVehicles()->insert_or_assign(ENEMY_ID, engine::Ref<VehicleController>(enemy));
        owner->SetMaxSpeedPure(100);
        // The turret and the shot point must exist before Replace hands the shot point to the
        // controller.
        owner->turret = aiming::testing::Child(owner->transform(), "Turret", Vector3(0, 1, 0));
        shot = aiming::testing::Child(owner->turret.get(), "ShotPoint", Vector3::zero());
        controller = Replace();
        Dispatcher::Subscribe<EventId::TargetLockChanged>(
            [this](EventInfo_IB& info) { lockChanges.emplace_back(info.int1, info.bool1); });
    }
    void TearDown() override {
        ProfileInfo::SetAutoAimingType(savedType);
        engine::SystemInfo::SetDeviceType(savedDevice);
        // The handler subscribed in SetUp captures this fixture and must not outlive it.
        Dispatcher::ResetForTests();
    }

    // Installs a new controller on the owner. The vehicle takes ownership, so the returned pointer
    // is good only until the next replacement.
    AimingControllerGH* Replace() {
        auto made = std::make_unique<AimingControllerGH>(
            *owner, AimingController::Setup{shot, nullptr, nullptr, engine::Physics::AllLayers,
                                            1 << aiming::testing::ENEMY_LAYER});
        AimingControllerGH* raw = made.get();
        owner->SetAimingController(std::move(made));
        return raw;
    }
    // Runs whole frames: the tick comes first so that the aiming step sees that frame's delta
    // time. Eight frames make one second.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            t.Tick();
            owner->Aiming();
        }
    }
    // Squared distances in sorted order, with the assist penalty included.
    std::vector<float> Distances() const {
        std::vector<float> distances;
        for (const AimingController::CheckedVehicle& checked : controller->CheckedVehicles())
            distances.push_back(checked.sqrDistance);
        return distances;
    }
};

// The enemy is moved round the turret at a constant 60 m, so the angle alone decides. Its half
// width of 2 m covers the turret's plane up to about 1.9 degrees: at 1 degree the centre is 1.05 m
// aside and both candidates appear, at 2.5 degrees it is 2.6 m aside and only the assist one is
// left.
TEST_F(AimingControllerGHTest, AnEnemyWithinThreeDegreesOfTheTurretGetsAnAssistCandidateSortedBehind) {
    struct Case {
        const char* what;
        float degrees;
        engine::DeviceType device;
        std::size_t candidates;
    };
    // The enemy's box is 4 m wide: from 2 degrees off its centre line misses the turret's plane.
    for (const Case& c : {Case{"ahead", 0, engine::DeviceType::Handheld, 2},
                          Case{"1 degree off", 1, engine::DeviceType::Handheld, 2},
                          Case{"2.5 degrees off, out of sight", 2.5F, engine::DeviceType::Handheld, 1},
                          Case{"5 degrees off", 5, engine::DeviceType::Handheld, 0},
                          Case{"ahead, not handheld", 0, engine::DeviceType::Desktop, 1}}) {
        engine::SystemInfo::SetDeviceType(c.device);
        const float radians = c.degrees * 3.14159265F / 180;
        enemy->transform()->SetPosition(Vector3(60 * std::sin(radians), 0, 60 * std::cos(radians)));
        controller->CollectAimedVehicles();
        ASSERT_EQ(controller->CheckedVehicles().size(), c.candidates) << c.what;
        if (c.candidates == 2) {
            const std::vector<float> distances = Distances();
            // Turning the point about the turret leaves its distance as it was, so the two entries
            // differ by the penalty of 1 alone.
            EXPECT_NEAR(distances[1] - distances[0], 1, 0.05F) << c.what;
        }
    }
    // The last case left the enemy straight ahead with one candidate, so its availability is the
    // only thing that changes here.
    enemy->SetIsAvailable(false);
    controller->CollectAimedVehicles();
    EXPECT_TRUE(controller->CheckedVehicles().empty()) << "out of play";
}

// The first step finds the target and starts the count, and each further step adds 0.125 s. After
// four steps 0.375 s have run up, and the fifth reaches 0.5 s and locks.
TEST_F(AimingControllerGHTest, AnEnemyHeldHalfASecondIsLockedAndTheLockEndsWhenItLeavesPlay) {
    Step();
    ASSERT_EQ(owner->TargetId(), ENEMY_ID);
    EXPECT_EQ(controller->LockingState(), LockingStates::Locking);
    Step(3);
    EXPECT_EQ(controller->LockingState(), LockingStates::Locking);
    Step();
    EXPECT_EQ(controller->LockingState(), LockingStates::Locked);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Target 5 locked"));
    // This puts the enemy about 9.5 degrees to the right, outside both the sight and the 3 degrees
    // of assistance, so only the lock can still ask for a turn.
    enemy->transform()->SetPosition(Vector3(10, 0, 60));
    Step();
    EXPECT_EQ(controller->LockingState(), LockingStates::Locked) << "the lock holds without the sight";
    EXPECT_GT(controller->TurretRotationAutoaim(), 0) << "the turret is turned towards it, to the right";
    EXPECT_LE(controller->TurretRotationAutoaim(), owner->TurretRotationSpeed() * 0.125F + 1e-4F)
        << "at the turret's speed";
    enemy->SetIsAvailable(false);
    Step();
    EXPECT_EQ(controller->LockingState(), LockingStates::Idle);
    // The end of a lock is announced with id 0, not with the id of the lost target.
    EXPECT_EQ(lockChanges, (std::vector<std::pair<int, bool>>{{ENEMY_ID, true}, {0, false}}));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Target lost"));
}

TEST_F(AimingControllerGHTest, WithTheOptionOffNothingIsLocked) {
    // Eight steps are a full second, twice what a lock needs. The target is still found, because
    // the option governs the lock and not the search.
    ProfileInfo::SetAutoAimingType(AutoAimingType::WithoutAutoAiming);
    Step(8);
    EXPECT_EQ(owner->TargetId(), ENEMY_ID);
    EXPECT_EQ(controller->LockingState(), LockingStates::Idle);
    EXPECT_TRUE(lockChanges.empty());
}

// A bot's controller that counts its searches.
class CountingAiming : public AimingControllerGH {
public:
    using AimingControllerGH::AimingControllerGH;
    // Counts calls that arrive through the base aiming step, which calls the overridden search.
    int searches = 0;
    void CollectAimedVehicles() override {
        ++searches;
        AimingControllerGH::CollectAimedVehicles();
    }
};

class AimingControllerGHBotTest : public battle::testing::OwnTankInRoom {};

TEST_F(AimingControllerGHBotTest, ABotAimsOnlyEveryFifteenHundredthsOfASecondAndAsksNoTurn) {
    VehicleController* bot = OwnTank(901);
    // The interval applies to bots alone, so the test would mean nothing with a player's tank.
    ASSERT_TRUE(bot->IsBot());
    bot->turret = aiming::testing::Child(bot->transform(), "Turret", Vector3::zero());
    // The turret doubles as the shot point, and the empty enemy mask does no harm because only the
    // number of searches matters.
    auto made = std::make_unique<CountingAiming>(
        *bot, AimingController::Setup{bot->turret, nullptr, nullptr, engine::Physics::AllLayers, 0});
    CountingAiming* aiming = made.get();
    bot->SetAimingController(std::move(made));
    std::vector<int> counts;
    for (int frame = 0; frame < 32; ++frame) {
        t.Tick();
        // The controller is called directly, so each frame makes exactly one attempt to aim.
        aiming->Aiming();
        counts.push_back(aiming->searches);
    }
    // Frames of 1/60 s: a search once 0.15 s have run up, about every ninth frame.
    EXPECT_EQ(counts[7], 0);
    // Index 9 is the state after ten frames. Whether 0.15 s is reached on the ninth or the tenth
    // depends on rounding, so the checks avoid the frames in doubt: 17 frames are too few for a
    // second search, and 32 hold three with either period.
    EXPECT_EQ(counts[9], 1);
    EXPECT_EQ(counts[16], 1);
    EXPECT_EQ(counts.back(), 3);
    EXPECT_EQ(aiming->TurretRotationAutoaim(), 0);
}

}  // namespace
