/*
 * Runs a vehicle's spawn from instantiation to teardown in an in-process room and checks what it
 * registers, announces and sets up along the way. A test spawns either through the battle
 * controller with a spawn call, or with Bare, which builds a template-less object and hands it its
 * instantiation data directly. Both return as soon as the vehicle is registered; the rest needs
 * frames, so a test ticks the engine or calls FinishSpawns before it looks at the finished state.
 * A view id carries its player: 1001 and 1002 are looked up as player 1, 2001 as player 2. Links,
 * controls, dispatcher and profile id are static state that the tests set directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingControllerGH.h"
#include "game/battle/vehicles/aiming/AimingControllerTB.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Settings.h"

namespace {

using battle::testing::SpawnCall;

// A vehicle kind whose set-up fails after the spawn's first frame.
class FaultyVehicle : public VehicleController {
public:
    // The exception leaves the spawn routine and its text ends the logged error, so the test of
    // the faulted spawn looks for these very words.
    float MaxShootAngle() const override { throw std::runtime_error("no firing arc"); }
};

// Every battle test is a client without a battle screen, body kits in battle or a battle camera, unless it
// connects those links itself.
class VehicleLinksAbsent : public ::testing::Environment {
public:
    // Built here and not in a constructor, so the links are set when the test run starts and not
    // during static initialization.
    void SetUp() override { links = std::make_unique<battle::testing::VehicleLinksAnswerNone>(); }
    void TearDown() override { links.reset(); }

private:
    std::unique_ptr<battle::testing::VehicleLinksAnswerNone> links;
};
// Initializing this constant is what registers the environment before the run starts. GoogleTest
// takes ownership of it, so nothing here deletes it.
const ::testing::Environment* const vehicleLinksAbsent =
    ::testing::AddGlobalTestEnvironment(new VehicleLinksAbsent);

// A vehicle kind with a bumper, as the ground titles' vehicles have.
class BumperedVehicle : public VehicleController {
public:
    // Null until a test assigns the bumper. Bare has already started the spawn by then, so the
    // assignment must come before the frames in which the obstacle is set up.
    engine::GameObject* Bumper() const override { return bumper.get(); }
    engine::Ref<engine::GameObject> bumper;
};

// A vehicle kind that may mark the point its indicator hangs at, and hangs it 5 up without one.
class MarkedVehicle : public VehicleController {
public:
    // A null point makes the spawn fall back to the offset below; a set point wins over it.
    engine::Transform* IndicatorPoint() const override { return point.get(); }
    engine::Vector3 IndicatorDeltaOffset() const override { return {0, 5, 0}; }
    engine::Ref<engine::Transform> point;
};

// One client alone in an in-process room (actor 1, the master); its own ship has view 1001, another
// player's clone view 2001.
class VehicleSpawnTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the engine and destroyed after it; the members
    // below are torn down while these hooks still stand.
    battle::testing::ShipHooksAnswerNone hooks;
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    // Not owned; StartBattleInRoom fills it in, so it is null until SetUp has passed that call.
    BattleController* controller = nullptr;
    // The availability events in order of arrival, as player id and 1 or 0: {1, 0} is player 1
    // going out of play.
    std::vector<std::pair<int, int>> availability;

    void SetUp() override {
        battle::testing::PastTheTutorial();
        // Availability moves a ship between named layers; without the project's layers every name is one.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // a test may use the controller without checking it.
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // Subscribed before a vehicle is spawned, so that the unavailable state announced at the
        // start of a spawn is recorded too.
        Dispatcher::Subscribe<EventId::TankAvailabilityChanged>(
            engine::MakeDelegate(this, &VehicleSpawnTest::OnAvailability));
    }
    // The subscriptions hold pointers to this fixture or to a test's locals and the dispatcher is
    // static, so they are dropped here before the fixture goes. The profile id is static as well:
    // left at 4242 by one test, it would still be the own profile in the next.
    void TearDown() override {
        Dispatcher::ResetForTests();
        device.reset();
        ProfileInfo::profileId = 0;
    }

    void OnAvailability(EventInfo_II& info) { availability.emplace_back(info.int1, info.int2); }

    // Null both when there is no vehicle table and when the player is not in it, so a test can use
    // it to show that a vehicle was not registered.
    static VehicleController* Vehicle(int playerId) {
        const auto* vehicles = BattleController::AllVehicles();
        return vehicles && vehicles->contains(playerId) ? vehicles->at(playerId).get() : nullptr;
    }

    // A vehicle of the kind without a template, renderer or body, spawned as the room would.
    template <class Kind>
    Kind* Bare(int viewId) {
        // The view id becomes part of the object's name, which lets a test find this vehicle's own
        // error in the log.
        engine::GameObject* object = engine::GameObject::Create("Bare_" + std::to_string(viewId));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        auto* vehicle = object->AddComponent<Kind>();
        // The view needs its id and data before the instantiation below, which parses the record
        // and registers the vehicle under the player of that id.
        view->SetInstantiationData(
            InstantiationDataPlayer::Create(battle::testing::Record("Bare"), 0, 6)->GetObjectArray());
        // This starts the spawn but does not finish it; the caller can still add parts to the
        // object before it runs the frames. The check is an EXPECT because GoogleTest's ASSERT
        // macros cannot be used in a function that returns a value.
        EXPECT_TRUE(vehicle->OnPhotonInstantiate({0, 0, view}));
        return vehicle;
    }
};

TEST_F(VehicleSpawnTest, TheOwnShipComesIntoPlayOnlyWhenItsSpawnIsDoneAndThenBecomesTheMainVehicle) {
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    VehicleController* mine = Vehicle(1);
    ASSERT_NE(mine, nullptr) << "registered at once";
    EXPECT_FALSE(mine->IsAvailable());
    EXPECT_EQ(BattleController::MyVehicle(), nullptr);
    // 1.5 seconds lies inside the two-second settling time, so a spawn that skipped the wait would
    // already be initialized here.
    t.TickSeconds(1.5);
    EXPECT_FALSE(mine->IsInitialized()) << "the spawn settles for two seconds";
    battle::testing::FinishSpawns(t);
    EXPECT_TRUE(mine->IsInitialized());
    EXPECT_TRUE(mine->IsAvailable());
    EXPECT_EQ(BattleController::MyVehicle(), mine);
    ASSERT_EQ(mine->weapons.size(), 1U) << "the ship fires its guns alone";
    EXPECT_TRUE(mine->weapons.contains(GunShellInfo::ShellType::Usual));
    EXPECT_NE(mine->GetAimingController(), nullptr) << "the masks bring the aiming controller";
    EXPECT_NE(mine->ShotPoint(), nullptr) << "the template's registry names it";
    EXPECT_FALSE(log.Contains("Shot point is null!"));
    // The whole history is compared: one announcement out of play, then one into play. A repeated
    // or reversed announcement fails as well.
    EXPECT_EQ(availability, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}}));
}

// The naval title aims along the camera line and GrimHammer with its assist; the other titles with aiming
// controllers search with the base one, and the warplanes and helicopters capture targets themselves.
TEST_F(VehicleSpawnTest, TheMasksBringTheTitlesAimingController) {
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    battle::testing::FinishSpawns(t);
    ASSERT_NE(Vehicle(1), nullptr);
    const AimingController* aiming = Vehicle(1)->GetAimingController();
    // The titles are flags joined with a bitwise or, so one call asks whether the running title is
    // among them. The return matters: typeid on a dereferenced null pointer below would throw.
    if (GameData::IsGame(Game::CloudDuelist | Game::SkyLancer | Game::RotorQuarrel | Game::HoverLance)) {
        EXPECT_EQ(aiming, nullptr);
        return;
    }
    ASSERT_NE(aiming, nullptr);
    // Gives the dynamic type of the controller, and the comparisons below are exact: a derived
    // controller does not pass as the base one.
    const std::type_info& kind = typeid(*aiming);
    if (GameData::IsGame(Game::DeepReign))
        EXPECT_EQ(kind, typeid(AimingControllerTB));
    else if (GameData::IsGame(Game::GrimHammer))
        EXPECT_EQ(kind, typeid(AimingControllerGH));
    else
        EXPECT_EQ(kind, typeid(AimingController));
}

// A vehicle kind finds its item muzzles by path under the vehicle; a template without one fires from the
// shot point and says which muzzle it lacks.
TEST_F(VehicleSpawnTest, AMuzzleIsFoundByItsPathAndAMissingOneFallsBackToTheShotPoint) {
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    battle::testing::FinishSpawns(t);
    VehicleController* mine = Vehicle(1);
    ASSERT_NE(mine, nullptr);
    engine::GameObject* mount = engine::GameObject::Create("Mount");
    mount->transform()->SetParent(mine->transform());
    engine::GameObject* muzzle = engine::GameObject::Create("ShotPoint_AGS");
    muzzle->transform()->SetParent(mount->transform());
    // The path starts below the vehicle, so it names the mount and the muzzle but not the vehicle
    // itself.
    EXPECT_EQ(mine->FindShotPoint("Mount/ShotPoint_AGS"), muzzle->transform());
    // Has to come before the failing lookup below, because the log keeps its text for the whole
    // test.
    EXPECT_FALSE(log.Contains("Suitable shot point"));

    // Without this check a null shot point would equal a null fallback, and the comparison below
    // would pass with nothing found.
    ASSERT_NE(mine->ShotPoint(), nullptr);
    EXPECT_EQ(mine->FindShotPoint("Body/Turret/ShotPoint_ptur_L"), mine->ShotPoint());
    EXPECT_TRUE(
        log.Contains("Suitable shot point transform not found at 'Body/Turret/ShotPoint_ptur_L'! Default "
                     "ShotPoint returned."));
}

TEST_F(VehicleSpawnTest, TheOwnShipEntersWholeOnTheFirstConnectionAndKeepsItsHealthAfterAReconnect) {
    auto* guard =
        engine::GameObject::Create("BattleConnectManager")->AddComponent<Disconnect::BattleConnectManager>();
    // The second pass spawns the same player again under view 1002, now with the guard saying that
    // this is not the first connection.
    for (const bool first : {true, false}) {
        guard->SetFirstConnect(first);
        const int viewId = first ? 1001 : 1002;
        ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(viewId, "Ann").ToArgs()));
        VehicleController* mine = Vehicle(1);
        ASSERT_NE(mine, nullptr);
        // Set after the registration and before the routine finishes, so the value left at the end
        // tells whether the spawn refilled it: the maximum on the first connection, 700 after a
        // reconnect.
        mine->SetArmor(700);
        battle::testing::FinishSpawns(t);
        EXPECT_EQ(mine->Armor(), first ? mine->MaxArmor() : 700) << first;
    }
}

TEST_F(VehicleSpawnTest, AVehicleDestroyedWhileItsSpawnWaitsEndsQuietlyAndNeverBecomesMain) {
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    VehicleController* mine = Vehicle(1);
    ASSERT_NE(mine, nullptr);
    // Five frames put the routine in the middle of its waiting, past the registration but well
    // before the end.
    t.Tick(5);
    // The pointer must not be used after this; the remaining checks go through the battle's state
    // and the log.
    engine::Object::Destroy(mine->gameObject());
    battle::testing::FinishSpawns(t);
    EXPECT_EQ(BattleController::MyVehicle(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.Text();
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0) << log.Text();
}

TEST_F(VehicleSpawnTest, AVehicleWithoutRenderersSpawnsToTheEndAndAFaultedSpawnIsLoggedByName) {
    VehicleController* bare = Bare<VehicleController>(1001);
    battle::testing::FinishSpawns(t);
    EXPECT_TRUE(bare->IsInitialized()) << log.Text();
    EXPECT_TRUE(bare->IsAvailable());
    EXPECT_TRUE(bare->IsVisible());

    // The exception does not escape the ticks: the spawn ends there, the vehicle stays
    // uninitialized, and the error names the object and the exception's text.
    FaultyVehicle* faulty = Bare<FaultyVehicle>(3001);
    battle::testing::FinishSpawns(t);
    EXPECT_FALSE(faulty->IsInitialized());
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "[VehicleController] The spawn of 'Bare_3001' failed: no firing arc"))
        << log.Text();
}

TEST_F(VehicleSpawnTest, OwnBodiesAreDynamicOnlyWhileAvailableAndAClonesBodyIsAlwaysKinematic) {
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(2001, "Bob").ToArgs()));
    battle::testing::FinishSpawns(t);
    VehicleController* mine = Vehicle(1);
    VehicleController* clone = Vehicle(2);
    ASSERT_TRUE(mine && clone && mine->CachedRigidbody() && clone->CachedRigidbody());
    struct Case {
        VehicleController* vehicle;
        bool available;
        bool kinematic;
        const char* what;
    };
    // The owner's body follows the availability, while the clone's stays kinematic in both states.
    const Case cases[] = {
        {mine, true, false, "the owner's copy in play"},
        {mine, false, true, "the owner's copy out of play"},
        {clone, true, true, "a clone in play"},
        {clone, false, true, "a clone out of play"},
    };
    for (const Case& c : cases) {
        // Setting the opposite first makes the next call a real change whatever state the previous
        // case left. For the owner in play this goes false, then true.
        c.vehicle->SetIsAvailable(!c.available);
        c.vehicle->SetIsAvailable(c.available);
        EXPECT_EQ(c.vehicle->CachedRigidbody()->isKinematic(), c.kinematic) << c.what;
        EXPECT_EQ(c.vehicle->IsInParallelWorld(), !c.available) << c.what;
    }
}

TEST_F(VehicleSpawnTest, AnotherPlayerWithTheOwnProfileDisconnectsThisClientAndIsNeverRegistered) {
    ProfileInfo::profileId = 4242;
    VehicleSpawnCall call = SpawnCall(2001, "Twin");
    call.vehicleData->profileId = 4242;
    // The call still succeeds although the vehicle is turned away, so its result does not tell
    // whether a vehicle was registered; the table does.
    ASSERT_TRUE(controller->VehicleSpawn(call.ToArgs()));
    battle::testing::FinishSpawns(t);
    EXPECT_EQ(Vehicle(2), nullptr);

    // The counterpart with a different profile shows that the matching id, not merely being
    // another player, keeps a vehicle out. It is checked without running frames because
    // registration happens at once.
    VehicleSpawnCall other = SpawnCall(3001, "Other");
    other.vehicleData->profileId = 77;
    ASSERT_TRUE(controller->VehicleSpawn(other.ToArgs()));
    EXPECT_NE(Vehicle(3), nullptr) << "another profile is welcome";
}

TEST_F(VehicleSpawnTest, OnlyTheLocalPlayersVehicleCountsActivity) {
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(2001, "Bob").ToArgs()));
    battle::testing::FinishSpawns(t);
    VehicleController* mine = Vehicle(1);
    VehicleController* clone = Vehicle(2);
    ASSERT_TRUE(mine && clone);
    t.TickSeconds(1);
    EXPECT_GT(mine->InactivityTime(), 0.9F);
    EXPECT_EQ(clone->InactivityTime(), 0);
    mine->MarkActivity("fire");
    EXPECT_EQ(mine->InactivityTime(), 0);

    // Lets the idle time grow to about a second again. Straight after the mark above it is near
    // zero, and the check for the helm would pass without the helm doing anything.
    t.TickSeconds(1);
    ScriptedControls hands;
    VehicleController::controls = [&] { return &hands; };
    hands.Press("Steering Right");
    t.Tick(3);
    EXPECT_LT(mine->InactivityTime(), 0.1F) << "the helm counts as activity";
}

TEST_F(VehicleSpawnTest, FiringAndTurningTheTurretEachKeepThePlayerActive) {
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    battle::testing::FinishSpawns(t);
    VehicleController* mine = Vehicle(1);
    ASSERT_TRUE(mine && mine->IsAvailable());
    ScriptedControls hands;
    VehicleController::controls = [&] { return &hands; };
    // Each act carries its own release, because an input still held would keep the player active
    // and the next act could not start from an idle second.
    const struct {
        const char* what;
        std::function<void()> start, stop;
    } acts[] = {
        {"the fire button", [&] { hands.Press("Fire Primary"); }, [&] { hands.Release("Fire Primary"); }},
        {"the turret", [&] { hands.SetAxis("Turret Rotation", 1); },
         [&] { hands.SetAxis("Turret Rotation", 0); }},
    };
    for (const auto& act : acts) {
        t.TickSeconds(1);
        ASSERT_GT(mine->InactivityTime(), 0.9F) << act.what;
        act.start();
        t.Tick(3);
        EXPECT_LT(mine->InactivityTime(), 0.1F) << act.what << " counts as activity";
        act.stop();
    }
}

TEST_F(VehicleSpawnTest, TheShipsHullIsTheBodyUnderItsJiggleAnimatorAndTiltsAsItIsSteered) {
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(2001, "Bob").ToArgs()));
    battle::testing::FinishSpawns(t);
    for (int id : {1, 2}) {
        VehicleController* ship = Vehicle(id);
        ASSERT_TRUE(ship);
        ASSERT_NE(ship->Body(), nullptr) << id;
        EXPECT_EQ(ship->Body(), ship->transform()->Find("Animator_Jiggle/Body")) << id;
        EXPECT_EQ(ship->BodyMeshTransform(), ship->transform()->Find("Animator_Jiggle/Body/Mesh_Body")) << id;
    }
    ScriptedControls hands;
    VehicleController::controls = [&] { return &hands; };
    hands.Press("Steering Right");
    t.TickSeconds(1);
    // DeltaAngle measures the shorter way round the circle, so an angle of 359.95 counts as a lean
    // of 0.05 and fails, where the plain number would pass.
    EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(Vehicle(1)->Body()->localEulerAngles().z, 0)), 0.1F)
        << "the hull leans into the turn";
}

TEST_F(VehicleSpawnTest, EveryShipButTheOwnGetsAnIndicatorThatHidesOutOfPlayAndGoesWithTheShip) {
    std::vector<int> added;
    std::vector<int> removed;
    std::vector<std::pair<int, int>> redrawn;
    std::vector<std::pair<int, bool>> hidden;
    // The answer true is what the vehicle remembers as having an indicator; the later hide and
    // remove calls depend on it.
    VehicleLinks::addIndicator = [&](VehicleController& vehicle) {
        added.push_back(vehicle.PlayerId());
        return true;
    };
    VehicleLinks::redrawIndicatorHealthBar = [&](int id, int health) { redrawn.emplace_back(id, health); };
    VehicleLinks::setIndicatorHidden = [&](int id, bool hide) { hidden.emplace_back(id, hide); };
    VehicleLinks::removeIndicator = [&](int id) { removed.push_back(id); };
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(2001, "Bob").ToArgs()));
    battle::testing::FinishSpawns(t);
    VehicleController* mine = Vehicle(1);
    VehicleController* clone = Vehicle(2);
    ASSERT_TRUE(mine && clone);
    EXPECT_EQ(added, std::vector<int>{2});
    EXPECT_FALSE(mine->HasIndicator());
    ASSERT_TRUE(clone->HasIndicator());
    // One redraw is expected, for the clone and with its full health.
    EXPECT_EQ(redrawn, (std::vector<std::pair<int, int>>{{2, clone->data->maxArmor}}));
    EXPECT_TRUE(hidden.empty()) << "made while the clone waits for its owner's first state";

    clone->SetIsAvailable(true);
    clone->SetIsAvailable(false);
    // The own ship has no indicator, so this change must leave no entry in the list; the two
    // entries below both come from the clone.
    mine->SetIsAvailable(false);
    EXPECT_EQ(hidden, (std::vector<std::pair<int, bool>>{{2, false}, {2, true}}));
    engine::Object::Destroy(mine->gameObject());
    engine::Object::Destroy(clone->gameObject());
    // Runs a frame so that the destruction of both ships is carried through before the removals
    // are compared.
    t.Tick();
    EXPECT_EQ(removed, std::vector<int>{2});
}

// The offset is taken once at spawn and is not turned with the vehicle, so the indicator stays over it.
TEST_F(VehicleSpawnTest, TheIndicatorHangsAtTheTemplatesPointElseAtTheKindsOffsetAndStaysAboveTheVehicle) {
    auto* marked = Bare<MarkedVehicle>(1001);
    engine::GameObject* point = engine::GameObject::Create("IndicatorPoint", marked->transform());
    // Off the vertical axis on purpose: the -2 along z would move to another axis if the offset
    // were turned with the vehicle.
    point->transform()->SetLocalPosition({0, 7.5F, -2});
    marked->point = point->transform();
    auto* unmarked = Bare<MarkedVehicle>(2001);
    auto* plain = Bare<VehicleController>(3001);
    EXPECT_EQ(marked->IndicatorPointPosition(), marked->transform()->position()) << "before the spawn set it";
    battle::testing::FinishSpawns(t);
    // The yaw of 90 degrees and the pitch of 20 would both show in the result if the rotation
    // entered into it.
    const engine::Quaternion turned = engine::Quaternion::Euler(20, 90, 0);
    for (VehicleController* vehicle :
         {static_cast<VehicleController*>(marked), static_cast<VehicleController*>(unmarked), plain}) {
        vehicle->transform()->SetPosition({10, 2, 20});
        vehicle->transform()->SetRotation(turned);
    }
    // The vehicle's position plus the unturned offset: (10, 2, 20) and (0, 7.5, -2) give (10, 9.5,
    // 18). The unmarked one adds its 5 to the height of 2 and gets 7; the plain one stays at its
    // own position.
    EXPECT_EQ(marked->IndicatorPointPosition(), engine::Vector3(10, 9.5F, 18));
    EXPECT_EQ(unmarked->IndicatorPointPosition(), engine::Vector3(10, 7, 20));
    EXPECT_EQ(plain->IndicatorPointPosition(), engine::Vector3(10, 2, 20));
    point->transform()->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(marked->IndicatorPointPosition(), engine::Vector3(10, 9.5F, 18)) << "kept from the spawn";
}

TEST_F(VehicleSpawnTest, TheSpawnWaitsForTheBodyKitThenAnnouncesTheMaterialSwapOfEachShipStillThere) {
    std::vector<std::pair<std::string, int>> bodykits;
    // One task shared by both ships: the test keeps a handle to it, so completing it below
    // releases whichever spawn is still waiting.
    auto loading = std::make_shared<Settings::MaterialsTask>();
    VehicleLinks::bodykitVehicleId = [&](engine::GameObject& vehicle, int vehicleId) {
        bodykits.emplace_back(vehicle.name(), vehicleId);
        return true;
    };
    VehicleLinks::bodykitSpecialObjectsLoading = [&](engine::GameObject&) { return loading; };
    std::vector<int> swapped;
    Dispatcher::Subscribe<EventId::BattleVehicleMaterialsChanged>(
        Dispatcher::Handler<EventId::BattleVehicleMaterialsChanged>(
            [&](EventInfo_I& info) { swapped.push_back(info.int1); }));
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann").ToArgs()));
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(2001, "Bob").ToArgs()));
    battle::testing::FinishSpawns(t);
    // Time beyond the normal end of a spawn, so that a ship still uninitialized here is held by
    // the loading task and not by the settling time.
    t.TickSeconds(1);
    VehicleController* mine = Vehicle(1);
    VehicleController* clone = Vehicle(2);
    ASSERT_TRUE(mine && clone);
    ASSERT_EQ(bodykits.size(), 2u);
    EXPECT_EQ(bodykits[0].second, mine->id);
    EXPECT_FALSE(mine->IsInitialized()) << "the special objects are still loading";
    EXPECT_TRUE(swapped.empty());

    // Destroyed while its spawn waits for the loading, so the swap announced later must name
    // player 1 alone.
    engine::Object::Destroy(clone->gameObject());
    t.Tick();
    loading->status = Settings::MaterialsTask::Status::Completed;
    // The hull's switchers change one a frame, and the swap is announced a frame after.
    t.Tick(10);
    EXPECT_EQ(swapped, std::vector<int>{1});
    EXPECT_TRUE(mine->IsInitialized());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.Text();
}

TEST_F(VehicleSpawnTest, TheShipsObstacleTakesTheBumpersBoxAndIsOnExactlyWhileTheShipIsInPlay) {
    auto* ship = Bare<BumperedVehicle>(1001);
    // Away from the origin, so that the obstacle's centre tells the two spaces apart: (0, 1, 6) in
    // the vehicle's space, (100, 1, 6) in the world's.
    ship->transform()->SetPosition(engine::Vector3(100, 0, 0));
    auto* obstacle = ship->gameObject()->AddComponent<engine::NavMeshObstacle>();
    engine::GameObject* bumper = engine::GameObject::Create("Bumper", ship->transform());
    bumper->transform()->SetLocalPosition(engine::Vector3(0, 1, 6));
    bumper->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(8, 2, 32));
    // Assigned after the spawn has started but before its frames run, in time for the obstacle to
    // take the box.
    ship->bumper = bumper;
    battle::testing::FinishSpawns(t);
    ASSERT_TRUE(ship->IsAvailable()) << log.Text();
    EXPECT_EQ(ship->SelfObstacle(), obstacle);
    EXPECT_EQ(obstacle->size(), engine::Vector3(8, 2, 32));
    EXPECT_EQ(obstacle->center(), engine::Vector3(0, 1, 6));
    EXPECT_TRUE(obstacle->enabled());
    ship->SetIsAvailable(false);
    EXPECT_FALSE(obstacle->enabled());
    ship->SetIsAvailable(true);
    EXPECT_TRUE(obstacle->enabled());
}

TEST_F(VehicleSpawnTest, TheMasterReleasesAReservedBotPlaceOfTheTeamOfEveryOtherPlayersShip) {
    // The start is two reserved places for team 0 and one for team 1. The test runs no frames
    // after the spawn calls, so the release has to happen within the call itself.
    BotDispatcher::ReserveForTeamsCountIncrease(0);
    BotDispatcher::ReserveForTeamsCountIncrease(0);
    BotDispatcher::ReserveForTeamsCountIncrease(1);
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann", 0).ToArgs()));
    EXPECT_EQ(BotDispatcher::GetCountReserveForTeam(0), 2) << "the master's own ship keeps the reserve";
    // Bob takes team 1 from 1 to 0, Cid finds nothing left and it stays at 0, and Dan takes team 0
    // from 2 to 1.
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(2001, "Bob", 1).ToArgs()));
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(3001, "Cid", 1).ToArgs()));
    ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(4001, "Dan", 0).ToArgs()));
    EXPECT_EQ(BotDispatcher::GetCountReserveForTeam(0), 1);
    EXPECT_EQ(BotDispatcher::GetCountReserveForTeam(1), 0) << "never below none";

    // A team without a reserve: the spawn still succeeds, its count reads 0, and team 0 keeps its
    // remaining place.
    VehicleSpawnCall stray = SpawnCall(5001, "Eve");
    stray.vehicleData->teamId = 7;
    ASSERT_TRUE(controller->VehicleSpawn(stray.ToArgs()));
    EXPECT_EQ(BotDispatcher::GetCountReserveForTeam(7), 0);
    EXPECT_EQ(BotDispatcher::GetCountReserveForTeam(0), 1);
}

}  // namespace
