/*
 * Exercises the flying vehicle's base through PlainFlight, which has no movement of its own, so a
 * test can place and turn the plane and know that nothing else steers it. The first fixture spawns
 * the local player's plane in a room, with scripted controls and recording hooks instead of the
 * HUD. The out-of-map fixture extends it with a map of three nested boxes and lets simulated time
 * drive the check routine. The last one runs three clients in lockstep and sends burst events
 * between them. Hooks are static, so the teardowns put the earlier functions back.
 */
#include "game/battle/vehicles/air/FlightController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioClip.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/Map.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleDamage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/tutorials/core/BattleTutorial.h"

namespace {

using engine::Vector3;

constexpr float STEP = 0.02F;

// The base has no flight of its own: this one only keeps the speed it is given.
class PlainFlight : public FlightController {
public:
    using FlightController::Subscribe;
};

// The local player's own flying vehicle, spawned in a room of its own, with two guns on its wings.
class FlightControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // The earlier function is saved before the hook is replaced, because the new lambda
        // captures this fixture and must not stay in a static hook once the fixture is gone.
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        savedReloading = VehicleController::simulateFireButtonReloading.Get();
        VehicleController::simulateFireButtonReloading = [this](GunShellInfo::ShellType) { ++reloadShown; };
        auto* object = engine::GameObject::Create("Plane");
        // Kept inactive until the components, the hull and the gun points are in place, so that
        // activation never meets a half-built plane.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer("Player"));
        object->transform()->SetPosition(Vector3(0, 150, 0));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(1001);
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 2, 8));
        plane = object->AddComponent<PlainFlight>();
        plane->minSpeed = 20;
        plane->shipTransform = engine::GameObject::Create("Body", object->transform())->transform();
        // Two points are the shortest list on which taking turns shows: the index goes from 0 to 1
        // and then wraps back to 0.
        for (const float x : {-3.0F, 3.0F}) {
            auto* gun = engine::GameObject::Create("ShotPoint", object->transform());
            gun->transform()->SetLocalPosition(Vector3(x, 0, 4));
            plane->shootEffectPoints.emplace_back(gun->transform());
        }
        object->SetActive(true);
        auto record = battle::testing::Record("Ann");
        record->speed = 200;
        record->rof = 600;
        // The spawn is driven by hand. The record reaches the plane as instantiation data on its
        // view, so it has to be set before OnPhotonInstantiate is called with that view; the plane
        // is expected to be initialized only after FinishSpawns.
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 8)->GetObjectArray());
        ASSERT_TRUE(plane->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
        ASSERT_TRUE(plane->IsInitialized() && plane->IsAvailable()) << log.Text();
    }
    void TearDown() override {
        VehicleController::controls = savedControls;
        VehicleController::simulateFireButtonReloading = savedReloading;
        // The tilt test switches to the gyroscope and inverts the axis. Both are static profile
        // options and would otherwise steer the planes of later tests.
        ProfileInfo::controlOption = 0;
        ProfileInfo::isInvert = false;
        engine::Input::SetAcceleration(Vector3(0, 0, -1));
        Dispatcher::ResetForTests();
        device.reset();
    }
    Weapon& Gun() const { return *plane->GetWeapon(GunShellInfo::ShellType::Usual); }

    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<void(GunShellInfo::ShellType)>::Function savedReloading;
    ScriptedControls hands;
    // Calls of the fire button's reload hook. A shot that goes off raises it by one, a refused one
    // leaves it alone.
    int reloadShown = 0;
    PlainFlight* plane = nullptr;
};

TEST_F(FlightControllerTest, TheOwnSpawnSetsTheSpeedModelAndTheTurnLimitAndOnlyTheGunHeats) {
    // The divisor is ACCELERATION_RATIO: a maximum speed of 210 would give 70 per second, so the
    // whole range takes 3 seconds. This replaces the field's default of 5 at spawn.
    EXPECT_FLOAT_EQ(plane->acceleration, plane->MaxSpeed() / 3);
    EXPECT_FLOAT_EQ(plane->CachedRigidbody()->maxAngularVelocity(), 1);
    struct Case {
        GunShellInfo::ShellType type;
        float heating, cooling;
    };
    // The usual gun reports the plane's own gunHeatPerShot and coolingSpeed defaults. The missile
    // and the flare must report 0 for both, so firing them neither heats nor cools anything.
    for (const Case& c :
         {Case{GunShellInfo::ShellType::Usual, 0.1F, 0.3F},
          Case{GunShellInfo::ShellType::Missile_SACLOS, 0, 0}, Case{GunShellInfo::ShellType::Flare, 0, 0}}) {
        EXPECT_FLOAT_EQ(plane->GetHeating(c.type), c.heating) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(plane->GetCooling(c.type), c.cooling) << static_cast<int>(c.type);
    }
    EXPECT_FLOAT_EQ(plane->CorrectionTime(), 0.5F);
    EXPECT_FALSE(plane->NeedCorrectAimY());
    EXPECT_FLOAT_EQ(plane->VertAimCapture(), 17);
    EXPECT_FLOAT_EQ(plane->HorizAimCapture(), 25.5F);
}

TEST_F(FlightControllerTest, TheProgressValuesRunFromTheMinimumToTheMaximumSpeed) {
    const float max = plane->MaxSpeed();
    // With equal speeds the checks below would contradict each other, as the same currentSpeed
    // would have to give both 0 and 1.
    ASSERT_GT(max, plane->minSpeed);
    plane->currentSpeed = plane->minSpeed;
    EXPECT_FLOAT_EQ(plane->PureAccelerationProgress(), 0);
    // This progress counts from 0, not from minSpeed, so at the slowest flight it is already above
    // 0: 20 of a maximum of 200 would be 0.1.
    EXPECT_FLOAT_EQ(plane->AccelerationProgress(), plane->minSpeed / max);
    plane->currentSpeed = max;
    EXPECT_FLOAT_EQ(plane->PureAccelerationProgress(), 1);
    EXPECT_FLOAT_EQ(plane->AccelerationProgress(), 1);
}

TEST_F(FlightControllerTest, TheTiltSteersInWholeDegreesOutsideTheDeadZone) {
    // The calibration that the angles are measured from: with this same acceleration, both tilts
    // read 0.
    ProfileInfo::initialAcceleration = Vector3(0, 0, -1);
    struct Case {
        Vector3 acceleration;
        int horizontal, vertical;
    };
    const auto pitched = [](float degrees) {
        return engine::Quaternion::Euler(degrees, 0, 0) * Vector3(0, 0, -1);
    };
    // Sideways, the expected values fit x limited to 1 and multiplied by 90: 0.05 gives 4.5, cut
    // to 4, and 3 gives 90. Fractions are dropped towards zero on both sides, so 30.6 becomes 30
    // and -30.6 becomes -30, where rounding down would give -31. A device turned right over reads
    // 0, not 180.
    for (const Case& c :
         {Case{Vector3(0, 0, -1), 0, 0}, Case{Vector3(0.05F, 0, -1), 4, 0},
          Case{Vector3(-0.05F, 0, -1), -4, 0}, Case{Vector3(3, 0, -1), 90, 0}, Case{pitched(30.6F), 0, 30},
          Case{pitched(-30.6F), 0, -30}, Case{pitched(180), 0, 0}}) {
        engine::Input::SetAcceleration(c.acceleration);
        t.Tick();
        EXPECT_EQ(FlightController::GetAccelerometerAngleForScreenDimension(true), c.horizontal)
            << c.acceleration.x;
        EXPECT_EQ(FlightController::GetAccelerometerAngleForScreenDimension(false), c.vertical)
            << c.acceleration.y;
    }
    ProfileInfo::controlOption = FlightController::CONTROL_OPTION_GYROSCOPE;
    // The stick is held fully over while the gyroscope option is on, so a result of 0 shows that
    // the stick is ignored, and the 1 at the end that it counts again.
    hands.SetAxis("Turn Left/Right", 1);
    engine::Input::SetAcceleration(Vector3(0.05F, 0, -1));
    t.Tick();
    EXPECT_EQ(plane->XAxisControl(), 0) << "4 degrees are 0.044, inside the dead zone";
    engine::Input::SetAcceleration(pitched(45));
    t.Tick();
    ProfileInfo::isInvert = true;
    // 45 of 90 degrees is 0.5, well outside the dead zone of 0.15, and the inversion turns its
    // sign.
    EXPECT_FLOAT_EQ(plane->YAxisControl(), -0.5F);
    ProfileInfo::controlOption = 0;
    EXPECT_EQ(plane->XAxisControl(), 1) << "the sticks again";
}

TEST_F(FlightControllerTest, TheGunFiresFromItsPointsInTurnAndAnOverheatedOneMakesNoShot) {
    EXPECT_TRUE(plane->PrimaryFire());
    EXPECT_EQ(plane->currentShotPointIndex, 1);
    t.TickSeconds(0.2);
    EXPECT_TRUE(plane->PrimaryFire());
    EXPECT_EQ(plane->currentShotPointIndex, 0);
    EXPECT_EQ(reloadShown, 2);
    // Two shots at 0.1 leave 0.2, less 0.3 a second over the 0.2 seconds between them, so about
    // 0.14. The tolerance takes in the few ticks around the shots.
    EXPECT_NEAR(plane->WeaponReloadingProgress(), 0.2F - 0.3F * 0.2F, 0.02F) << "the heat, cooling";

    // Two more shots at 0.5 add a full 1.0 to the heat that is left, and without cooling it is
    // still there after the waits below.
    plane->coolingSpeed = 0;
    plane->gunHeatPerShot = 0.5F;
    Gun().RegisterShot();
    Gun().RegisterShot();
    t.TickSeconds(0.2);
    // Three idle seconds let the inactivity time grow, so that the 0 after the refused shot can
    // only come from the try itself.
    t.TickSeconds(3);
    ASSERT_GT(plane->InactivityTime(), 0);
    EXPECT_FALSE(plane->PrimaryFire());
    EXPECT_EQ(plane->InactivityTime(), 0) << "the try is an activity";
    EXPECT_EQ(reloadShown, 2);
    EXPECT_EQ(plane->currentShotPointIndex, 0);
}

TEST_F(FlightControllerTest, ARespawnLevelsTheHullSlowsDownAndCoolsTheGun) {
    plane->shipTransform->SetLocalRotation(engine::Quaternion::Euler(0, 0, 40));
    plane->currentSpeed = 150;
    plane->CachedRigidbody()->SetAngularVelocity(Vector3(0, 1, 0));
    Gun().RegisterShot();
    // An event for another player comes first, to show that the handler compares the id before it
    // resets anything.
    EventInfo_I someoneElse(2);
    Dispatcher::Send<EventId::TankRespawned>(someoneElse);
    EXPECT_EQ(plane->currentSpeed, 150);
    EventInfo_I mine(plane->PlayerId());
    Dispatcher::Send<EventId::TankRespawned>(mine);
    // The speed falls back to minSpeed, which SetUp made 20, and not to 0: the slowest flight is
    // the starting point after a respawn.
    EXPECT_EQ(plane->currentSpeed, 20);
    EXPECT_EQ(plane->shipTransform->localRotation(), engine::Quaternion::identity());
    EXPECT_EQ(plane->CachedRigidbody()->angularVelocity(), Vector3::zero());
    EXPECT_EQ(plane->WeaponReloadingProgress(), 0);
}

TEST_F(FlightControllerTest, DamageIsTheAttackRoundedUpWithoutCritOrSpread) {
    const float norm = GameDataOptions::normDamageRatio;
    const float taken = GameDataOptions::takenDamageRatio;
    GameDataOptions::normDamageRatio = 1.0F;
    EXPECT_EQ(plane->CalcDamage(10, true), 10);
    GameDataOptions::normDamageRatio = 0.71F;
    // The taken-damage ratio is already 0.5 for the next check, yet 10 * 0.71 = 7.1 still gives 8.
    // The ratio counts only once the newbie flag is set: 7.1 * 0.5 = 3.55, rounded up to 4.
    GameDataOptions::takenDamageRatio = 0.5F;
    EXPECT_EQ(plane->CalcDamage(10, false), 8) << "7.1 rounded up";
    plane->data->newbie = true;
    EXPECT_EQ(plane->CalcDamage(10, false), 4) << "3.55 rounded up";
    // The ratios are static and must be put back. The checks above are EXPECTs, which do not leave
    // the function, so these lines are reached even when one of them fails.
    GameDataOptions::normDamageRatio = norm;
    GameDataOptions::takenDamageRatio = taken;
}

TEST_F(FlightControllerTest, AShotSoundIsOneOfTheListElseTheSingleClip) {
    EXPECT_EQ(plane->ShotSound(), nullptr);
    auto* single = engine::DataAssets::Load<engine::AudioClip>("OrbitLynx/Sounds/Engine");
    ASSERT_NE(single, nullptr);
    plane->shotSound = single;
    EXPECT_EQ(plane->ShotSound(), single);
    auto* a = engine::DataAssets::Load<engine::AudioClip>("OrbitLynx/Sounds/Friction1");
    // A list of one clip makes the random choice predictable. The single clip is still set, so the
    // result also shows that the list goes first.
    plane->shotSounds = {engine::Ref<engine::AudioClip>(a)};
    EXPECT_EQ(plane->ShotSound(), a);
}

// The plane over a map whose warning, playable and respawn boxes reach 800, 900 and 1000 m from its centre,
// with the notifier's warning and the score table recorded.
class FlightOutOfMapTest : public FlightControllerTest {
protected:
    void SetUp() override {
        FlightControllerTest::SetUp();
        // A failed ASSERT in the base's SetUp returns only from that function, so this one has to
        // look for the failure itself before it builds on the plane.
        if (HasFatalFailure())
            return;
        savedNotify = VehicleLinks::outOfMapNotify.Get();
        VehicleLinks::outOfMapNotify = [this](bool shown) { warnings.push_back(shown); };
        savedTable = VehicleLinks::statTableOnScreen.Get();
        VehicleLinks::statTableOnScreen = [this] { return tableShown; };
        struct Box {
            const char* tag;
            float half;
        };
        // The size is twice the reach, so 800 becomes a box 1600 wide. The height of 1000 holds
        // the plane's 150 with room to spare, which leaves the distance from the centre to decide
        // each check. As triggers, the boxes do not push the plane away.
        for (const Box& box : {Box{Map::OUT_OF_MAP_WARNING_TAG, 800}, Box{Map::OUT_OF_MAP_TAG, 900},
                               Box{Map::OUT_OF_MAP_RESPAWN_TAG, 1000}}) {
            engine::GameObject* object = engine::GameObject::Create(box.tag);
            object->SetTag(box.tag);
            auto* collider = object->AddComponent<engine::BoxCollider>();
            collider->SetIsTrigger(true);
            collider->SetSize(Vector3(box.half * 2, 1000, box.half * 2));
        }
        // The map is added after the tagged boxes exist, and gets a tick before the test relies on
        // its bounds.
        engine::GameObject::Create("Map")->AddComponent<Map>();
        t.Tick();
        ASSERT_NE(Map::OutOfMapCol(), nullptr);
    }
    void TearDown() override {
        VehicleLinks::outOfMapNotify = savedNotify;
        VehicleLinks::statTableOnScreen = savedTable;
        FlightControllerTest::TearDown();
    }
    // The plane at a distance east of the centre, heading east (out) or west (in), then one check.
    void FlyAt(float x, bool headingOut) {
        plane->transform()->SetPositionAndRotation(Vector3(x, 150, 0),
                                                   engine::Quaternion::Euler(0, headingOut ? 90 : -90, 0));
        // Ticking for exactly one delay lets the routine make one check, and clearing first leaves
        // only that check's calls in the list. An empty list therefore means that the notifier was
        // not called at all, which differs from a list holding false.
        warnings.clear();
        t.TickSeconds(plane->checkOutOfMapDelay);
    }
    // Measured on the level, with the height left out. A centre 150 m lower and 950 m away would
    // otherwise take about 9 degrees off the 180 of a plane flying straight out.
    float AngleToCentre() const {
        const Vector3 toCentre = Map::MapCenterPos() - plane->transform()->position();
        return Vector3::Angle(plane->transform()->forward(), Vector3(toCentre.x, 0, toCentre.z));
    }

    core::Hook<void(bool)>::Function savedNotify;
    core::Hook<bool()>::Function savedTable;
    std::vector<bool> warnings;
    bool tableShown = false;
};

TEST_F(FlightOutOfMapTest, OnlyAPlaneHeadingOutOfTheWarningBoxIsWarnedAndOnlyUntilItWasTurnedBack) {
    // 850 lies between the warning box at 800 and the playable box at 900, so the plane can be
    // warned here but is neither turned nor respawned.
    FlyAt(850, false);
    EXPECT_EQ(warnings, (std::vector<bool>{})) << "heading in";
    FlyAt(850, true);
    EXPECT_EQ(warnings, (std::vector<bool>{true}));
    tableShown = true;
    FlyAt(850, true);
    EXPECT_EQ(warnings, (std::vector<bool>{})) << "the score table covers the battle";
    tableShown = false;
    plane->outOfMapRotated = true;
    FlyAt(850, true);
    EXPECT_EQ(warnings, (std::vector<bool>{})) << "turned back once already";
    // Back inside the warning box, the check hides the warning and clears outOfMapRotated, so the
    // next flight out is warned again.
    FlyAt(100, true);
    EXPECT_EQ(warnings, (std::vector<bool>{false}));
    EXPECT_FALSE(plane->outOfMapRotated) << "cleared inside the warning box";
    EXPECT_FALSE(log.Contains("No spawn point to respawn vehicle"));
}

TEST_F(FlightOutOfMapTest, OutsideThePlayableBoxThePlaneTurnsToTheCentreUnlessItIsTurningAround) {
    // The check starts its own turn only while the manoeuvre's record is waiting or reloading.
    // Turn90 is neither, so the heading must stay at 180 degrees.
    plane->turnBackData.SetState(TurnBackStateEnum::Turn90);
    FlyAt(950, true);
    t.TickSeconds(1);
    EXPECT_NEAR(AngleToCentre(), 180, 1) << "a manoeuvre of its own is under way";
    plane->turnBackData.SetState(TurnBackStateEnum::Reloading);
    plane->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    // Waiting for the first visible step lets the measurement start with the turn, wherever in the
    // delay the check falls.
    ASSERT_TRUE(t.TickUntil([&] { return AngleToCentre() < 179; }, 150)) << "the next check turns it";
    const float before = AngleToCentre();
    t.TickSeconds(0.5);
    EXPECT_NEAR(before - AngleToCentre(), 30, 1.5F) << "60 degrees a second";
    // From 180 down to 25 degrees takes about 2.6 seconds at this rate, so 3.5 in all is enough.
    // After 2 seconds the plane is already at about 60 degrees and no longer heads out, so the
    // next check does not start a second turn.
    t.TickSeconds(3);
    EXPECT_NEAR(AngleToCentre(), 25, 1.5F) << "it stops once within 25 degrees";
    EXPECT_TRUE(plane->outOfMapRotated);
}

TEST_F(FlightOutOfMapTest, BeyondTheRespawnBoxThePlaneIsRespawnedWithItsDamage) {
    FlyAt(1100, false);
    // The scene has no spawn point, so the respawn ends in this message, which serves as the sign
    // that it was asked for.
    EXPECT_TRUE(log.Contains("No spawn point to respawn vehicle 1")) << log.Text();
    EXPECT_EQ(warnings, (std::vector<bool>{})) << "heading in, it is not warned";
}

TEST_F(FlightOutOfMapTest, TheFireLessonHoldsTheWarningAndTheTurnBackButNotTheRespawn) {
    // The battle tutorial has to be unfinished as well as on its fire lesson. PastTheTutorial at
    // the end undoes this static entry for the tests that follow.
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    engine::GameObject::Create("Tutorial")
        ->AddComponent<BattleTutorial>()
        ->SetCurrentBattleLesson(BattleTutorial::BattleLessons::fire);
    ASSERT_TRUE(FlightController::IsFireLesson());
    FlyAt(950, true);
    t.TickSeconds(1);
    EXPECT_EQ(warnings, (std::vector<bool>{}));
    EXPECT_NEAR(AngleToCentre(), 180, 1);
    // Beyond 1000 the lesson no longer protects the plane: the respawn check does not ask about
    // it.
    FlyAt(1100, true);
    EXPECT_TRUE(log.Contains("No spawn point to respawn vehicle 1")) << log.Text();
    battle::testing::PastTheTutorial();
}

// Three clients in one room, each with its copy of Ann's plane (player 1, owned by actor 1); Bob and Cid hold
// copies.
class FlightAcrossClientsTest : public ::testing::Test {
protected:
    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients{STEP};
    struct Device {
        std::unique_ptr<engine::di::Container> container;
        std::unique_ptr<battle::testing::RoomDevice> room;
        PlainFlight* plane = nullptr;
    };
    std::vector<Device> devices;

    void SetUp() override {
        std::vector<std::shared_ptr<AssetBundles::AssetBundleLoadOperation>> bundles;
        for (int i = 0; i < 3; ++i) {
            clients.Add();
            Device device;
            device.container = std::make_unique<engine::di::Container>();
            // The loads of all three clients are started first and then awaited together. The
            // container lives on the heap, so its address stays the same when the device is moved
            // into the vector.
            bundles.push_back(battle::testing::StartBundles(*device.container));
            device.room = std::make_unique<battle::testing::RoomDevice>(server);
            device.room->client.ServiceEveryFrame();
            devices.push_back(std::move(device));
        }
        ASSERT_TRUE(clients.TickUntil(
            [&] { return bundles[0]->IsDone() && bundles[1]->IsDone() && bundles[2]->IsDone(); }, 10));
        // An ASSERT inside a lambda leaves only the lambda. If the room cannot be created, it is
        // the wait below that stops SetUp.
        clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
        // The clients join one after another, each awaited before the next, so the first is actor
        // 1, who owns the plane, and the order of the others is fixed too.
        for (std::size_t i = 1; i < devices.size(); ++i) {
            clients.As(i, [&] { ASSERT_TRUE(Room(i).JoinRoom("battle")); });
            ASSERT_TRUE(clients.TickUntil([&] { return clients.As(i, [&] { return Room(i).InRoom(); }); }));
        }
        for (std::size_t i = 0; i < devices.size(); ++i)
            clients.As(i, [&] { MakePlane(devices[i]); });
        clients.Tick();
    }
    void TearDown() override {
        // Counts down over an unsigned index: the test comes before the decrement, so the loop
        // runs 2, 1, 0 and ends without wrapping round.
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                devices[i].room.reset();
            });
    }

    engine::rooms::RoomClient& Room(std::size_t i) { return devices[i].room->client; }

    static void MakePlane(Device& device) {
        engine::GameObject* object = engine::GameObject::Create("Plane_1");
        // The same view ID on each client makes the three separate objects copies of one networked
        // plane.
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1001);
        device.plane = object->AddComponent<PlainFlight>();
        device.plane->data = std::make_shared<TankData>();
        device.plane->data->playerId = 1;
        device.plane->SetIsAvailable(true);
        // No spawn runs here, so the player id, the availability and the event handlers are set by
        // hand. Without this call the copies would not hear the burst events.
        device.plane->Subscribe(true);
    }
    template <EventId id>
    void Send(std::size_t client, int playerId) {
        clients.As(client, [&] {
            EventInfo_II info(playerId, static_cast<int>(GunShellInfo::ShellType::Usual));
            Dispatcher::Send<id>(info, Dispatcher::EventTargetType::ToAll);
        });
        // Gives the event a few ticks to pass through the room and reach the other clients before
        // the bursts are read.
        clients.Tick(3);
    }
    std::vector<bool> Bursts() {
        std::vector<bool> bursts;
        for (std::size_t i = 0; i < devices.size(); ++i)
            bursts.push_back(clients.As(i, [&] { return devices[i].plane->Burst(); }));
        return bursts;
    }
};

TEST_F(FlightAcrossClientsTest, OnlyThePlanesOwnerStartsAndStopsItsBurstOnEveryCopy) {
    Send<EventId::StartBurstFire>(1, 1);
    EXPECT_EQ(Bursts(), (std::vector<bool>{false, false, false})) << "Bob may not fire Ann's gun";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not its owner")) << log.Text();
    Send<EventId::StartBurstFire>(0, 2);
    EXPECT_EQ(Bursts(), (std::vector<bool>{false, false, false})) << "another plane's burst";
    Send<EventId::StartBurstFire>(0, 1);
    EXPECT_EQ(Bursts(), (std::vector<bool>{true, true, true}));
    // Tried while the burst is on, since a refused stop could not be told from an accepted one
    // otherwise.
    Send<EventId::StopBurstFire>(2, 1);
    EXPECT_EQ(Bursts(), (std::vector<bool>{true, true, true})) << "nor may Cid end it";
    Send<EventId::StopBurstFire>(0, 1);
    EXPECT_EQ(Bursts(), (std::vector<bool>{false, false, false}));
}

}  // namespace
