/*
 * Checks the wheeled bot's controller on a car that stands in a real one-client room, on flat
 * ground with a navigation mesh. The fixture brings up a whole battle, swaps the bot tunables,
 * builds the mesh and then assembles the car by hand, in that order, because each step reads what
 * the one before it left behind. The brain's routines are stopped at the end, so the axes and the
 * path change only when a test writes them or the controller reacts. One test follows values from
 * the brain through the controller's easing; the other feeds hand-made collisions to the
 * controller and reads the brain's detour flag.
 */
#include "game/battle/bots/TankBotControllerGH.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/math/Bounds.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/bots/BotSettingsGH.h"
#include "game/battle/bots/TankBotAIGH.h"
#include "game/battle/vehicles/ground/WheelGH.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The mass the car has before the bot tunes it. With a factor of 2.5 the first test expects 1500 *
// 2.5 = 3750.
constexpr float MASS = 1500;

// The master's bot car of the wheeled title, alone in a room on flat terrain with its navigation mesh: two
// axles, the front one steering, the rear one driven. Its brain's routines are stopped, so that the test
// sets its axes and paths.
class TankBotControllerGHUnderGrimHammer : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    TankBotControllerGH* bot = nullptr;

    // The layers are loaded first because Block looks them up by name, and the ground has to exist
    // before the mesh is built over it. The car comes last, so it spawns into a finished map.
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // The title's own tunables in place of the naval title's that the battle loaded.
        ASSERT_TRUE(t.TickUntil([] { return BotSettings::Instance() != nullptr; }, 60));
        // Destroyed at once rather than at the end of the frame, so that the old instance is gone
        // before the wheeled title's settings wake on the next line.
        engine::Object::DestroyImmediate(BotSettings::Instance()->gameObject());
        GameObject::Create("BotSettings")->AddComponent<BotSettingsGH>();
        // The box is 1 high and centred at -0.5, so its top lies at height 0. It reaches 100 to
        // each side, which leaves room for the goal 40 ahead of the car.
        Block("Ground", "Terrain", Vector3(0, -0.5F, 0), Vector3(200, 1, 200));
        // One car, 2 wide and 4 long, the same footprint as the hull box that Spawn puts on the
        // bot.
        const std::map<std::string, engine::Bounds> cars{
            {"01_GH_bot", engine::Bounds(Vector3(), Vector3(2, 2, 4))}};
        ASSERT_TRUE(MapNavMesh::Build(*engine::SceneManager::GetActiveScene(), cars, Game::GrimHammer));
        Spawn();
    }
    // The mesh data and the bus subscriptions are global and outlive the fixture's members, so
    // they are cleared here, or the next test would start with this one's.
    void TearDown() override {
        engine::NavMesh::RemoveAllNavMeshData();
        Dispatcher::ResetForTests();
        device.reset();
    }

    // The collider sits centred on its object, so the top face is at the centre's height plus half
    // the size. The tests reckon obstacle heights that way.
    static GameObject* Block(const std::string& name, const char* layer, Vector3 centre, Vector3 size) {
        auto* object = GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }
    void Spawn() {
        auto* object = GameObject::Create("BotCar");
        // Kept inactive while it is put together: the components wake at SetActive(true) below,
        // when the turret, the wheels and the axle list are all in place.
        object->SetActive(false);
        object->transform()->SetPosition(Vector3(0, 0.5F, 0));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(5);
        object->AddComponent<engine::Rigidbody>()->SetMass(MASS);
        auto* hull = object->AddComponent<engine::BoxCollider>();
        // The hull spans 0.3 to 1.3 above the car's position, clear of the ground, so that the car
        // rests on its wheels and not on its box.
        hull->SetCenter(Vector3(0, 0.8F, 0));
        hull->SetSize(Vector3(2, 1, 4));
        bot = object->AddComponent<TankBotControllerGH>();
        auto* turret =
            GameObject::Create("Turret", GameObject::Create("Body", object->transform())->transform());
        turret->transform()->SetLocalPosition(Vector3(0, 1.5F, 0));
        GameObject::Create("ShotPoint", turret->transform());
        // Axle 0 is the front one at z 1.5 and steers, axle 1 the rear one at z -1.5 and drives.
        // The colliders and visuals are named after axle and side, for example Collider0L and
        // Wheel1R.
        for (int a = 0; a < 2; ++a) {
            AxleInfo axle;
            axle.steering = a == 0;
            axle.motor = a == 1;
            for (const float x : {-1.0F, 1.0F}) {
                const std::string name = std::to_string(a) + (x < 0 ? "L" : "R");
                auto* col = GameObject::Create("Collider" + name, object->transform());
                col->transform()->SetLocalPosition(Vector3(x, 0.5F, a == 0 ? 1.5F : -1.5F));
                auto* collider = col->AddComponent<engine::WheelCollider>();
                collider->SetRadius(0.4F);
                auto* visual = GameObject::Create("Wheel" + name, object->transform());
                auto* wheel = visual->AddComponent<WheelGH>();
                wheel->col = collider;
                wheel->wheel = visual->transform();
                (x < 0 ? axle.leftWheel : axle.rightWheel) = wheel;
            }
            bot->axleInfos.push_back(axle);
        }
        object->SetActive(true);
        auto record = battle::testing::Record("Bot", 1);
        record->playerId = 905;
        record->speed = 72;
        view->SetInstantiationData(
            InstantiationDataBot::Create(record, BotBehaviours::Target, 0, 0, 1)->GetObjectArray());
        // The instantiation is called by hand, once the view carries its id and data, since the
        // controller takes its record from the view.
        ASSERT_TRUE(bot->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
        ASSERT_TRUE(bot->IsInitialized()) << log.Text();
        bot->SetIsAvailable(true);
        ASSERT_NE(Brain(), nullptr) << log.Text();
        Brain()->StopBotAICoroutines();
    }
    // Null when the brain is of another kind, so the check in Spawn proves both that a brain
    // exists and that it is the wheeled one.
    TankBotAIGH* Brain() const { return dynamic_cast<TankBotAIGH*>(bot->TankBot()); }
    // A contact in the middle of the hull's front face: z 2 is half the hull's length, and height
    // 0.5 lies within its 0.3 to 1.3. The normal points back at the car, as it would from
    // something standing ahead.
    engine::Collision BumpOn(GameObject& other) const {
        engine::Collision collision;
        collision.gameObject = &other;
        collision.transform = other.transform();
        collision.collider = other.GetComponent<engine::Collider>();
        collision.contacts.push_back(
            {bot->transform()->TransformPoint(Vector3(0, 0.5F, 2)), -Vector3::forward()});
        return collision;
    }
};

TEST_F(TankBotControllerGHUnderGrimHammer, TheMastersBotCarIsTunedUpKeepsItsMassAndEasesIntoItsBrainsAxes) {
    EXPECT_FLOAT_EQ(bot->CachedRigidbody()->mass(), MASS * TankBotControllerGH::MASS_FACTOR)
        << "heavier than a player's car, and not weighed down by the bot start";
    EXPECT_FLOAT_EQ(bot->engineTorque, 900);
    EXPECT_FLOAT_EQ(bot->stabilitySpeed, 3);
    EXPECT_TRUE(bot->axleInfos[0].leftWheel->col->gameObject()->activeSelf()) << "the owner's colliders work";
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Wheels not found.")) << "it rolls on wheel colliders";

    // Both axes of the brain jump to 1 while the controller's follow at their own rates: after 0.5
    // s the steering is at 0.5 * 0.5 = 0.25 and the throttle at 1 * 0.5 = 0.5. After 2 s in all
    // the steering has only just arrived, hence its tolerance, while the throttle has been held at
    // 1 for a second.
    Brain()->botXAxisControl = 1;
    Brain()->botYAxisControl = 1;
    t.TickSeconds(0.5);
    EXPECT_NEAR(bot->XAxisControl(), 0.25F, 0.02F) << "half a turn a second";
    EXPECT_NEAR(bot->YAxisControl(), 0.5F, 0.02F) << "the whole throttle a second";
    t.TickSeconds(1.5);
    EXPECT_NEAR(bot->XAxisControl(), 1, 0.02F);
    EXPECT_FLOAT_EQ(bot->YAxisControl(), 1);
    // From full ahead to full reverse is a way of 2, so one second covers half of it and the
    // throttle passes 0 instead of jumping to -1.
    Brain()->botYAxisControl = -1;
    t.TickSeconds(1);
    EXPECT_NEAR(bot->YAxisControl(), 0, 0.02F);
}

TEST_F(TankBotControllerGHUnderGrimHammer,
       ABumpOnSomethingTallWhileOnAPathStartsOneDetourGivenUpAfterFiveSeconds) {
    TankBotAIGH& brain = *Brain();
    const Vector3 own = bot->transform()->position();
    // The goal is straight ahead and well inside the ground. A path must be under way before the
    // bumps, as the last step of this test shows that without one nothing happens.
    brain.positionToMove = own + Vector3(0, 0, 40);
    ASSERT_TRUE(brain.FindPath());
    brain.Move(true);
    ASSERT_EQ(brain.CurrentWaypoint(), 1);

    // The kerb's top is 0.1 above the car's position, under the 0.2 of OBSTACLE_HEIGHT. The other
    // vehicle's top is 2 above it, tall enough, so only its layer can rule it out.
    GameObject* kerb = Block("Kerb", "Terrain", own + Vector3(0, 0.1F - 0.5F, 3), Vector3(4, 1, 0.5F));
    GameObject* car = Block("Car", "Enemy", own + Vector3(0, 1, 3), Vector3(2, 2, 1));
    bot->OnCollisionEnter(BumpOn(*kerb));
    bot->OnCollisionEnter(BumpOn(*car));
    EXPECT_FALSE(brain.isReverseMoved) << "a kerb is driven over, a vehicle is no obstacle to go round";

    // As tall as the vehicle above but on the terrain layer, so the layer alone makes the
    // difference.
    GameObject* wall = Block("Wall", "Terrain", own + Vector3(0, 1, 3), Vector3(4, 2, 0.5F));
    bot->OnCollisionEnter(BumpOn(*wall));
    ASSERT_TRUE(brain.isReverseMoved);
    EXPECT_FLOAT_EQ(brain.YAxisControl(), -0.75F) << "backing away";
    const Vector3 detour = brain.Path.corners()[0];
    // The car is shifted by 1 so that a detour worked out afresh would start from another place;
    // an unchanged first corner then proves that the second bump was ignored.
    bot->transform()->SetPosition(own + Vector3(1, 0, 0));
    bot->OnCollisionEnter(BumpOn(*wall));
    EXPECT_EQ(brain.Path.corners()[0], detour) << "no second detour while one runs";

    // 4.9 s and then 5.1 s after the bump, just either side of the 5 of REVERSE_SECONDS.
    t.TickSeconds(4.9);
    EXPECT_TRUE(brain.isReverseMoved);
    t.TickSeconds(0.2);
    EXPECT_FALSE(brain.isReverseMoved) << "given up";

    // The detour flag is down again and the wall is the same, so the empty path is the only thing
    // left to hold a new detour back.
    brain.Path.ClearCorners();
    bot->OnCollisionEnter(BumpOn(*wall));
    EXPECT_FALSE(brain.isReverseMoved) << "no path, no detour";
}

}  // namespace
