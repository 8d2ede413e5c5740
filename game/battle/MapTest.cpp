/*
 * Tests the Map script on a small map built from a JSON template whose sizes give round numbers.
 * The first fixture covers registration, the accessors, the out-of-map objects, random ground
 * points and the graphics reset, with no vehicle present. The second starts a battle in a room and
 * adds the map before any vehicle appears, because the local vehicle's appearance is what starts
 * the grid fader. Its tests move or remove the vehicle, let one fader period pass in real time,
 * and read the result from the grid's material.
 */
#include "game/battle/Map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rooms/RoomServer.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A map whose grid is 200 by 100 in half-extent (x by z), centred on the origin like its play area, a box
// 400 by 100 by 200 resting on a ground slab whose top is at y = 0.
constexpr const char* kMap = R"({"name": "Map",
  "components": [{"type": "Map", "fields": {"outlineGrid": "Map/Grid", "mapCenter": "Map/Center",
    "mapCollider": "Map/Area", "cameraClippingDistance": 900, "isDark": true}}],
  "children": [
    {"name": "Grid", "components": [{"type": "MeshRenderer", "fields": {"meshSize": [400, 10, 200],
      "shader": "Grid", "color": [0, 1, 0.5, 1]}}]},
    {"name": "Center"},
    {"name": "Area", "position": [0, 50, 0],
      "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [400, 100, 200]}}]},
    {"name": "Ground", "position": [0, -5, 0], "layer": 12,
      "components": [{"type": "BoxCollider", "fields": {"size": [1000, 10, 1000]}}]}]})";

class MapTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    std::unique_ptr<engine::Template> mapTemplate = engine::Template::Parse("Map", kMap);

    // Each call makes a fresh copy of the template. The copy is renamed only after it has been
    // instantiated, so a map that reports itself while awaking still carries the "(Clone)" name.
    Map* AddMap() {
        GameObject* object = engine::Instantiate(mapTemplate.get());
        object->SetName("Map");
        return object->GetComponent<Map>();
    }
    static engine::MeshRenderer* Grid(Map* map) {
        return map->transform()->Find("Grid")->gameObject()->GetComponent<engine::MeshRenderer>();
    }
    // Reads the alpha from the material's colour, where the fader's work ends up, rather than from
    // any state of the Map.
    static float GridAlpha(Map* map) { return Grid(map)->material()->GetColor("_Color").a; }
};

TEST_F(MapTest, TheSceneFieldsReachTheAccessorsAndAnEmptySceneAnswersNone) {
    EXPECT_EQ(Map::Instance(), nullptr);
    EXPECT_EQ(Map::MapCenter(), nullptr);
    EXPECT_EQ(Map::MapCenterPos(), Vector3::zero());
    EXPECT_FALSE(Map::IsDark());

    Map* map = AddMap();
    t.Tick();
    EXPECT_EQ(Map::Instance(), map);
    EXPECT_EQ(Map::MapCenter(), map->transform()->Find("Center"));
    EXPECT_TRUE(Map::IsDark());
    EXPECT_EQ(map->CameraClippingDistance(), 900);
    EXPECT_EQ(Map::OutOfMapCol(), nullptr) << "this title's maps need not have them";
    // No object tagged as out of map exists here, so the position falls back to zero. The tagged
    // case further down gives it a value of its own.
    EXPECT_EQ(Map::MapCenterPos(), Vector3::zero());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.Text();
    // The logged 84 is the root of the squared offset 7000, about 83.67, rounded.
    EXPECT_TRUE(log.Contains("[Map] The play area is 400 by 200; the edge grid shows past 84."))
        << log.Text();

    engine::Object::Destroy(map->gameObject());
    t.Tick();
    EXPECT_EQ(Map::Instance(), nullptr);
}

TEST_F(MapTest, TheGridStartsToShowAtSevenTenthsOfItsInnerHalfWidthSquared) {
    // min(200 - 80, 100) = 100: the grid shows past 7000 squared and is opaque from 14000.
    Map* map = AddMap();
    t.Tick();
    EXPECT_FLOAT_EQ(map->Offset(), 7000);
    // The roots turn the squared limits back into distances. The fader test's positions 83 and 84,
    // and 118 and 118.5, lie on either side of these two values.
    EXPECT_NEAR(std::sqrt(map->Offset()), 83.67f, 0.01f);
    EXPECT_NEAR(std::sqrt(2 * map->Offset()), 118.32f, 0.01f);
}

TEST_F(MapTest, ASecondMapIsRefusedAndTheFirstStays) {
    Map* first = AddMap();
    Map* second = AddMap();
    t.Tick();
    EXPECT_EQ(Map::Instance(), first);
    // The message names the newcomer as Map(Clone), which shows that it is refused during its own
    // awakening, before AddMap renames it. The first map already has its final name.
    EXPECT_TRUE(
        log.Contains("Awaking Map(Clone) (Map) '/Map(Clone)', found another instance on scene: '/Map'!"))
        << log.Text();
    EXPECT_EQ(log.Count(engine::LogType::Error), 1) << log.Text();

    // Destroying the refused map must not clear the registration, which belongs to the first one.
    engine::Object::Destroy(second->gameObject());
    t.Tick();
    EXPECT_EQ(Map::Instance(), first) << "the refused map leaves the registered one alone";
}

TEST_F(MapTest, OnlyTheTitlesThatNeedThemReportMissingOutOfMapObjects) {
    struct Case {
        Game title;
        bool reports;
    };
    // The lists are compared whole, so the order of the reports counts too: the out-of-map object
    // first, then the warning one, then the respawn one.
    const std::vector<std::string> missing = {"Missing \"outOfMapCol\"", "Missing \"outOfMapWarningCol\"",
                                              "Missing \"outOfMapRespawnCol\""};
    Map* map = AddMap();
    t.Tick();
    for (const Case& c :
         {Case{Game::DeepReign, false}, Case{Game::Velmora, false}, Case{Game::GrimHammer, false},
          Case{Game::HoverLance, false}, Case{Game::RotorQuarrel, false}, Case{Game::CinderVale, true},
          Case{Game::SkyLancer, true}, Case{Game::BeastQuarrels, true}, Case{Game::CloudDuelist, true}}) {
        // A new capture for each title keeps the errors of one case from being counted in the
        // next. Nothing in this scene carries the tags, so a title that requires the objects
        // reports all three.
        engine::testing::LogCapture titleLog;
        map->FindOutOfMapObjects(c.title);
        std::vector<std::string> errors;
        for (const auto& entry : titleLog.Lines())
            if (entry.type == engine::LogType::Error)
                errors.push_back(entry.message);
        EXPECT_EQ(errors, c.reports ? missing : std::vector<std::string>{}) << static_cast<int>(c.title);
    }
}

TEST_F(MapTest, TheTaggedOutOfMapObjectsGiveTheirCollidersAndTheCentre) {
    Map* map = AddMap();
    struct Tagged {
        const char* tag;
        engine::Collider* (*accessor)();
    };
    std::vector<engine::Collider*> colliders;
    for (const Tagged& tagged : {Tagged{Map::OUT_OF_MAP_TAG, &Map::OutOfMapCol},
                                 Tagged{Map::OUT_OF_MAP_WARNING_TAG, &Map::OutOfMapWarningCol},
                                 Tagged{Map::OUT_OF_MAP_RESPAWN_TAG, &Map::OutOfMapRespawnCol}}) {
        GameObject* object = GameObject::Create(tagged.tag);
        object->SetTag(tagged.tag);
        // The z coordinate is the number of colliders stored so far, giving 0, 1 and 2. Only the
        // first object, the one tagged as out of map, stands at (5, 0, 0), so the centre position
        // checked below can come from no other.
        object->transform()->SetPosition(Vector3(5, 0, static_cast<float>(colliders.size())));
        colliders.push_back(object->AddComponent<engine::BoxCollider>());
    }
    // Called directly once the tagged objects exist. This title requires all three, so a log
    // without errors also shows that each one was found.
    map->FindOutOfMapObjects(Game::CinderVale);
    EXPECT_EQ(Map::OutOfMapCol(), colliders[0]);
    EXPECT_EQ(Map::OutOfMapWarningCol(), colliders[1]);
    EXPECT_EQ(Map::OutOfMapRespawnCol(), colliders[2]);
    EXPECT_EQ(Map::MapCenterPos(), Vector3(5, 0, 0));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.Text();
}

TEST_F(MapTest, ARandomPointOnTheMapLiesOnTheGroundInsideThePlayArea) {
    Map* map = AddMap();
    t.Tick();
    // A fixed seed comes before the draws, so that the spread check below does not depend on
    // chance from run to run.
    MiscTools::random->Seed(11);
    float spreadX = 0;
    for (int i = 0; i < 50; ++i) {
        const Vector3 point = map->FindRandomPointOnMap();
        // The limits are the half sizes of the 400 by 200 play area. The ground slab reaches 500
        // each way, so a point drawn outside the area would still find ground and has to be caught
        // here.
        EXPECT_LE(std::fabs(point.x), 200.0f);
        EXPECT_LE(std::fabs(point.z), 100.0f);
        EXPECT_NEAR(point.y, 0.0f, 1e-3f) << "the ground's top, not the play area it starts in";
        spreadX = std::max(spreadX, std::fabs(point.x));
    }
    // Points that stay within their limits could still all sit near the centre. At least one has
    // to lie in the outer half of the x range.
    EXPECT_GT(spreadX, 100.0f);

    map->transform()->Find("Ground")->gameObject()->SetActive(false);
    EXPECT_EQ(map->FindRandomPointOnMap(), Vector3::zero()) << "nothing below";
}

TEST_F(MapTest, TheLocalVehicleAppearingResetsTheGraphicsLevelInTheBattleTutorialOnly) {
    Settings::DefaultGraphicsLevel();
    const int32_t deviceDefault = Settings::GraphicsLevel();
    // Picks a level that differs from the device's default, or a reset could not be told from no
    // change: a default of 4 gives 0, any other gives 4.
    const int32_t chosen = deviceDefault == 4 ? 0 : 4;
    AddMap();
    t.Tick();
    struct Case {
        bool tutorial;
        int32_t level;
    };
    for (const Case& c : {Case{false, chosen}, Case{true, deviceDefault}}) {
        // The battle tutorial counts as running while it is not marked as accomplished, hence the
        // negation.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = !c.tutorial;
        // Set again for each case, so that both start from the chosen level and the event alone
        // can bring back the default.
        Settings::SetGraphicsLevel(chosen);
        Dispatcher::Send<EventId::MainTankAppeared>();
        EXPECT_EQ(Settings::GraphicsLevel(), c.level) << c.tutorial;
    }
}

// The local vehicle in a battle room, so that the map's fader has a vehicle to follow.
class MapFaderTest : public MapTest {
protected:
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    Map* map = nullptr;

    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller)) << log.Text();
        // The map has to be there before a vehicle is spawned: the fader starts on the appearance
        // event, and a map added later would miss it.
        map = AddMap();
        t.Tick();
    }
    // Ends the device while the server, the container and the engine are still alive.
    void TearDown() override { device.reset(); }

    // Spawns the local player's vehicle at the given place and waits for the spawn to finish. A
    // refused spawn fails the test without stopping it, so the returned vehicle may be null.
    VehicleController* Appear(Vector3 at = Vector3::zero()) {
        VehicleSpawnCall call = battle::testing::SpawnCall(1001, "Me");
        call.spawnPosition = at;
        EXPECT_TRUE(controller->VehicleSpawn(call.ToArgs()));
        battle::testing::FinishSpawns(t);
        return BattleController::MyVehicle();
    }
    // Keeps z at 0, so the horizontal distance from the grid's centre is simply x. The height is
    // there to show that it has no influence.
    static void MoveTo(VehicleController* vehicle, float x, float y = 0) {
        vehicle->transform()->SetPosition(Vector3(x, y, 0));
    }
    // Lasts 0.12 seconds against a fader period of 0.1, so at least one look of a running fader
    // falls inside it.
    void Period() { t.TickSeconds(Map::GRID_FADER_PERIOD + 0.02); }
};

TEST_F(MapFaderTest, TheGridFadesInWithTheHorizontalDistanceFromItsCentre) {
    VehicleController* me = Appear();
    ASSERT_NE(me, nullptr);
    struct Case {
        float x;
        float height;
        bool shown;
        float alpha;
    };
    // Alpha is (x * x - 7000) / 7000, held between 0 and 1. At 84 it is 56 / 7000 = 0.008, at 118
    // it is 6924 / 7000 = 0.989, and 118.5 squared is already past 14000, so it is 1. The case at
    // 100 stands 500 high and still gives 3000 / 7000. The last case returns to 50 to show that a
    // fully visible grid is hidden again.
    for (const Case& c :
         {Case{0, 0, false, 0}, Case{83, 0, false, 0}, Case{84, 0, true, (84 * 84 - 7000) / 7000.0f},
          Case{100, 500, true, 3000 / 7000.0f}, Case{118, 0, true, (118 * 118 - 7000) / 7000.0f},
          Case{118.5f, 0, true, 1}, Case{400, 0, true, 1}, Case{50, 0, false, 0}}) {
        MoveTo(me, c.x, c.height);
        Period();
        EXPECT_EQ(map->IsOutlineGridActivated(), c.shown) << c.x;
        EXPECT_EQ(Grid(map)->enabled(), c.shown) << c.x;
        EXPECT_NEAR(GridAlpha(map), c.alpha, 1e-4f) << c.x;
        const engine::Color color = Grid(map)->material()->GetColor("_Color");
        EXPECT_EQ(color.g, 1.0f) << "the grid keeps its colour";
    }
}

TEST_F(MapFaderTest, TheFaderRunsOnRealTimeWhileTheGameIsPaused) {
    VehicleController* me = Appear();
    // A scale of 0 stops game time, so a fader waiting in game time would never take its next
    // look. The scale goes back to 1 before the check, so it does not stay at 0 after this test.
    engine::Time::SetTimeScale(0);
    MoveTo(me, 400);
    Period();
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(GridAlpha(map), 1.0f);
}

TEST_F(MapFaderTest, AReconnectionFreezesTheGridUntilTheVehicleIsBack) {
    VehicleController* me = Appear();
    MoveTo(me, 100);
    Period();
    // At a distance of 100 the alpha is 3000 / 7000, about 0.43. A value strictly between the
    // limits lets a frozen grid be told from one that was hidden or fully shown.
    const float halfVisible = GridAlpha(map);
    ASSERT_GT(halfVisible, 0.0f);
    ASSERT_LT(halfVisible, 1.0f);

    // The lost room's ships go; the grid keeps its look until the vehicle is spawned again.
    Dispatcher::Send<EventId::BeforeReconnecting>();
    t.Tick();
    Period();
    Period();
    EXPECT_EQ(BattleController::MyVehicle(), nullptr);
    EXPECT_EQ(GridAlpha(map), halfVisible);
    EXPECT_TRUE(map->IsOutlineGridActivated());

    // The new vehicle starts at 400, far past full opacity, so an alpha of 1 can only come from a
    // fader that is running again.
    ASSERT_NE(Appear(Vector3(400, 0, 0)), nullptr) << log.Text();
    Period();
    EXPECT_EQ(GridAlpha(map), 1.0f) << "the fader runs again once the vehicle is back";
}

TEST_F(MapFaderTest, ACancelledFaderStaysStoppedWithALocalVehicleAround) {
    VehicleController* me = Appear();
    MoveTo(me, 100);
    Period();
    const float halfVisible = GridAlpha(map);
    Dispatcher::Send<EventId::BeforeReconnecting>();
    ASSERT_EQ(BattleController::MyVehicle(), nullptr);
    // A local vehicle is there again at the fader's next look, unannounced: only an appearance restarts it.
    VehicleController* standIn = GameObject::Create("StandIn")->AddComponent<VehicleController>();
    standIn->data = battle::testing::Record("Me");
    controller->SetMainVehicle(standIn);
    MoveTo(standIn, 400);
    Period();
    EXPECT_EQ(GridAlpha(map), halfVisible);
    Dispatcher::Send<EventId::MainTankAppeared>();
    Period();
    EXPECT_EQ(GridAlpha(map), 1.0f);
}

TEST_F(MapFaderTest, TheFaderEndsWithTheLocalVehicle) {
    VehicleController* me = Appear();
    MoveTo(me, 100);
    Period();
    const float before = GridAlpha(map);
    // The vehicle goes without a reconnection event, so the fader has to notice by itself that it
    // is gone. It then leaves the grid as it was, still active and with the same alpha, instead of
    // hiding it.
    engine::Object::Destroy(me->gameObject());
    t.Tick();
    Period();
    EXPECT_EQ(BattleController::MyVehicle(), nullptr);
    EXPECT_EQ(GridAlpha(map), before);
    EXPECT_TRUE(map->IsOutlineGridActivated());
}

}  // namespace
