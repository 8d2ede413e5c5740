/*
 * Checks the tank brain in two ways: single Move calls on a planned path, whose axes are compared
 * with worked values, and its coroutines run through simulated seconds. SetUp lays the field, the
 * tunables and the mesh first, since the brain's start and its planning build on them. Steering
 * tests go through PathTo, which plans and passes the path's start, before the step they measure.
 * State tests enter a state with SetState, let time pass and then read the current state and the
 * stack of saved ones. The tunables' ranges have equal ends, so each draw from them is known in
 * advance.
 */
#include "game/battle/bots/TankBotAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/bots/DummyTankBotAI.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/data/GameData.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A flat field 100 x 100 round (-40, 0, -40), clear of the room's two ships, with its ground navigation
// mesh; on it a bot tank 3.6 wide and 7 long at the field's middle, facing north (+z). The client is the
// room's master.
class TankBotAITest : public battle::testing::TwoShipsInRoom<> {
protected:
    // Half of the body's length of 7: the nose is this far ahead of the tank's position.
    static constexpr float HALF_LENGTH = 3.5F;
    const Vector3 at{-40, 0, -40};
    BotSettings* settings = nullptr;
    TankController* tank = nullptr;
    std::unique_ptr<TankBotAI> brain;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth(0, 1);
        if (HasFatalFailure())
            return;
        for (VehicleController* ship : {static_cast<VehicleController*>(mine), other})
            ship->CachedRigidbody()->SetUseGravity(false);
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Deathmatch);
        settings = GameObject::Create("BotSettings")->AddComponent<BotSettings>();
        // Both ends of each range are the same, so a draw can give only that value: 3 seconds
        // until stuck, 1 second of backing up, 1 second between looks at the path. The timed tests
        // count on these.
        settings->timesToStuck = {3, 3};
        settings->stuckAngle = 5;
        settings->timesToMoveBack = {1, 1};
        settings->moveBackSpeeds = {1, 1};
        settings->pathUpdateDelays = {1, 1};

        Block("Field", "Terrain", at + Vector3(0, -0.5F, 0), Vector3(100, 1, 100));
        const std::map<std::string, engine::Bounds> tanks{
            {"07_VM_bot", engine::Bounds(Vector3(), Vector3(3.6F, 2.4F, 7))}};
        ASSERT_TRUE(MapNavMesh::Build(*engine::SceneManager::GetActiveScene(), tanks, Game::Velmora));

        auto* object = GameObject::Create("Tank");
        const int layer = engine::LayerMask::NameToLayer("Bot1");
        object->SetLayer(layer);
        object->transform()->SetPosition(at);
        tank = object->AddComponent<TankController>();
        tank->data = std::make_shared<TankData>();
        tank->data->playerId = 905;
        tank->data->teamId = 1;
        // The bounds give the tank its size. They are centred 1.2 up, half of the height of 2.4,
        // so the body stands on the ground.
        GameObject::Create("Mesh_Body", object->transform())
            ->AddComponent<engine::MeshRenderer>()
            ->SetMeshBounds(engine::Bounds(Vector3(0, 1.2F, 0), Vector3(3.6F, 2.4F, 7)));
        tank->SetOwnLayer(layer);
        tank->ResetMasks(false);
        brain = MakeBrain<TankBotAI>();
        t.Tick();
    }
    void TearDown() override {
        // The brain refers to the tank, so it is destroyed while the tank's scene still exists.
        // The mesh data is shared by the process and must not reach the next test.
        brain.reset();
        engine::NavMesh::RemoveAllNavMeshData();
        TwoShipsInRoom::TearDown();
    }

    // A template, so that a test can put another kind of brain on the same tank. The tank keeps
    // only a plain pointer, so the caller must hold the result for as long as the tank may use it.
    template <class Brain>
    std::unique_ptr<Brain> MakeBrain() {
        auto made = std::make_unique<Brain>(*tank);
        // EXPECT and not ASSERT, because ASSERT can be used only in a function that returns
        // nothing.
        EXPECT_TRUE(made->Init(BotBehaviours::Target));
        tank->SetBotAI(made.get());
        return made;
    }
    static GameObject* Block(const std::string& name, const char* layer, Vector3 centre, Vector3 size) {
        auto* object = GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }
    // A path from where the tank stands to the point `offset` from it, and a first step along it: that step
    // steers to the path's start, where the tank stands, and so passes on to the point.
    void PathTo(TankBotAI& bot, Vector3 offset) {
        bot.positionToMove = tank->transform()->position() + offset;
        ASSERT_TRUE(bot.FindPath());
        ASSERT_EQ(bot.Path.corners().size(), 2u);
        bot.Move(true);
        ASSERT_EQ(bot.CurrentWaypoint(), 1);
    }
    ::testing::AssertionResult Axes(float x, float y) const {
        if (std::abs(brain->XAxisControl() - x) < 0.02F && std::abs(brain->YAxisControl() - y) < 0.02F)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "axes " << brain->XAxisControl() << ", "
                                             << brain->YAxisControl() << " for " << x << ", " << y;
    }
};

TEST_F(TankBotAITest, APathStartsWhereTheTankStandsAndItsFirstStepPassesTheStartAndTurnsOnTheSpot) {
    brain->positionToMove = at + Vector3(0, 0, 20);
    ASSERT_TRUE(brain->FindPath());
    ASSERT_FALSE(brain->Path.corners().empty());
    EXPECT_EQ(brain->Path.corners()[0], at) << "the exact position, not its place on the mesh";
    brain->Move(true);
    EXPECT_EQ(brain->CurrentWaypoint(), 1) << "the start is reached at once";
    EXPECT_EQ(brain->CurrentWaypointPos(), at) << "this frame still steers to it";
    EXPECT_TRUE(Axes(-1, 0)) << "a corner under the tank counts as behind";
    brain->Move(true);
    EXPECT_TRUE(Axes(0, 1));

    // A goal that is not a number cannot be planned to, so FindPath has to choose one itself and
    // still succeed.
    brain->positionToMove = Vector3(std::nanf(""), 0, 0);
    EXPECT_TRUE(brain->FindPath());
    const Vector3 chosen = brain->positionToMove;
    EXPECT_LE((chosen - at).magnitude(), 40) << "a point on the field near the tank";
    EXPECT_GE(chosen.z, at.z) << "ahead of it";
    engine::NavMeshHit onMesh;
    // Finding mesh within half a unit shows that the chosen point can be stood on and is not just
    // near the field.
    EXPECT_TRUE(engine::NavMesh::SamplePosition(chosen, onMesh, 0.5F, brain->walkableMask));

    // Far outside the field of 100 x 100, so a search radius of 25 meets no mesh at all.
    const Vector3 nowhere(5000, 0, 5000);
    EXPECT_EQ(brain->FindRandomPointNearPosition(nowhere, 25), nowhere)
        << "no point of the mesh within reach and no spawn points: the position itself";
}

TEST_F(TankBotAITest, ACornerAheadSteersByItsSideAndOneBesideOrBehindTurnsOnTheSpot) {
    struct Case {
        Vector3 corner;
        bool forwards;
        float x;
        float y;
    };
    // The sine of 10 degrees, 0.174. A corner that far to the right is expected to give a turn of
    // 2 * 0.174 = 0.347 and a throttle of 1 - 0.174 = 0.826.
    const float r = std::sin(engine::Mathf::Deg2Rad * 10);
    // At 45 degrees the sine is 0.707: twice that is held to a turn of 1, and the throttle is 1 -
    // 0.707 = 0.293. Square to the side the sine is 1 and no throttle is left. Behind the tank the
    // throttle is 0 and the turn is full, to the left when the corner is straight behind. Driving
    // backwards turns both signs round.
    for (const Case& c :
         {Case{{0, 0, 20}, true, 0, 1}, Case{{20, 0, 20}, true, 1, 1 - std::sqrt(0.5F)},
          Case{{-20, 0, 20}, true, -1, 1 - std::sqrt(0.5F)},
          Case{{20 * r, 0, 20 * std::cos(engine::Mathf::Deg2Rad * 10)}, true, 2 * r, 1 - r},
          Case{{20, 0, 0}, true, 1, 0}, Case{{-20, 0, 0}, true, -1, 0}, Case{{0, 0, -20}, true, -1, 0},
          Case{{10, 0, -20}, true, 1, 0}, Case{{20, 0, 20}, false, -1, -(1 - std::sqrt(0.5F))}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.corner.x << ", " << c.corner.z << (c.forwards ? "" : " backwards"));
        ASSERT_NO_FATAL_FAILURE(PathTo(*brain, c.corner));
        brain->Move(c.forwards);
        EXPECT_TRUE(Axes(c.x, c.y));
    }
}

TEST_F(TankBotAITest, AVehicleOnTheTurningSideCancelsOnlyTheTurnAndOneAheadOnlyTheThrottle) {
    // The middle of the nose, half the body's height up. The blocks below are placed from here.
    const Vector3 front = at + Vector3(0, 1.2F, HALF_LENGTH);
    // A corner at 45 degrees gives both a turn and a throttle, so it shows which of the two a
    // neighbour cancels.
    ASSERT_NO_FATAL_FAILURE(PathTo(*brain, Vector3(20, 0, 20)));
    GameObject* beside = Block("Beside", "Enemy", front + Vector3(4, 0, 0), Vector3(1, 2, 1));
    GameObject* left = Block("Left", "Enemy", front + Vector3(-3, 0, 0), Vector3(1, 2, 1));
    GameObject* own = Block("Own", "Bot1", front + Vector3(0, 0, 2), Vector3(2, 2, 1));
    // The tick lets the physics take in the new blocks. It is repeated after each change below,
    // before the step that looks for neighbours.
    t.Tick();
    brain->Move(true);
    EXPECT_TRUE(Axes(0, 1 - std::sqrt(0.5F))) << "the turn to the right is cancelled";

    engine::Object::DestroyImmediate(beside);
    t.Tick();
    brain->Move(true);
    EXPECT_TRUE(Axes(1, 1 - std::sqrt(0.5F)))
        << "a vehicle on the other side, or on the tank's own layer, counts for nothing";

    // The other blocks go first, so the throttle can be held only by the one put ahead.
    engine::Object::DestroyImmediate(left);
    engine::Object::DestroyImmediate(own);
    // The block is 1 deep and centred 2.5 from the nose, so its near face is 2 away, less than the
    // half-length of 3.5. Its layer is a friend's, which counts just as an enemy's does.
    Block("Ahead", "Friend", front + Vector3(0, 0, 2.5F), Vector3(1, 2, 1));
    t.Tick();
    brain->Move(true);
    EXPECT_TRUE(Axes(1, 0)) << "a vehicle within the half-length ahead holds the throttle";
}

TEST_F(TankBotAITest, PastTheLastCornerTheBotPicksANewDestinationAndKeepsThisFramesOutputs) {
    ASSERT_NO_FATAL_FAILURE(PathTo(*brain, Vector3(0, 0, 20)));
    // The first value is the throttle and the second the turn, so the axes read (-0.4, 0.3). These
    // odd values would show at once if the next step wrote outputs of its own.
    brain->Move(0.3F, -0.4F);
    // The path has two corners, so index 2 is one past its end.
    brain->SetCurrentWaypoint(2);
    const Vector3 before = brain->positionToMove;
    brain->Move(true);
    EXPECT_TRUE(Axes(-0.4F, 0.3F));
    EXPECT_EQ(brain->CurrentWaypoint(), 0);
    EXPECT_NE(brain->positionToMove, before);
    EXPECT_LE((brain->positionToMove - at).magnitude(), 60) << "round the tank itself in a deathmatch";
    // Checked first, because the next line reads the first corner.
    ASSERT_FALSE(brain->Path.corners().empty());
    EXPECT_EQ(brain->Path.corners()[0], at);
}

TEST_F(TankBotAITest, AStuckBotBacksOutAgainstItsThrottleTowardsItsCornerThenTurnsToItAndDrivesOn) {
    ASSERT_NO_FATAL_FAILURE(PathTo(*brain, Vector3(10, 0, -20)));
    brain->Move(true);
    ASSERT_TRUE(Axes(1, 0)) << "turning on the spot: no throttle";
    // Both outputs are set to 0, so the backing up seen later does not come from a throttle left
    // over here.
    brain->Move(0, 0);
    ASSERT_TRUE(brain->CurrentState() == brain->NormalState());
    tank->StartCoroutine(brain->CheckingIfStuck());
    // The check compares places 3 seconds apart. Moving halfway through the first span makes it
    // pass, and 1.5 + 1.6 = 3.1 seconds is just beyond its end.
    t.TickSeconds(1.5);
    tank->transform()->SetPosition(at + Vector3(0, 0, 1.5F));
    t.TickSeconds(1.6);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState()) << "it moved in the first three seconds";

    // This runs past the end of the second span, in which the tank was not moved.
    t.TickSeconds(3);
    ASSERT_EQ(brain->CurrentState(), brain->StuckState()) << "it stood still for three";
    EXPECT_EQ(brain->botStateStack, std::vector<BotState*>{brain->NormalState()});
    EXPECT_TRUE(Axes(1, -1)) << "backing up as if it had driven forward, turning to the corner's side";
    // The second of backing up given by the tunables.
    t.TickSeconds(1);
    EXPECT_TRUE(Axes(1, 0)) << "backed out, it turns on the spot";
    EXPECT_EQ(brain->CurrentState(), brain->StuckState());

    // Turning the tank by hand puts the corner straight ahead, which ends the turn on the spot
    // within the two frames that follow.
    tank->transform()->LookAt(brain->CurrentWaypointPos());
    t.Tick(2);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState()) << "facing its corner it drives on";
    EXPECT_TRUE(brain->botStateStack.empty());
    EXPECT_TRUE(brain->UpdatingRoutineRunning());
    EXPECT_GT(brain->YAxisControl(), 0.9F);
}

TEST_F(TankBotAITest, TheStopLastsHalfASecondOrMoreAndEndsOnceNoTargetIsAimed) {
    // Entered without saving, so the stack holds nothing else. The stop then saves this one state,
    // and the stack must be empty again after the return.
    brain->SetState(brain->NormalState(), false);
    brain->SetState(brain->StopState(), true);
    ASSERT_EQ(brain->CurrentState(), brain->StopState());
    // Just short of half a second, so the stop must still hold. With the next wait 0.95 seconds
    // have passed, and it must be over.
    t.TickSeconds(0.45);
    EXPECT_EQ(brain->CurrentState(), brain->StopState());
    t.TickSeconds(0.5);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());
    EXPECT_TRUE(brain->botStateStack.empty());
}

TEST_F(TankBotAITest, AnEmptyPathIsPlannedAgainAtOnceAndAFullOneOnlyWhenAnotherVehicleComesNear) {
    brain->positionToMove = at + Vector3(0, 0, 30);
    tank->StartCoroutine(brain->PathUpdating());
    t.Tick(5);
    ASSERT_FALSE(brain->Path.corners().empty()) << "planned within a few frames";
    EXPECT_EQ(brain->Path.corners()[0], at);

    const Vector3 moved = at + Vector3(0, 0, 3);
    // The first corner is the place the tank was planned from. Moving the tank without planning
    // leaves it behind, so that corner tells whether a new plan was made.
    tank->transform()->SetPosition(moved);
    // Long enough for two of the 1 second delays, so the routine has had its chances to plan
    // again.
    t.TickSeconds(2.5);
    EXPECT_EQ(brain->Path.corners()[0], at) << "nobody near: the path stays";
    Block("Near", "Enemy", moved + Vector3(6, 1, 0), Vector3(2, 2, 2));
    t.TickSeconds(1.2);
    EXPECT_EQ(brain->Path.corners()[0], moved) << "planned again from where the tank now stands";
}

TEST_F(TankBotAITest, FireHoldsTheButtonForTwoFramesAfterThePersonalitysDelay) {
    brain->OnStateChange();
    engine::Coroutine fire = tank->StartCoroutine(brain->Fire());
    int pressed = 0;
    // The limit of 400 frames ends the loop should the routine not finish, and the check after it
    // then fails.
    for (int frame = 0; frame < 400 && fire.IsRunning(); ++frame) {
        t.Tick();
        pressed += brain->FireButtonPressed() ? 1 : 0;
    }
    EXPECT_FALSE(fire.IsRunning());
    EXPECT_EQ(pressed, 2);
    EXPECT_FALSE(brain->FireButtonPressed());

    brain->botFireButtonPressed = true;
    brain->SetState(brain->NormalState(), false);
    EXPECT_FALSE(brain->FireButtonPressed()) << "every state start lets go of the button";
}

TEST_F(TankBotAITest, ADummyBrainNeitherPlansNorDrivesNorFires) {
    // The dummy takes the tank over from the fixture's brain until the last line of the test.
    auto dummy = MakeBrain<DummyTankBotAI>();
    dummy->positionToMove = at + Vector3(0, 0, 20);
    ASSERT_TRUE(dummy->FindPath()) << "planning itself is the tank brain's";
    dummy->Move(true);
    dummy->Move(true);
    // Even outputs given directly are dropped, not just those worked out from a path.
    dummy->Move(0.5F, 0.5F);
    EXPECT_FALSE(dummy->RotateToWaypoint());
    EXPECT_EQ(dummy->XAxisControl(), 0);
    EXPECT_EQ(dummy->YAxisControl(), 0);
    EXPECT_EQ(dummy->FindRandomPointNearPosition(at, 25), Vector3());
    dummy->botFireButtonPressed = true;
    // The button stays pressed here, where the tank brain would let go of it, so it has to be
    // released by hand before Fire is tried.
    dummy->OnStateChange();
    EXPECT_TRUE(dummy->FireButtonPressed());
    dummy->botFireButtonPressed = false;
    engine::Coroutine fire = tank->StartCoroutine(dummy->Fire());
    engine::Coroutine path = tank->StartCoroutine(dummy->PathUpdating());
    // Read without a tick in between: the routines are over as soon as they are started.
    EXPECT_FALSE(fire.IsRunning());
    EXPECT_FALSE(path.IsRunning());
    EXPECT_FALSE(dummy->FireButtonPressed());
    // The dummy is destroyed at the end of this test, so the tank is given back the brain that
    // outlives it.
    tank->SetBotAI(brain.get());
}

TEST_F(TankBotAITest, ABonusWithoutACompletePathIsGivenUpAndTheBotGoesBackToItsState) {
    // A walled yard on the field: no way in.
    Block("Wall", "Default", at + Vector3(0, 2, 30), Vector3(20, 4, 20));
    t.Tick();
    const std::map<std::string, engine::Bounds> tanks{
        {"07_VM_bot", engine::Bounds(Vector3(), Vector3(3.6F, 2.4F, 7))}};
    // The mesh from SetUp knows nothing of the new block, so it is built again, once the tick has
    // let the block in.
    ASSERT_TRUE(MapNavMesh::Build(*engine::SceneManager::GetActiveScene(), tanks, Game::Velmora));
    auto* bonus = GameObject::Create("Bonus")->AddComponent<BonusItem::BonusItem>();
    // The block is 4 high and stands on the ground, so height 4 puts the bonus on its top, out of
    // the tank's reach.
    bonus->transform()->SetPosition(at + Vector3(0, 4, 30));
    brain->SetState(brain->NormalState(), false);
    brain->SetClosestBonus(bonus);
    brain->SetState(brain->TakingBonusState(), true);
    ASSERT_EQ(brain->CurrentState(), brain->TakingBonusState());
    // Entering the state has already made the bonus the goal, and the search below relies on that.
    EXPECT_EQ(brain->positionToMove, bonus->transform()->position());

    brain->FindPositionToMove();
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());
    EXPECT_TRUE(brain->botStateStack.empty());
    ASSERT_EQ(brain->inaccessibleBonuses.size(), 1u);
    EXPECT_EQ(brain->inaccessibleBonuses[0].get(), bonus);
    EXPECT_LE((brain->positionToMove - at).magnitude(), 45) << "a new goal near the tank";

    // The same bonus is still the closest one, so it fails a second time and must not be listed
    // twice.
    brain->SetState(brain->TakingBonusState(), true);
    brain->FindPositionToMove();
    EXPECT_EQ(brain->inaccessibleBonuses.size(), 1u) << "given up once";
}

TEST_F(TankBotAITest, RevengeEndsAfterItsDrawnTimeWithoutATargetAndBackInTheSavedState) {
    // With 1 second of delay and 2 of revenge the end comes at 3 seconds. The test looks at 2.8,
    // just before it, and at 3.2, just after.
    settings->revengeDelays = {1, 1};
    settings->revengeTimes = {2, 2};
    brain->SetTarget(other);
    brain->SetState(brain->NormalState(), false);
    brain->SetState(brain->RevengeState(), true);
    t.TickSeconds(2.8);
    EXPECT_EQ(brain->CurrentState(), brain->RevengeState());
    EXPECT_EQ(brain->Target(), other);
    t.TickSeconds(0.4);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());
    EXPECT_EQ(brain->Target(), nullptr);
    EXPECT_TRUE(brain->botStateStack.empty());
}

}  // namespace
