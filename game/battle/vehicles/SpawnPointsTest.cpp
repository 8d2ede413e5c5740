/*
 * Builds small maps of spawn points in memory and checks which point each request gives, first
 * without ships, then with ships spawned in a room, and last the raising of a point over another
 * vehicle. The basic map lays its points out so that x tells a point's index and z its list, and
 * tests read the choice off the position. The tests step the clock themselves, mostly by 2.5
 * seconds, to get past the rest time of two. Where the start is random, a request is repeated, so
 * that a rule has to hold from more than one starting point.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Places of a map: a registry object with the lists "0" and, when given, "1" of points along x, 200 apart.
class SpawnPointsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    // Team mode is the common ground; a deathmatch test sets its own mode before it builds its
    // map. The fixed seed makes the random draws the same on each run, so a failing draw can be
    // repeated.
    void SetUp() override {
        battle::testing::PastTheTutorial();
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Team);
        MiscTools::random->Seed(7);
    }

    static GameObject* Map(const std::string& name, std::vector<int> counts) {
        GameObject* root = GameObject::Create(name);
        // The object stays inactive while it is filled, so the registry starts up only in Start,
        // when its lists and points are there to be collected.
        root->SetActive(false);
        for (std::size_t team = 0; team < counts.size(); ++team) {
            GameObject* list = GameObject::Create(std::to_string(team), root->transform());
            for (int i = 0; i < counts[team]; ++i) {
                GameObject* point = GameObject::Create("Point" + std::to_string(i), list->transform());
                // The position encodes the origin of a point: index 2 of list "1" stands at (400,
                // 0, 1000). Several tests compare only x or only z because of this.
                point->transform()->SetPosition(Vector3(200.0f * i, 0, 1000.0f * team));
            }
        }
        root->AddComponent<SpawnPoints>();
        return root;
    }

    // Activation is the moment the registry wakes, so the mode and the expected log lines must be
    // prepared before this call.
    static SpawnPoints* Start(GameObject* root) {
        root->SetActive(true);
        return root->GetComponent<SpawnPoints>();
    }
};

// Both registries are put on the map for each mode, as on a map that serves both. The one whose
// name ending fits the mode must stay active and be the instance; the other must be switched off.
TEST_F(SpawnPointsTest, OnlyTheRegistryOfTheModeIsActiveAndRegistered) {
    struct Case {
        GameData::GameMode mode;
        const char* active;
    };
    for (const Case& c : {Case{GameData::GameMode::Team, "SpawnPoints_T"},
                          Case{GameData::GameMode::Deathmatch, "SpawnPoints_D"}}) {
        GameData::SetMode(c.mode);
        GameObject* team = Map("SpawnPoints_T", {2, 2});
        GameObject* deathmatch = Map("SpawnPoints_D", {3});
        // Both are activated by hand, so the registry of the other mode can be inactive in the
        // checks below only if it was switched off while starting.
        Start(team);
        Start(deathmatch);
        ASSERT_NE(SpawnPoints::Instance(), nullptr);
        EXPECT_EQ(SpawnPoints::Instance()->gameObject()->name(), c.active);
        EXPECT_EQ(team->activeSelf(), std::string(c.active) == "SpawnPoints_T");
        EXPECT_EQ(deathmatch->activeSelf(), std::string(c.active) == "SpawnPoints_D");
        engine::Object::Destroy(team);
        engine::Object::Destroy(deathmatch);
        // Destroyed objects go with the tick. Without it the old pair would still be there when
        // the next case builds its own, and the check for an empty instance would come too early.
        t.Tick();
        EXPECT_EQ(SpawnPoints::Instance(), nullptr);
    }
}

// Team mode needs both lists. The map has three points under "0" and no "1", and the list that
// does exist is not kept either: the collection stays empty as a whole.
TEST_F(SpawnPointsTest, AMissingTeamListIsAnErrorAndLeavesNoPoints) {
    SpawnPoints* points = Start(Map("SpawnPoints_T", {3}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "SpawnPoints Parent not found!"));
    EXPECT_TRUE(points->Points().empty());
    EXPECT_EQ(points->GetRandomPoint(0), nullptr);
    // Team 7 lies beyond any list, so the request has to check the team number before it indexes.
    EXPECT_EQ(points->GetRandomPoint(7), nullptr) << "a team without points gives none";
}

TEST_F(SpawnPointsTest, AHandedOutPointRestsTwoSecondsWhileAnotherIsFree) {
    SpawnPoints* points = Start(Map("SpawnPoints_T", {2, 1}));
    // Moves the clock past the rest time before the first request, so that no point can count as
    // just used.
    t.TickSeconds(5);
    Transform* first = points->GetRandomPoint(0);
    Transform* second = points->GetRandomPoint(0);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    // No time has passed since the first two requests, so both points of team 0 are resting and
    // only the fallback is left.
    Transform* third = points->GetRandomPoint(0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "There are no available spawn points!"));
    EXPECT_TRUE(third == first || third == second)
        << "with every point resting the start point is given anyway";
    // Slightly more than the rest time of 2 seconds, which frees both points at once.
    t.TickSeconds(2.1);
    // Two requests in a row must give two different points. Were one given twice, the set would
    // hold a single element and differ from the expected pair.
    std::set<Transform*> again{points->GetRandomPoint(0), points->GetRandomPoint(0)};
    EXPECT_EQ(again, (std::set<Transform*>{first, second})) << "rested points are free again";
    EXPECT_EQ(points->GetRandomPoint(1)->position().z, 1000.0f) << "team 1 gets a point of its own list";
}

// The lists differ in size on purpose: a start index drawn for the list of five, such as 3, would
// lie outside the list of one. The start must therefore be drawn from the list that was chosen.
TEST_F(SpawnPointsTest, DeathmatchDrawsTheListAndAStartInsideIt) {
    GameData::SetMode(GameData::GameMode::Deathmatch);
    SpawnPoints* points = Start(Map("SpawnPoints_D", {5, 1}));
    ASSERT_EQ(points->Points().size(), 2u);
    std::set<float> lists;
    for (int i = 0; i < 40; ++i) {
        // More than the rest time passes before each request, so the single point of the second
        // list is free again whenever that list is drawn.
        t.TickSeconds(2.5);
        Transform* point = points->GetRandomPoint(0);
        ASSERT_NE(point, nullptr);
        lists.insert(point->position().z);
    }
    EXPECT_EQ(lists, (std::set<float>{0.0f, 1000.0f})) << "both lists are drawn, whatever team is asked";
}

TEST_F(SpawnPointsTest, TheTutorialsFirstRequestGetsTheFirstPointOfTheFirstList) {
    // SetUp left the tutorial behind; an empty set of accomplished tutorials brings it back. The
    // map below is the deathmatch one although SetUp chose team mode, since the tutorial battle
    // decides the mode here.
    ProfileInfo::accomplishedTutorials->clear();
    ASSERT_TRUE(ProfileInfo::IsBattleTutorial()) << "the tutorial battle is a deathmatch";
    SpawnPoints* points = Start(Map("SpawnPoints_D", {3, 3}));
    // Team 1 is asked for, yet the expected point is (0, 0, 0), which belongs to list "0". The
    // first request of the tutorial thus ignores both the team and the draw.
    Transform* first = points->GetRandomPoint(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position(), Vector3(0, 0, 0));
    std::set<Transform*> later;
    for (int i = 0; i < 20; ++i) {
        t.TickSeconds(2.5);
        later.insert(points->GetRandomPoint(0));
    }
    EXPECT_GT(later.size(), 1u) << "later requests are drawn";
}

// Ships of the room in play near the points: a joining ship keeps both half-lengths plus 10 from every
// other; a ship placed later keeps its widened box clear of every other in play.
class SpawnPointsByBoundsTest : public SpawnPointsTest {
protected:
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    // Not owned here: StartBattleInRoom fills it in, and it is of use only while that battle runs.
    BattleController* controller = nullptr;

    void SetUp() override {
        // This override replaces the base one, so the base setup has to be called by hand, and
        // first: the battle starts in the mode it sets.
        SpawnPointsTest::SetUp();
        // The box test finds ships by their layers.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller))
            << log.Text();
    }
    // Lets go of the device before the fixture's members are destroyed, while the room server and
    // the container it was started with still exist.
    void TearDown() override { device.reset(); }

    // Spawns another player's ship and carries it through to being in play. The last check matters
    // because a ship that is not available would not block a point, and a test would then pass or
    // fail for the wrong reason.
    void ShipAt(int viewId, Vector3 position) {
        VehicleSpawnCall call = battle::testing::SpawnCall(viewId, "Ship");
        call.spawnPosition = position;
        ASSERT_TRUE(controller->VehicleSpawn(call.ToArgs()));
        battle::testing::FinishSpawns(t);
        // Vehicles are kept under the player's id, which the view id carries in its thousands:
        // 2001 / 1000 gives 2.
        VehicleController* ship = BattleController::AllVehicles()->at(viewId / 1000).get();
        ASSERT_NE(ship, nullptr);
        battle::testing::StreamInPlay(*ship);
        t.Tick();
        ASSERT_TRUE(ship->IsAvailable());
    }

    // A registry whose list "0" holds points at the given places, named "P" and their index.
    static SpawnPoints* StartAt(const std::vector<Vector3>& places) {
        GameObject* root = GameObject::Create("SpawnPoints_T");
        root->SetActive(false);
        for (int team = 0; team < 2; ++team) {
            GameObject* list = GameObject::Create(std::to_string(team), root->transform());
            // Both lists must exist in team mode, but only "0" is filled; for team 1 the condition
            // ends the loop before its first step.
            for (std::size_t i = 0; team == 0 && i < places.size(); ++i)
                GameObject::Create("P" + std::to_string(i), list->transform())
                    ->transform()
                    ->SetPosition(places[i]);
        }
        root->AddComponent<SpawnPoints>();
        return Start(root);
    }

    // The own ship, which also puts every ship on the layer of its side.
    void OwnShipAt(Vector3 position = Vector3(0, 0, 0)) {
        // View id 1001 belongs to player 1, this client's own player, so the ship becomes
        // MyVehicle. Tests that need it only for the layers put it at z = -5000, far from the
        // points.
        VehicleSpawnCall own = battle::testing::SpawnCall(1001, "Own");
        own.spawnPosition = position;
        ASSERT_TRUE(controller->VehicleSpawn(own.ToArgs()));
        battle::testing::FinishSpawns(t);
        ASSERT_NE(BattleController::MyVehicle(), nullptr);
    }
};

// The walk goes over four points: three of team 0, then one of team 1. The ship at x = 400 sits on
// the third, so four calls give the first, the second, the fourth and, after the wrap, the first
// again.
TEST_F(SpawnPointsByBoundsTest, TheForcedChoiceWalksEveryTeamsPointsAndSkipsAnOccupiedOne) {
    SpawnPoints* points = Start(Map("SpawnPoints_T", {3, 1}));
    const engine::Bounds body = *controller->VehicleBounds("06_DR_battle");
    OwnShipAt(Vector3(0, 0, -5000));
    ShipAt(2001, Vector3(400, 0, 0));
    std::vector<Vector3> chosen;
    for (int i = 0; i < 4; ++i)
        chosen.push_back(points->GetForcedRespawnPointByBounds(body)->position());
    EXPECT_EQ(chosen, (std::vector<Vector3>{Vector3(0, 0, 0), Vector3(200, 0, 0), Vector3(0, 0, 1000),
                                            Vector3(0, 0, 0)}))
        << "no rest between forced respawns; the occupied point is passed and the walk wraps";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Spawn point 'Point2' hasn't pass availability check. Skipping it..."));
    // Point names start anew in each list while the number in brackets counts across the lists:
    // Point0 of team 1 is the fourth of four.
    EXPECT_TRUE(log.Contains("Choose spawn point 'Point0'(4/4)."));
    EXPECT_TRUE(log.Contains("Choose spawn point 'Point1'(2/4)."));
}

// Each of the three points has a ship on it. The first call tries all three and falls back to
// where it began, x = 0; the second begins one point further on and falls back to x = 200.
TEST_F(SpawnPointsByBoundsTest, TheForcedChoiceStopsAfterOneRoundWhenNoPointPasses) {
    SpawnPoints* points = Start(Map("SpawnPoints_T", {2, 1}));
    const engine::Bounds body = *controller->VehicleBounds("06_DR_battle");
    OwnShipAt(Vector3(0, 0, -5000));
    ShipAt(2001, Vector3(0, 0, 0));
    ShipAt(3001, Vector3(200, 0, 0));
    ShipAt(4001, Vector3(0, 0, 1000));
    // Drops what the spawning of the ships logged, so that the three warnings counted below come
    // from the one round.
    log.Clear();
    EXPECT_EQ(points->GetForcedRespawnPointByBounds(body)->position(), Vector3(0, 0, 0))
        << "the point the round began with";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 3) << "each point is tried once";
    EXPECT_EQ(points->GetForcedRespawnPointByBounds(body)->position(), Vector3(200, 0, 0))
        << "the cursor goes on after it";
}

// Seen from the own ship at the origin, the point at z = -120 is the nearest by distance, but it
// lies behind. Of the two more than 100 ahead, (50, 0, 150) is about 158 away and the other 300,
// which gives the order of the first two answers.
TEST_F(SpawnPointsByBoundsTest, TheNearestFrontPointIsTheNearestFreeOneAheadOfTheOwnShip) {
    OwnShipAt();
    SpawnPoints* points = StartAt({Vector3(0, 0, -120), Vector3(0, 0, 300), Vector3(50, 0, 150)});
    t.TickSeconds(2.5);
    EXPECT_EQ(points->GetNearestFrontPoint(0)->position(), Vector3(50, 0, 150));
    EXPECT_EQ(points->GetNearestFrontPoint(0)->position(), Vector3(0, 0, 300)) << "the nearer one rests";
    EXPECT_EQ(points->GetNearestFrontPoint(0)->position(), Vector3(0, 0, 300))
        << "with none free, the farthest tried; a point behind is never a candidate";
}

// With nothing ahead, all three points become candidates at distances of 200, 30 and 80. The
// nearest is covered by the own ship, so the one 80 behind is taken.
TEST_F(SpawnPointsByBoundsTest, WithEveryPointBehindTheNearestFreeOfAllIsChosen) {
    OwnShipAt();
    // The point 30 behind lies under the own ship.
    SpawnPoints* points = StartAt({Vector3(0, 0, -200), Vector3(0, 0, -30), Vector3(0, 0, -80)});
    t.TickSeconds(2.5);
    EXPECT_EQ(points->GetNearestFrontPoint(0)->position(), Vector3(0, 0, -80));
}

// The lists exist but are empty, unlike the map with a missing list. Each way of asking must
// notice this before it draws an index or looks for a fallback.
TEST_F(SpawnPointsByBoundsTest, ARequestOnAMapWithoutPointsGivesNone) {
    SpawnPoints* points = StartAt({});
    const engine::Bounds body = *controller->VehicleBounds("06_DR_battle");
    EXPECT_EQ(points->GetNearestFrontPoint(0), nullptr);
    EXPECT_EQ(points->GetForcedRespawnPointByBounds(body), nullptr);
    EXPECT_EQ(points->GetForcedRespawnPoint(), nullptr);
    EXPECT_EQ(points->GetRandomPointByBounds(0, body, false), nullptr);
}

TEST_F(SpawnPointsByBoundsTest, AJoiningShipKeepsClearOfTheOthers) {
    SpawnPoints* points = Start(Map("SpawnPoints_T", {3, 1}));
    const engine::Bounds body = *controller->VehicleBounds("06_DR_battle");
    // Extents are half the size, so this is the half-length along z. For a half-length of 50 the
    // centres would have to stay 50 + 50 + 10 = 110 apart.
    const float half = body.extents().z;
    // Points 0 and 2 have a ship closer than both half-lengths + 10; point 1 is clear by half a unit.
    ShipAt(2001, Vector3(0, 0, 0));
    ShipAt(3001, Vector3(200 + 2 * half + 10.5f, 0, 0));
    ShipAt(4001, Vector3(400, 0, 2 * half + 9.5f));
    // Ten requests with random starts: beginning at point 0 or 2, the search has to move on to
    // point 1 each time.
    for (int i = 0; i < 10; ++i) {
        t.TickSeconds(2.5);
        Transform* point = points->GetRandomPointByBounds(0, body, true);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->position().x, 200.0f) << "only the point clear of every ship is given";
    }
}

// With a half-width of 20 the ship beside point 0 has its centre at 60 and its near side at 40,
// while the bare box at the point ends at 20. Only the widening makes the two touch, so the test
// fails if it is left out.
TEST_F(SpawnPointsByBoundsTest, ALaterShipKeepsItsWidenedBoxClear) {
    SpawnPoints* points = Start(Map("SpawnPoints_T", {2, 1}));
    const engine::Bounds body = *controller->VehicleBounds("06_DR_battle");
    OwnShipAt(Vector3(0, 0, -5000));
    // 50 wider on x: a ship 60 beside point 0 touches its box, one 300 beside point 1 does not.
    ShipAt(2001, Vector3(body.extents().x + 40, 0, 0));
    ShipAt(3001, Vector3(500, 0, 0));
    for (int i = 0; i < 10; ++i) {
        t.TickSeconds(2.5);
        Transform* point = points->GetRandomPointByBounds(0, body, false);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->position().x, 200.0f);
    }
    // Now the second point is taken as well. The pause that follows rules out rest as the cause,
    // so the error below is due to the ships alone.
    ShipAt(4001, Vector3(200, 0, 0));
    t.TickSeconds(2.5);
    points->GetRandomPointByBounds(0, body, false);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[SpawnPoints] There are no available spawn points!"));
    EXPECT_TRUE(log.Contains("[SpawnPoints] GetRandomPointByBounds")) << "the crash reporter hears of it";
}

// First one of two points is free and is found, then a ship is put on it too. The answer must turn
// to null, where GetRandomPointByBounds would give a fallback and log an error.
TEST_F(SpawnPointsByBoundsTest, TheFreePointSearchGivesNoneInsteadOfAnOccupiedPoint) {
    SpawnPoints* points = Start(Map("SpawnPoints_T", {2, 1}));
    const engine::Bounds body = *controller->VehicleBounds("06_DR_battle");
    OwnShipAt(Vector3(0, 0, -5000));
    ShipAt(2001, Vector3(0, 0, 0));
    t.TickSeconds(2.5);
    Transform* point = points->FindFreePointByBounds(0, body, false);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->position().x, 200.0f);
    ShipAt(3001, Vector3(200, 0, 0));
    // The point found above would otherwise still be resting, and null would prove nothing about
    // the ship on it.
    t.TickSeconds(2.5);
    EXPECT_EQ(points->FindFreePointByBounds(0, body, false), nullptr);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "There are no available spawn points!"))
        << "a caller that can wait is not an error";
}

// Each list has one point and the ship lies on that of list "0". When that list is drawn, the
// search must go on into the other list instead of falling back to the occupied point.
TEST_F(SpawnPointsByBoundsTest, ADeathmatchShipTakesAFreePointOfAnotherListWhenItsDrawnListIsFull) {
    GameData::SetMode(GameData::GameMode::Deathmatch);
    SpawnPoints* points = Start(Map("SpawnPoints_D", {1, 1}));
    const engine::Bounds body = *controller->VehicleBounds("06_DR_battle");
    OwnShipAt(Vector3(0, 0, -5000));
    ShipAt(2001, Vector3(0, 0, 0));
    for (int i = 0; i < 10; ++i) {
        t.TickSeconds(2.5);
        Transform* point = points->GetRandomPointByBounds(0, body, true);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->position().z, 1000.0f) << "whichever list is drawn";
    }
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "There are no available spawn points!"));
}

// Ships lie on both points, but the one at x = 200 is taken out of play. That point must be given
// each time, though the hull has not moved.
TEST_F(SpawnPointsByBoundsTest, AShipOutOfPlayLeavesALaterShipsPointFree) {
    SpawnPoints* points = Start(Map("SpawnPoints_T", {2, 1}));
    const engine::Bounds body = *controller->VehicleBounds("06_DR_battle");
    ShipAt(2001, Vector3(0, 0, 0));
    OwnShipAt(Vector3(200, 0, 0));
    // Player 1 is the own ship, which OwnShipAt has just placed on the second point.
    VehicleController* sunk = BattleController::AllVehicles()->at(1).get();
    ASSERT_TRUE(sunk && sunk->IsAvailable());
    sunk->SetIsAvailable(false);
    for (int i = 0; i < 4; ++i) {
        t.TickSeconds(2.5);
        Transform* point = points->GetRandomPointByBounds(0, body, false);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->position().x, 200.0f) << "the sunk ship at point 1 blocks nothing";
    }
    EXPECT_FALSE(log.Contains("There are no available spawn points!"));
}

// On a client that has just joined, the others' ships stay where they appeared until their spawn ends, while
// their owners' states already say where they sail: a joining ship measures them by those states.
TEST_F(SpawnPointsByBoundsTest, AJoiningShipMeasuresTheOthersWhereTheirOwnersSayTheyAre) {
    SpawnPoints* points = Start(Map("SpawnPoints_T", {2, 1}));
    const engine::Bounds body = *controller->VehicleBounds("06_DR_battle");
    struct Clone {
        int viewId;
        Vector3 appeared;
        Vector3 sails;
    };
    // The first appeared on point 0 and has left it; the second appeared far off and now lies on point 1.
    const Clone clones[] = {{2001, Vector3(0, 0, 0), Vector3(0, 0, -600)},
                            {3001, Vector3(0, 0, -3000), Vector3(200, 0, 0)}};
    for (const Clone& clone : clones) {
        VehicleSpawnCall call = battle::testing::SpawnCall(clone.viewId, "Ship");
        call.spawnPosition = clone.appeared;
        // The spawns are left unfinished here, unlike in ShipAt, so the clones stay uninitialized
        // and their transforms remain where they appeared.
        ASSERT_TRUE(controller->VehicleSpawn(call.ToArgs()));
    }
    t.Tick();
    for (const Clone& clone : clones) {
        VehicleController* ship = BattleController::AllVehicles()->at(clone.viewId / 1000).get();
        ASSERT_NE(ship, nullptr);
        // The state is a plain row of values read by position, so order and types must match what
        // the vehicle's stream expects. The first value is the place the owner reports.
        engine::rooms::Array state{BattleValues::FromVector3(clone.sails), engine::rooms::Value(0.0F),
                                   BattleValues::FromVector3(Vector3()), engine::rooms::Value(true),
                                   BattleValues::FromVector3(Vector3())};
        engine::rooms::Stream stream(state);
        ship->OnPhotonSerializeView(stream, {2, 0, ship->PhotonView()});
        ASSERT_FALSE(ship->IsInitialized()) << "the clone has not followed its owner yet";
        EXPECT_EQ(ship->transform()->position(), clone.appeared);
    }
    // The two ways of measuring give opposite answers. By the transforms point 0 is taken and
    // point 1 free; by the reported states the first ship is 600 away from point 0 and the second
    // lies on point 1.
    Transform* point = points->GetRandomPointByBounds(0, body, true);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->position().x, 0.0f) << "point 0 is free, point 1 taken";
    EXPECT_FALSE(log.Contains("There are no available spawn points!"));
}

// Outside the naval title a spawned vehicle keeps others its free distance away: 5 m in the animal title,
// else twice its body mesh's diagonal.
TEST_F(SpawnPointsByBoundsTest, OutsideTheNavalTitleAVehicleKeepsOthersItsFreeDistanceAway) {
    ShipAt(2001, Vector3(0, 0, 0));
    const VehicleController* other = BattleController::AllVehicles()->at(2).get();
    const float free = other->MinDistanceToVehicleWhenSpawn();
    // The expected distance depends on the title the tests run for. In the naval one it is 0, so
    // there is no distance to step inside and the rest of the test does not apply.
    if (GameData::IsGame(Game::DeepReign)) {
        EXPECT_EQ(free, 0) << "ships keep their distance by their body boxes";
        return;
    }
    EXPECT_GT(other->BodyMeshBounds().size().magnitude(), 0);
    EXPECT_FLOAT_EQ(
        free, GameData::IsGame(Game::BeastQuarrels) ? 5.0F : 2 * other->BodyMeshBounds().size().magnitude());
    GameObject* point = GameObject::Create("Point");
    // The ship stands at the origin, so z is the distance itself. With a free distance of 5 the
    // point is tried at 4.5, too near, and then at 5.5, clear.
    point->transform()->SetPosition(Vector3(0, 0, free * 0.9F));
    EXPECT_FALSE(SpawnPoints::FastCheckPointAccessibility(*point->transform()));
    point->transform()->SetPosition(Vector3(0, 0, free * 1.1F));
    EXPECT_TRUE(SpawnPoints::FastCheckPointAccessibility(*point->transform()));
}

}  // namespace

namespace {

// Needs no room and no battle: the probe below a point works on colliders and layers, so plain
// boxes can stand for vehicles and scenery.
class SafeSpawnTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    void SetUp() override { ASSERT_TRUE(engine::ProjectLayers::Load()); }

    // A 10 m wide, 2 m high box on the layer, with a vehicle on it when asked.
    static GameObject* Box(const char* name, const char* layer, Vector3 center, bool vehicle) {
        // The position given is the middle of the box. It is 2 high, so its top lies 1 above the
        // centre.
        GameObject* object = GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(center);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 2, 10));
        if (vehicle)
            object->AddComponent<VehicleController>();
        return object;
    }
};

// The probe starts 4 above the point and reaches 5 down, which is 1 below a point at height 0.
// Tops at -0.5 and -0.9 are within reach, one at -1.5 is not, and the scenery at -0.5 is within
// reach but is no vehicle.
TEST_F(SafeSpawnTest, APointOverAnotherVehicleIsRaisedWithAWarning) {
    struct Case {
        const char* what;
        float belowTop;
        bool vehicle;
        bool raised;
    };
    for (const Case& c :
         {Case{"a vehicle just below", -0.5F, true, true}, Case{"a vehicle 0.9 m below", -0.9F, true, true},
          Case{"a vehicle beyond the probe", -1.5F, true, false},
          Case{"scenery below", -0.5F, false, false}}) {
        log.Clear();
        // The table gives the height of the top, hence the 1 taken off for the centre: a top at
        // -0.5 puts the centre at -1.5.
        GameObject* below =
            Box("Below", c.vehicle ? "Enemy" : "Terrain", Vector3(0, c.belowTop - 1, 0), c.vehicle);
        GameObject* ship = GameObject::Create("Vehicle_7");
        ship->transform()->SetPosition(Vector3(0, 0, 0));
        EXPECT_EQ(SpawnPoints::CorrectPointForSafeSpawn(*ship->transform()), c.raised) << c.what;
        EXPECT_FLOAT_EQ(ship->transform()->position().y, c.raised ? 4.0F : 0.0F) << c.what;
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "Точка спауна уже занята, приподнимаем танк"),
                  c.raised)
            << c.what;
        engine::Object::Destroy(below);
        engine::Object::Destroy(ship);
        // Lets the destroyed box go; otherwise it would still lie under the point of the next
        // case.
        t.Tick();
    }
}

// The vehicle's own box spans heights -1 to 1, well within the probe's way from 4 down to -1. It
// must be passed over because it belongs to the vehicle at the point, or each vehicle would lift
// itself.
TEST_F(SafeSpawnTest, TheVehicleStandingAtThePointIsNotAnother) {
    GameObject* ship = Box("Vehicle_3", "Player", Vector3(0, 0, 0), true);
    EXPECT_FALSE(SpawnPoints::CorrectPointForSafeSpawn(*ship->transform()));
    EXPECT_FLOAT_EQ(ship->transform()->position().y, 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << log.Text();
}

}  // namespace
