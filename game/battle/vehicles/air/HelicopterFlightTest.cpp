/*
 * Tests helicopter flight and crashing in a running test engine with a room, physics and a
 * navigation mesh. The fixture replaces the player's controls with scripted ones, builds ground
 * and flight surface, records crash events from the bus and spawns a local helicopter above the
 * mesh. Tests then set axes or state, tick the engine and compare positions, axes and events with
 * values worked out from the step length. Controls, the invert setting, the mesh and the bus are
 * shared beyond the fixture, so TearDown puts them back. A last test, outside the fixture, reads a
 * helicopter from a JSON template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/base/Delegate.h"
#include "engine/di/Container.h"
#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/HelicopterAnimationController.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/air/MovingParts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Seconds per tick, so 50 ticks make one second; the expected decays and axis values are computed
// from it.
constexpr float STEP = 0.02F;
// The flight surface's top, 40 m over the ground as on the helicopter maps.
constexpr float SURFACE_TOP = 40.5F;

// What the bus told of crashes and deaths.
struct CrashEvents {
    std::vector<int> crashing;
    std::vector<EventInfo_IIV> shotDown;
    std::vector<EventInfo_III> killed;
    // MyVehicleCrashing is an event of its own, counted apart from the VehicleCrashing that names
    // a player.
    int ownCrashes = 0;
    void OnCrashing(EventInfo_I& info) { crashing.push_back(info.int1); }
    void OnOwnCrash(EventInfo_SimpleEvent&) { ++ownCrashes; }
    void OnShotDown(EventInfo_IIV& info) { shotDown.push_back(info); }
    void OnKilled(EventInfo_III& info) { killed.push_back(info); }
};

// The local player's own helicopter in a room of its own, 20 m over a flight surface that the navigation mesh
// covers and the physics ignores, 40 m over the ground.
class HelicopterFlightUnderRotorQuarrel : public ::testing::Test {
protected:
    // The order matters: the blocks must stand before the mesh is built from the scene, and both
    // the mesh and the subscriptions must be there before the helicopter spawns.
    void SetUp() override {
        // The rotor's shake draws from the battle's generator, which is seeded from the device: a fixed seed
        // keeps the drift that the tolerances allow for the same in every run.
        MiscTools::random->Seed(5);
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // The hook and the invert setting outlive the fixture, so their old values are kept for
        // TearDown. The lambda captures this fixture and must not stay installed after it.
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        savedInvert = ProfileInfo::isInvert;
        ProfileInfo::isInvert = false;
        // A box is placed by its centre: at y -0.5 with a height of 1 its top lies at 0. The
        // flight surface, centred at 40, has its top at 40.5.
        Block("Ground", "Terrain", Vector3(0, -0.5F, 0), Vector3(800, 1, 800));
        Block("FlightSurface", "FlightSurface", Vector3(0, SURFACE_TOP - 0.5F, 0), Vector3(600, 1, 600));
        // The bounds match the box collider that Spawn gives the helicopter, 8 by 3 by 12.
        const std::map<std::string, engine::Bounds> bodies{
            {"Heli", engine::Bounds(Vector3::zero(), Vector3(8, 3, 12))}};
        ASSERT_TRUE(MapNavMesh::Build(*engine::SceneManager::GetActiveScene(), bodies, Game::RotorQuarrel));
        engine::NavMeshHit hit;
        ASSERT_TRUE(engine::NavMesh::SamplePosition(Vector3(0, 60, 0), hit, 150,
                                                    1 << engine::NavMesh::GetAreaFromName("Walkable")));
        // The height is measured from the built mesh, which may differ a little from the surface's
        // top, and the tests compare with this value.
        navY = hit.position.y;
        ASSERT_NEAR(navY, SURFACE_TOP, 0.5F);
        Dispatcher::Subscribe<EventId::VehicleCrashing>(
            engine::MakeDelegate(&events, &CrashEvents::OnCrashing));
        Dispatcher::Subscribe<EventId::HelicopterKilled>(
            engine::MakeDelegate(&events, &CrashEvents::OnShotDown));
        Dispatcher::Subscribe<EventId::TankKilled>(engine::MakeDelegate(&events, &CrashEvents::OnKilled));
        Dispatcher::Subscribe<EventId::MyVehicleCrashing>(engine::MakeDelegate(&events, &CrashEvents::OnOwnCrash));
        // View 1001 belongs to the local player, whose id in the events is 1; view 2001 in later
        // tests belongs to player 2. Starting at y 60 shows that the spawn itself brings the
        // helicopter to the mesh height.
        heli = Spawn("Heli", 1001, Vector3(0, 60, 0));
        ASSERT_TRUE(heli->IsInitialized() && heli->IsAvailable()) << log.Text();
        ASSERT_TRUE(heli->IsMine());
    }
    // Undoes the global changes. The bus must be reset because its delegates point at the
    // fixture's own events member.
    void TearDown() override {
        VehicleController::controls = savedControls;
        ProfileInfo::isInvert = savedInvert;
        engine::NavMesh::RemoveAllNavMeshData();
        Dispatcher::ResetForTests();
        device.reset();
    }

    static void Block(const std::string& name, const char* layer, Vector3 at, Vector3 size) {
        auto* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(at);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
    }

    // A helicopter of the view's owner, spawned as the battle spawns one, with a rotor.
    HelicopterController* Spawn(const std::string& name, int viewId, Vector3 at) {
        auto* object = engine::GameObject::Create(name);
        // The object stays inactive until its components are on and animationController is set, so
        // it never runs half assembled.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer("Player"));
        object->transform()->SetPosition(at);
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(8, 3, 12));
        auto* helicopter = object->AddComponent<HelicopterController>();
        auto* animation = object->AddComponent<HelicopterAnimationController>();
        animation->rotors.emplace_back(
            engine::GameObject::Create("Rotor", object->transform())->AddComponent<Rotor>());
        helicopter->animationController = animation;
        object->SetActive(true);
        auto record = battle::testing::Record(name);
        record->speed = 300;
        // The instantiation data has to be on the view before OnPhotonInstantiate is called with
        // that view.
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 8)->GetObjectArray());
        EXPECT_TRUE(helicopter->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
        return helicopter;
    }
    // The reference is valid because Spawn puts a Rigidbody on every helicopter it makes.
    engine::Rigidbody& Body() const { return *heli->CachedRigidbody(); }
    float Heading() const { return heli->transform()->eulerAngles().y; }

    // Members are destroyed in reverse order of declaration, so the engine, declared first,
    // outlives the server, container and log.
    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    core::Hook<VehicleControls*()>::Function savedControls;
    bool savedInvert = false;
    ScriptedControls hands;
    CrashEvents events;
    float navY = 0;
    HelicopterController* heli = nullptr;
};

// Covers the idle state: the height error decays, the axes stay exactly at zero, and a position
// out of reach of the mesh falls back to its own height.
TEST_F(HelicopterFlightUnderRotorQuarrel, WithoutInputTheAxesStayStillAndTheHelicopterHoldsTheMeshHeight) {
    EXPECT_NEAR(heli->transform()->position().y, navY, 0.01F) << "the spawn puts it at the flying height";
    // The obstacle ray sees only these two layers, so the flight surface never counts as an
    // obstacle.
    EXPECT_EQ(heli->layerMask, engine::LayerMask::GetMask({"Terrain", "OutOfMap"}));
    EXPECT_NE(heli->GetWeapon(GunShellInfo::ShellType::Missile_ATGW), nullptr) << "the super weapon's missile";
    heli->transform()->SetPosition(Vector3(5, navY + 10, 5));
    t.TickSeconds(1);
    // Each step leaves 98% of the error, so after 50 steps 10 * 0.98^50, about 3.64 m, remains.
    EXPECT_NEAR(heli->transform()->position().y, navY + 10 * std::pow(1 - STEP, 50.0F), 0.1F)
        << "drawn back at its distance per second";
    // After 300 steps in total about 0.02 m of the 10 m is left, well inside the tolerance.
    t.TickSeconds(5);
    EXPECT_NEAR(heli->transform()->position().y, navY, 0.1F);
    EXPECT_EQ(heli->xAxisAcceleration, 0);
    EXPECT_EQ(heli->xAxisAltAcceleration, 0);
    EXPECT_EQ(heli->yAxisAcceleration, 0);
    EXPECT_EQ(heli->yAxisAltAcceleration, 0);
    EXPECT_EQ(heli->currentSpeed, 0);
    // The rotor's shake tilts the body and lets it drift a little, so x and z get a wider
    // tolerance than the axes.
    EXPECT_NEAR(heli->transform()->position().x, 5, 0.2F);
    EXPECT_NEAR(heli->transform()->position().z, 5, 0.2F);
    EXPECT_FALSE(heli->IsCrashing());
    EXPECT_FALSE(Body().useGravity());

    // From 400 the surface is about 360 m away, beyond the search distance. The log is cleared
    // first so that the message found must come from this call.
    heli->transform()->SetPosition(Vector3(0, 400, 0));
    log.Clear();
    EXPECT_FLOAT_EQ(heli->GetClosestNavmeshY(), 400) << "no walkable point within 150 m holds the height";
    EXPECT_TRUE(log.Contains("Cant find Closest NavMeshY")) << log.Text();
}

TEST_F(HelicopterFlightUnderRotorQuarrel, AnAxisCoastsBackAtItsInertiaAndIsPushedOrReversedAtEightTimesThat) {
    // Here a is the present value and b the wanted one. Going from 0.5 to 0.2 keeps the sign and
    // shrinks, so it coasts to 0.49; from 0.02 to -1 the sign changes, so it moves 0.08 and
    // crosses zero to -0.06; from 0.005 to 0 it stops at 0 instead of overshooting.
    struct Case {
        float a, b, expected;
    };
    // Step 1, ratio 0.01: coasting moves 0.01, anything else 0.08, never past the wanted value.
    for (const Case& c :
         {Case{0.5F, 0, 0.49F}, Case{0.5F, 0.2F, 0.49F}, Case{-0.5F, 0, -0.49F}, Case{-0.5F, -0.2F, -0.49F},
          Case{0, 1, 0.08F}, Case{0.5F, 1, 0.58F}, Case{0.02F, -1, -0.06F}, Case{-0.02F, 1, 0.06F},
          Case{0.005F, 0, 0}, Case{0.2F, 0.2F, 0.2F}})
        EXPECT_NEAR(HelicopterController::Accelerate(c.a, c.b, 1, 0.01F), c.expected, 1e-6F)
            << c.a << " to " << c.b;

    // Each frame reads the forwards axis three times: twice in the flight step, once in the frame update.
    const float step = heli->acceleration * STEP * heli->zInertionRatio;
    // With a step of zero the axis would never move, and the division for toZero below would have
    // no meaning.
    ASSERT_GT(step, 0);
    hands.SetAxis("Move Forward/Backward", 1);
    t.Tick(10);
    // Ten ticks with three reads each make 30 steps, each at the pushed rate of eight times the
    // coasting one.
    EXPECT_NEAR(heli->yAxisAcceleration, 30 * 8 * step, 1e-4F);
    hands.SetAxis("Move Forward/Backward", 0);
    const float pushed = heli->yAxisAcceleration;
    // Releasing the control leaves the same 30 steps, now at the single coasting rate.
    t.Tick(10);
    EXPECT_NEAR(heli->yAxisAcceleration, pushed - 30 * step, 1e-4F) << "released: coasting";
    hands.SetAxis("Move Forward/Backward", -1);
    const float coasted = heli->yAxisAcceleration;
    // Two ticks give six reads, and a wanted value of the opposite sign counts as pushing.
    t.Tick(2);
    EXPECT_NEAR(heli->yAxisAcceleration, coasted - 6 * 8 * step, 1e-4F) << "reversed: eight times";
    // Whole ticks needed to reach zero, rounded up. With a step of 0.001 a tick moves 0.024, so an
    // axis at 0.1 needs 5 ticks; the 3 extra ticks below take it clearly to the negative side.
    const int toZero = static_cast<int>(std::ceil(heli->yAxisAcceleration / (3 * 8 * step)));
    t.Tick(toZero + 3);
    EXPECT_LT(heli->yAxisAcceleration, 0) << "across zero at the same rate";
    EXPECT_NEAR(heli->yAxisAcceleration, coasted - (6 + 3 * (toZero + 3)) * 8 * step, 1e-4F);
    // No other control is touched, so the forwards axis is the largest one, and its size without
    // the sign sets the speed.
    EXPECT_NEAR(heli->currentSpeed, heli->MaxSpeed() * std::fabs(heli->yAxisAcceleration), 1e-3F)
        << "the speed follows the largest smoothed axis";
    EXPECT_FLOAT_EQ(heli->TargetSpeed(), heli->MaxSpeed()) << "and the wanted speed the largest control";
}

// The turn control is held at 1 in each case; only backwards flight with the setting on should
// swing the nose the other way.
TEST_F(HelicopterFlightUnderRotorQuarrel, BackwardsTurnsTheNoseLikeForwardsUnlessTheInvertSettingIsOn) {
    struct Case {
        bool invert;
        float forwards;
        float turnSign;
    };
    for (const Case& c :
         {Case{false, 1, 1}, Case{false, -1, 1}, Case{true, 1, 1}, Case{true, -1, -1}, Case{false, 0, 1}}) {
        ProfileInfo::isInvert = c.invert;
        // Pose, spin and the two smoothed axes are reset so that a case does not start with the
        // turn left over from the one before.
        heli->transform()->SetPositionAndRotation(Vector3(0, navY, 0), Quaternion::identity());
        Body().SetAngularVelocity(Vector3::zero());
        heli->xAxisAcceleration = heli->yAxisAcceleration = 0;
        hands.SetAxis("Move Forward/Backward", c.forwards);
        hands.SetAxis("Turn Left/Right", 1);
        t.TickSeconds(1);
        // DeltaAngle gives a signed difference, so a heading of 350 degrees counts as -10 and
        // shows a turn to the left.
        const float turned = engine::Mathf::DeltaAngle(0, Heading());
        // Multiplying by the expected sign lets one check serve both directions: a turn of -5 with
        // sign -1 gives 5 and passes.
        EXPECT_GT(turned * c.turnSign, 1)
            << "invert " << c.invert << ", forwards " << c.forwards << ": " << turned;
    }
}

// Follows one crash from start to end: the announcement, the fall, the contact and the wreck, with
// each bus event expected once.
TEST_F(HelicopterFlightUnderRotorQuarrel, TheLastHitMakesItFallSpinningAndItsFirstContactDestroysItOnce) {
    // Set by hand because no shot is fired; both death events must carry this id as the attacker.
    heli->lastAttackerId = 7;
    heli->transform()->SetPosition(Vector3(0, navY, 0));
    t.Tick();
    const float headingBefore = Heading();
    heli->SetIsCrashing(true);
    // The second call finds the flag already set, so it must not announce another crash.
    heli->SetIsCrashing(true);
    EXPECT_EQ(events.crashing, (std::vector<int>{1}));
    EXPECT_EQ(events.ownCrashes, 1) << "the player's own screen hears of its fall once";
    ASSERT_EQ(events.shotDown.size(), 1u);
    EXPECT_EQ(events.shotDown[0].int1, 1);
    EXPECT_EQ(events.shotDown[0].int2, 7);
    EXPECT_EQ(events.shotDown[0].vector, heli->LastPositionAlive());
    EXPECT_TRUE(heli->IsCrashing());
    EXPECT_TRUE(Body().useGravity());
    EXPECT_FALSE(Body().freezeRotation());
    // The control is pressed after the crash has begun, so the zero below shows that the input is
    // held back, not merely absent.
    hands.SetAxis("Move Forward/Backward", 1);
    EXPECT_EQ(heli->YAxisControl(), 0) << "a falling helicopter takes no orders";

    t.TickSeconds(0.5);
    // Physics ignores the flight surface and the height hold is off during a crash, so nothing
    // stops the body at the mesh.
    EXPECT_LT(heli->transform()->position().y, navY - 1) << "it falls through the flight surface";
    EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(headingBefore, Heading())), 10) << "spinning";
    // No contact has happened yet, so the fall alone must not report a death; that waits for the
    // ground.
    EXPECT_TRUE(events.killed.empty());
    ASSERT_TRUE(t.TickUntil([&] { return !events.killed.empty(); }, 500)) << heli->transform()->position().y;
    EXPECT_EQ(events.killed[0].int1, 1);
    EXPECT_EQ(events.killed[0].int2, 7);
    EXPECT_TRUE(heli->IsExploded());
    EXPECT_FALSE(heli->IsAvailable());
    // Adds a contact by hand, besides those the physics may report while the wreck lies on the
    // ground.
    heli->OnCollisionStay(engine::Collision{});
    t.TickSeconds(1);
    EXPECT_EQ(events.killed.size(), 1u) << "the wreck's contacts tell of no second death";
    EXPECT_EQ(events.shotDown.size(), 1u);
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const auto& line) { return line.message == "Vehicle_1 exploded."; }),
              1)
        << log.Text();
}

// Checks both guards of OnVehicleCrashing: the sender must be this client or the owner, and the
// helicopter must belong to this client.
TEST_F(HelicopterFlightUnderRotorQuarrel, ACrashIsStartedOnlyByItsOwnersWordAndOnlyOnTheOwnersCopy) {
    // Actor 5 names vehicle 1, which it does not own, so the handler must return before it touches
    // gravity or starts the coroutine.
    battle::testing::FromActor(5, EventId::VehicleCrashing, std::make_shared<EventInfo_I>(1));
    t.Tick();
    EXPECT_FALSE(Body().useGravity());
    EXPECT_FALSE(heli->crashingRoutine.IsRunning()) << log.Text();
    EXPECT_TRUE(events.shotDown.empty());

    HelicopterController* copy = Spawn("Copy", 2001, Vector3(50, 60, 0));
    ASSERT_FALSE(copy->IsMine());
    battle::testing::StreamInPlay(*copy);
    t.Tick();
    // Here the sender is the true owner, player 2, so only the ownership check on this client
    // keeps the copy from starting a fall and sending HelicopterKilled.
    battle::testing::FromActor(2, EventId::VehicleCrashing, std::make_shared<EventInfo_I>(2));
    EXPECT_FALSE(copy->crashingRoutine.IsRunning()) << "another's copy only shows the crash";
    EXPECT_TRUE(events.shotDown.empty());
}

// A copy has no flag to go by: the state follows its armour and availability at the moment of the
// call. One point of armour is still flying, zero is crashing, and zero while unavailable is not.
TEST_F(HelicopterFlightUnderRotorQuarrel, AnotherPlayersCopyIsCrashingExactlyWhileInPlayAtNoHitPoints) {
    HelicopterController* copy = Spawn("Copy", 2001, Vector3(50, 60, 0));
    battle::testing::StreamInPlay(*copy);
    t.Tick();
    ASSERT_TRUE(copy->IsAvailable());
    copy->SetArmor(1);
    EXPECT_FALSE(copy->IsCrashing());
    copy->SetArmor(0);
    EXPECT_TRUE(copy->IsCrashing());
    copy->SetIsAvailable(false);
    EXPECT_FALSE(copy->IsCrashing());
}

// Respawn has to undo everything the crash changed, both after the explosion and in the middle of
// the fall.
TEST_F(HelicopterFlightUnderRotorQuarrel, ARespawnedHelicopterFliesAgainWithoutGravityAtTheMeshHeight) {
    heli->SetIsCrashing(true);
    ASSERT_TRUE(t.TickUntil([&] { return heli->IsExploded(); }, 500));
    // The requested height of 90 is not kept: the helicopter lands on navY at once, while x stays
    // as asked.
    heli->Respawn(Vector3(30, 90, 30), Quaternion::Euler(0, 90, 0), true);
    EXPECT_FALSE(heli->IsCrashing());
    EXPECT_FALSE(Body().useGravity());
    EXPECT_FALSE(heli->crashingRoutine.IsRunning());
    EXPECT_NEAR(heli->transform()->position().y, navY, 0.01F);
    EXPECT_NEAR(heli->transform()->position().x, 30, 1e-4F);
    // A second of flight shows that no leftover gravity or downward push pulls it off the mesh
    // height.
    t.TickSeconds(1);
    EXPECT_TRUE(heli->IsAvailable());
    EXPECT_NEAR(heli->transform()->position().y, navY, 0.1F);

    // A forced respawn during the fall ends the fall.
    heli->SetIsCrashing(true);
    t.Tick(5);
    // Confirms that the fall is really under way, since otherwise the checks after the respawn
    // would prove nothing.
    ASSERT_TRUE(heli->crashingRoutine.IsRunning());
    heli->Respawn(Vector3(0, 90, 0), Quaternion::identity(), false);
    EXPECT_FALSE(heli->crashingRoutine.IsRunning());
    EXPECT_FALSE(Body().useGravity());
}

// The contact handlers are called directly, without a real collision, so that only the flying
// branch is tested: it freezes rotation and reports no death.
TEST_F(HelicopterFlightUnderRotorQuarrel, AFlyingContactHoldsTheBodysRotationUntilItEnds) {
    heli->OnCollisionEnter(engine::Collision{});
    EXPECT_TRUE(Body().freezeRotation());
    EXPECT_TRUE(events.killed.empty());
    heli->OnCollisionExit(engine::Collision{});
    EXPECT_FALSE(Body().freezeRotation());
}

TEST_F(HelicopterFlightUnderRotorQuarrel, TheRotorSpinsWithTheSpeedAndTheHelicopterSlidesAlongAWall) {
    // Centred at z 30 and 2 thick, the wall has its near face at 29. Its layer is in the
    // helicopter's layerMask, and its 200 m width leaves room for the slide.
    Block("Wall", "OutOfMap", Vector3(0, navY, 30), Vector3(200, 40, 2));
    hands.SetAxis("Move Forward/Backward", 1);
    t.TickSeconds(8);
    // The position before strafing is kept as the base for measuring the slide.
    const Vector3 at = heli->transform()->position();
    EXPECT_LT(at.z, 29) << "stopped short of the boundary";
    EXPECT_GT(heli->currentSpeed, 0);
    EXPECT_GT(heli->AccelerationProgress(), 0);
    const Rotor* rotor = heli->animationController->rotors.at(0).get();
    EXPECT_NE(rotor->transform()->localRotation(), Quaternion::identity()) << "the rotor turns";
    // The forwards control is still held, so the helicopter keeps pressing towards the wall; only
    // the part of its velocity along the wall may remain.
    hands.SetAxis("Strafe Left/Right", 1);
    t.TickSeconds(2);
    EXPECT_GT(heli->transform()->position().x, at.x + 1) << "it slides along it";
    EXPECT_LT(heli->transform()->position().z, 29);
}

// The content's helicopters name the controller, its rotor animation and the rotors by their fields.
TEST(HelicopterTemplateTest, ATemplateSetsTheTuningAndTheRotorsThatTheAnimationSpins) {
    // The engine has to exist before the template is parsed and instantiated.
    engine::testing::TestEngine t{STEP};
    const auto helicopter = engine::Template::Parse("Heli", R"({"name": "Heli",
        "components": [
          {"type": "HelicopterController", "fields": {"xSpeedRatio": 0.9, "minDistanceToObstacle": 15,
            "animationController": "Heli", "targetPoint": "Heli/Target", "rocketLaunchPoints": ["Heli/Left", "Heli/Right"]}},
          {"type": "HelicopterAnimationController", "fields": {"rotors": ["Heli/Main", "Heli/Tail"]}}],
        "children": [
          {"name": "Main", "components": [{"type": "Rotor", "fields": {"turnOver": 1}}]},
          {"name": "Tail", "components": [{"type": "Rotor", "fields": {"spinRatio": 2, "inverseSpinning": true}}]},
          {"name": "Target", "position": [0, 1, 0]}, {"name": "Left"}, {"name": "Right"}]})");
    ASSERT_TRUE(helicopter);
    engine::GameObject* object = engine::Instantiate(helicopter.get());
    auto* controller = object->GetComponent<HelicopterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->xSpeedRatio, 0.9F);
    EXPECT_FLOAT_EQ(controller->minDistanceToObstacle, 15);
    // The template names no zSpeedRatio, so the value must come from the class itself.
    EXPECT_FLOAT_EQ(controller->zSpeedRatio, 0.7F) << "unset tuning keeps its default";
    EXPECT_EQ(controller->rocketLaunchPoints.size(), 2u);
    // The target is a child at (0, 1, 0) of a root without a position of its own, so its world
    // position is the same.
    EXPECT_EQ(controller->TargetPoint(), Vector3(0, 1, 0));
    HelicopterAnimationController* animation = controller->animationController.get();
    ASSERT_NE(animation, nullptr);
    // The template does not set this link back to the controller, yet it must be there after
    // instantiation.
    EXPECT_EQ(animation->helicopterController.get(), controller);
    ASSERT_EQ(animation->rotors.size(), 2u);
    // The rotors keep the order of the template's list, so index 1 is Tail with its own spin
    // settings.
    EXPECT_TRUE(animation->rotors[1]->inverseSpinning);
    EXPECT_FLOAT_EQ(animation->rotors[1]->spinRatio, 2);
}

}  // namespace
