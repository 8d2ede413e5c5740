/*
 * Steps the wheeled bot's brain by hand on a real navigation mesh and checks the axes, corners and
 * flags it leaves behind. SetUp lays the field, the tunables and the mesh before the brain is
 * started, because Init depends on the tunables and FindPath on the mesh. PathWithCorner plans a
 * straight path, takes the step past its start and then swaps the second corner, so a corner can
 * lie anywhere round the car. After that a test calls Move or ReverseApply once or twice and reads
 * the result. The car is put in place with SetPosition, which keeps the expected numbers exact.
 */
#include "game/battle/bots/TankBotAIGH.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotSettingsGH.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/data/GameData.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A flat field 100 x 100 round (-40, 0, -40), clear of the room's two ships, with its ground navigation
// mesh; on it a bot car at the field's middle facing north (+z), its shots stopped by "Terrain". Its throttle
// levels are told apart: 0.2 for a corner far to a side, 0.6 close to it, 0.4 behind, 0.1 behind with
// something ahead.
class TankBotAIGHTest : public battle::testing::TwoShipsInRoom<> {
protected:
    const Vector3 at{-40, 0, -40};
    BotSettingsGH* settings = nullptr;
    TankController* tank = nullptr;
    std::unique_ptr<TankBotAIGH> brain;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth(0, 1);
        // A failed ASSERT inside SpawnBoth returns only from SpawnBoth, so SetUp has to stop by
        // itself before it touches the ships.
        if (HasFatalFailure())
            return;
        // The cast gives both entries one type, which a braced list in a range-for needs. Without
        // gravity the ships do not fall while the test's clock ticks.
        for (VehicleController* ship : {static_cast<VehicleController*>(mine), other})
            ship->CachedRigidbody()->SetUseGravity(false);
        GameData::gameModes = {GameData::GameMode::Deathmatch};
        GameData::SetMode(GameData::GameMode::Deathmatch);
        settings = GameObject::Create("BotSettings")->AddComponent<BotSettingsGH>();
        // Squared: a corner at (0.5, 0, 0.5) gives 0.5 and counts as reached, one at (2, 0, 2)
        // gives 8 and does not.
        settings->clearWaypointSqrDistance = 1;
        settings->yAxisControlWaypointFarX = 0.2F;
        settings->yAxisControlWaypointCloseX = 0.6F;
        settings->yAxisControlWaypointBack = 0.4F;
        settings->yAxisControlObstacle = 0.1F;

        // The block is 1 thick and centred half a unit down, so its top is at height 0, where the
        // car stands. It must exist before the mesh is built from the scene.
        Block("Field", "Terrain", at + Vector3(0, -0.5F, 0), Vector3(100, 1, 100));
        const std::map<std::string, engine::Bounds> cars{
            {"01_GH_bot", engine::Bounds(Vector3(), Vector3(2.6F, 2.2F, 6))}};
        ASSERT_TRUE(MapNavMesh::Build(*engine::SceneManager::GetActiveScene(), cars, Game::GrimHammer));

        auto* object = GameObject::Create("Car");
        object->SetLayer(engine::LayerMask::NameToLayer("Bot1"));
        object->transform()->SetPosition(at);
        tank = object->AddComponent<TankController>();
        tank->data = std::make_shared<TankData>();
        tank->data->playerId = 905;
        tank->SetHitMask(engine::LayerMask::GetMask({"Terrain"}));
        brain = std::make_unique<TankBotAIGH>(*tank);
        ASSERT_TRUE(brain->Init(BotBehaviours::Target));
        // The car gets a plain pointer while the fixture keeps the ownership, so the brain has to
        // live as long as the car is ticked.
        tank->SetBotAI(brain.get());
        t.Tick();
    }
    void TearDown() override {
        // The brain refers to the car, so it goes before the base class takes the scene down. The
        // mesh data is shared by the whole process and would otherwise still be there for the next
        // test.
        brain.reset();
        engine::NavMesh::RemoveAllNavMeshData();
        TwoShipsInRoom::TearDown();
    }

    static GameObject* Block(const std::string& name, const char* layer, Vector3 centre, Vector3 size) {
        auto* object = GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }
    // A path from where the car stands to a point far ahead whose second corner is then put at `corner`
    // (from the car); the first step passes the path's start, under the car.
    void PathWithCorner(Vector3 corner) {
        // Nothing stands between the car and a goal 30 ahead, so the path has just its start and
        // its end.
        brain->positionToMove = at + Vector3(0, 0, 30);
        ASSERT_TRUE(brain->FindPath());
        ASSERT_EQ(brain->Path.corners().size(), 2u);
        brain->Move(true);
        ASSERT_EQ(brain->CurrentWaypoint(), 1);
        // Only the stored corner changes and nothing is planned again, so the corner need not be
        // one the planner would give.
        brain->Path.SetCorner(1, at + corner);
    }
    Vector3 Corner(std::size_t i) const { return brain->Path.corners().at(i); }
    ::testing::AssertionResult Axes(float x, float y) const {
        if (std::abs(brain->XAxisControl() - x) < 0.01F && std::abs(brain->YAxisControl() - y) < 0.01F)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "axes " << brain->XAxisControl() << ", "
                                             << brain->YAxisControl() << " for " << x << ", " << y;
    }
    static engine::Collision Bump(Vector3 point) {
        engine::Collision collision;
        // The normal is the same in every bump, so the tests differ only in where the contact
        // lies.
        collision.contacts.push_back({point, Vector3::up()});
        return collision;
    }
};

TEST_F(TankBotAIGHTest, TheThrottleFollowsTheCornersSideAndAClimbDrivesAtFullThrottleWhereverItLies) {
    struct Case {
        const char* what;
        Vector3 corner;
        float pitch;
        bool wallAhead;
        float x;
        float y;
    };
    // These place a corner 20 away and 10 degrees to the right: sin 10 is 0.174 and cos 10 is
    // 0.985, so the expected turn is 1.65 * 0.174 = 0.287.
    const float close = std::sin(engine::Mathf::Deg2Rad * 10);
    const float far = std::cos(engine::Mathf::Deg2Rad * 10);
    // At 45 degrees the turn would be 1.65 * 0.707 = 1.17, and the limit of 1 is expected. The two
    // climbs stand on either side of the steepness that matters: at 6 degrees full throttle wins
    // even with a wall ahead, at 4 degrees the corner's side still decides.
    for (const Case& c : {
             Case{"straight ahead", {0, 0, 20}, 0, false, 0, 1},
             Case{"a little to the right", {20 * close, 0, 20 * far}, 0, false, 1.65F * close, 0.6F},
             Case{"far to the left", {-20, 0, 20}, 0, false, -1, 0.2F},
             Case{"square to the right", {20, 0, 0}, 0, false, 1, 0.4F},
             Case{"behind", {0, 0, -20}, 0, false, 0, 0.4F},
             Case{"behind, a wall ahead", {0, 0, -20}, 0, true, 0, 0.1F},
             Case{"behind on a climb", {0, 0, -20}, -6, true, 0, 1},
             Case{"far to the left on a gentle climb", {-20, 0, 20}, -4, false, -1, 0.2F},
         }) {
        SCOPED_TRACE(c.what);
        tank->transform()->SetRotation(engine::Quaternion::Euler(c.pitch, 0, 0));
        // The wall covers heights 1 to 3 and begins 2.5 ahead, so a level ray lifted by 1.5 and 4
        // long meets it.
        GameObject* wall =
            c.wallAhead ? Block("Wall", "Terrain", at + Vector3(0, 2, 3), Vector3(4, 2, 1)) : nullptr;
        t.Tick();
        ASSERT_NO_FATAL_FAILURE(PathWithCorner(c.corner));
        brain->Move(true);
        EXPECT_TRUE(Axes(c.x, c.y));
        // Removed at once, or the wall would still stand in front of the car in the next case.
        if (wall != nullptr)
            engine::Object::DestroyImmediate(wall);
    }
}

TEST_F(TankBotAIGHTest, ACornerCloseBesideOrJustAheadIsPushedTenAheadOnceUntilACornerIsReached) {
    struct Case {
        Vector3 corner;
        bool pushed;
    };
    // The cases lie just inside and just outside each edge of the box: 7 against 7.2 to the side,
    // 3 against 3.2 ahead, -4 against -4.2 behind. The last one is inside the box but already
    // reached, so it is passed and not pushed.
    for (const Case& c :
         {Case{{7, 0, 3}, true}, Case{{-7, 0, -4}, true}, Case{{2, 0, 2}, true}, Case{{7.2F, 0, 0}, false},
          Case{{0, 0, 3.2F}, false}, Case{{-2, 0, -4.2F}, false}, Case{{0.5F, 0, 0.5F}, false}}) {
        SCOPED_TRACE(::testing::Message() << c.corner.x << ", " << c.corner.z);
        ASSERT_NO_FATAL_FAILURE(PathWithCorner(c.corner));
        brain->Move(true);
        EXPECT_EQ(Corner(1), at + c.corner + (c.pushed ? Vector3(0, 0, 10) : Vector3()));
        EXPECT_EQ(brain->isWaypointCorrection, c.pushed);
    }

    ASSERT_NO_FATAL_FAILURE(PathWithCorner(Vector3(3, 0, 0)));
    brain->Move(true);
    brain->Move(true);
    EXPECT_EQ(Corner(1), at + Vector3(3, 0, 10)) << "once";
    // Standing on the pushed corner makes the next step count it as reached. Index 2 is then one
    // past the last of the two corners.
    tank->transform()->SetPosition(at + Vector3(3, 0, 10));
    brain->Move(true);
    EXPECT_EQ(brain->CurrentWaypoint(), 2);
    EXPECT_FALSE(brain->isWaypointCorrection) << "cleared with the corner reached";
}

TEST_F(TankBotAIGHTest, ABumpAheadOrBehindStartsADetourAwayFromItAndToTheOtherSideOfTheCorner) {
    ASSERT_NO_FATAL_FAILURE(PathWithCorner(Vector3(10, 0, 20)));
    EXPECT_FALSE(brain->ReverseApply(Bump(at + Vector3(3, 0.5F, 0)))) << "at the side";
    // Angles are measured from the car's right, so 69 degrees falls just short of the 70 a bump
    // ahead needs, and the 71 used below is just enough.
    const float a = engine::Mathf::Deg2Rad * 69;
    EXPECT_FALSE(brain->ReverseApply(Bump(at + Vector3(3 * std::cos(a), 0.5F, 3 * std::sin(a)))));
    EXPECT_FALSE(brain->ReverseApply(Bump(at + Vector3(0, 2, 0)))) << "straight above: no side";
    EXPECT_FALSE(brain->ReverseApply(engine::Collision{})) << "no contact";
    EXPECT_FALSE(brain->isReverseMoved);

    const float b = engine::Mathf::Deg2Rad * 71;
    const Vector3 ahead(3 * std::cos(b), 0.5F, 3 * std::sin(b));
    ASSERT_TRUE(brain->ReverseApply(Bump(at + ahead)));
    EXPECT_TRUE(brain->isReverseMoved);
    EXPECT_TRUE(Axes(-0.75F, -0.75F)) << "backing away, turning from the corner's side";
    EXPECT_EQ(brain->CurrentWaypoint(), 0);
    // The detour is measured from the contact. The corner is on the right, so it goes 5 to the
    // left, and it goes 10 * 0.75 = 7.5 back, against the bump. It sits at index 0, and the corner
    // keeps index 1.
    const Vector3 detour = at + ahead + Vector3(-5, 0, -7.5F);
    EXPECT_LT((Corner(0) - detour).magnitude(), 1e-4F);
    EXPECT_EQ(Corner(1), at + Vector3(10, 0, 20));

    brain->Move(true);
    EXPECT_TRUE(Axes(-0.75F, -0.75F)) << "left alone while the detour runs";
    // The step that reaches the detour only clears the flag and moves the index on. Steering to
    // the corner begins with the step after it.
    tank->transform()->SetPosition(detour);
    brain->Move(true);
    EXPECT_FALSE(brain->isReverseMoved) << "its corner reached";
    EXPECT_EQ(brain->CurrentWaypoint(), 1);
    brain->Move(true);
    EXPECT_GT(brain->YAxisControl(), 0) << "on towards the corner";

    tank->transform()->SetPosition(at);
    ASSERT_NO_FATAL_FAILURE(PathWithCorner(Vector3(-10, 0, 20)));
    ASSERT_TRUE(brain->ReverseApply(Bump(at + Vector3(0, 0.5F, -3))));
    EXPECT_TRUE(Axes(0.75F, 0.75F)) << "behind: forward, and the corner on the left";
    // The mirror image: from (0, 0.5, -3) it goes 5 to the right and 7.5 forward, which gives (5,
    // 0.5, 4.5).
    EXPECT_LT((Corner(0) - (at + Vector3(5, 0.5F, 4.5F))).magnitude(), 1e-4F);

    brain->Path.ClearCorners();
    // The bump before left the flag set, and no step has run to clear it. With it cleared by hand,
    // the refusal comes from the empty path alone.
    brain->isReverseMoved = false;
    EXPECT_FALSE(brain->ReverseApply(Bump(at + Vector3(0, 0.5F, 3)))) << "no path to leave";
}

TEST_F(TankBotAIGHTest, WithoutTheWheeledTitlesTunablesTheBrainDoesNotStart) {
    engine::Object::DestroyImmediate(settings->gameObject());
    // Plain tunables are present, so Init fails over their type and not because there are none.
    GameObject::Create("Plain")->AddComponent<BotSettings>();
    TankBotAIGH plain(*tank);
    EXPECT_FALSE(plain.Init(BotBehaviours::Target));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "BotSettingsGH wasn't loaded!")) << log.Text();
}

}  // namespace
