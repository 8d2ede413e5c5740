/*
 * Steps a helicopter brain by hand and checks the axes, the aim verdict and the aim point it
 * answers with. The fixture prepares, in this order, the layers, the room with its two ships, the
 * game modes, a field, the navigation mesh over that field, and last the helicopter with its
 * brain. The tests then write a path or a target straight into the brain, call the method in
 * question and read the result back. The mesh and the game mode are reached through static calls,
 * so they belong to the whole process and not to one fixture object.
 */
#include "game/battle/bots/HelicopterBotAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/data/GameData.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The master alone in its room over a flat field 100 x 100 round (-40, 0, -40) with its navigation mesh; on
// it a bot helicopter facing north, whose brain is a Target bot's that this test steps by hand.
class HelicopterBotAIUnderRotorQuarrel : public battle::testing::TwoShipsInRoom<> {
protected:
    const Vector3 at{-40, 0, -40};
    std::unique_ptr<HelicopterBotAI> brain;
    HelicopterController* helicopter = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth(0, 1);
        // A failed ASSERT inside SpawnBoth returns only from that helper, so SetUp has to ask for
        // itself before it uses the two ships.
        if (HasFatalFailure())
            return;
        for (VehicleController* ship : {static_cast<VehicleController*>(mine), other})
            ship->CachedRigidbody()->SetUseGravity(false);
        // Both modes are listed before one is set, because the test of the human preference
        // switches to Team and back.
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Deathmatch);
        GameObject::Create("BotSettings")->AddComponent<BotSettings>();
        auto* field = GameObject::Create("Field");
        field->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
        // The box is 1 high and its centre lies 0.5 below, so its top is at height 0, level with
        // the helicopter. It reaches from -90 to 10 in x and in z.
        field->transform()->SetPosition(at + Vector3(0, -0.5F, 0));
        field->AddComponent<engine::BoxCollider>()->SetSize(Vector3(100, 1, 100));
        // The field must already stand in the active scene with its layer and collider, since the
        // mesh is built from that scene.
        ASSERT_TRUE(MapNavMesh::Build(*engine::SceneManager::GetActiveScene(),
                                      {{"07_VM_bot", engine::Bounds(Vector3(), Vector3(3.6F, 2.4F, 7))}},
                                      Game::Velmora));
        auto* object = GameObject::Create("Helicopter");
        object->transform()->SetPosition(at);
        helicopter = object->AddComponent<HelicopterController>();
        helicopter->data = std::make_shared<TankData>();
        helicopter->data->playerId = 905;
        helicopter->data->teamId = 1;
        helicopter->data->armor = 100;
        helicopter->data->maxArmor = 100;
        brain = std::make_unique<HelicopterBotAI>(*helicopter);
        ASSERT_TRUE(brain->Init(BotBehaviours::Target));
        // The helicopter gets a plain pointer; the fixture's unique_ptr stays the brain's owner.
        helicopter->SetBotAI(brain.get());
        t.Tick();
    }
    void TearDown() override {
        // The brain was built on a reference to the helicopter, so it goes first, before the base
        // class takes the room down.
        brain.reset();
        engine::NavMesh::RemoveAllNavMeshData();
        TwoShipsInRoom::TearDown();
    }
    // A two-corner path whose first corner, where the helicopter stands, is passed at once.
    void PathWithSecondCornerAt(Vector3 offset) {
        // A goal 20 north over open ground gives a straight path, hence exactly two corners. The
        // second is then overwritten, so a case can put it in the air or below the ground, where
        // the mesh has no route.
        brain->positionToMove = at + Vector3(0, 0, 20);
        ASSERT_TRUE(brain->FindPath());
        ASSERT_EQ(brain->Path.corners().size(), 2u);
        brain->Path.SetCorner(1, at + offset);
        // This step only uses up the first corner. The axes a test measures come from the next
        // Move, which steers for corner 1.
        brain->Move(true);
        ASSERT_EQ(brain->CurrentWaypoint(), 1);
    }
    ::testing::AssertionResult Axes(float turn, float forward, float climb) const {
        // The tolerance of 0.01 lets the expected values be written rounded, as 0.485 for 0.48507.
        // Strafe is compared exactly, because it is expected to stay 0 throughout.
        const auto near = [](float a, float b) { return std::abs(a - b) < 0.01F; };
        if (near(brain->XAxisControl(), turn) && near(brain->YAxisControl(), forward) &&
            near(brain->YAxisAltControl(), climb) && brain->XAxisAltControl() == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "axes " << brain->XAxisControl() << ", " << brain->YAxisControl() << ", "
               << brain->YAxisAltControl() << ", strafe " << brain->XAxisAltControl();
    }
};

TEST_F(HelicopterBotAIUnderRotorQuarrel,
       ACornerTurnsPushesAndClimbsByItsSideAndHeightWithNoCaseForOneBehind) {
    struct Case {
        const char* what;
        Vector3 offset;
        float turn;
        float forward;
        float climb;
    };
    // The expected values follow from the unit direction to the corner. Half right is (5, 0, 20)
    // over its length 20.62, a sideways part of 0.2425: doubled it gives the turn 0.485, and taken
    // from 1 the drive 0.757. Half left has -0.707, which doubled is cut to -1 and leaves a drive
    // of 0.293. Climb fits the height difference over 10, cut to -1 and 1: 5 up gives 0.5, 30 down
    // gives -1.
    for (const Case& c : {Case{"behind", {0, 0, -20}, 0, 1, 0}, Case{"to the right", {20, 0, 0}, 1, 0, 0},
                          Case{"half right", {5, 0, 20}, 0.485F, 0.757F, 0},
                          Case{"half left", {-10, 0, 10}, -1, 0.293F, 0}, Case{"10 up", {0, 10, 20}, 0, 1, 1},
                          Case{"5 up", {0, 5, 20}, 0, 1, 0.5F}, Case{"30 down", {0, -30, 20}, 0, 1, -1}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(PathWithSecondCornerAt(c.offset));
        brain->Move(true);
        EXPECT_TRUE(Axes(c.turn, c.forward, c.climb));
    }
}

TEST_F(HelicopterBotAIUnderRotorQuarrel,
       WithoutCornersTheDriveTurnAndClimbRestAndACrashingHelicopterKeepsItsAxes) {
    // The axes start away from zero, so the zeros expected below must have been written by Move
    // and cannot be left over.
    brain->botXAxisControl = 0.5F;
    brain->botYAxisControl = 0.5F;
    brain->botYAxisAltControl = 0.5F;
    brain->Path.ClearCorners();
    brain->Move(true);
    EXPECT_TRUE(Axes(0, 0, 0));

    ASSERT_NO_FATAL_FAILURE(PathWithSecondCornerAt(Vector3(20, 10, 0)));
    helicopter->data->armor = 0;
    ASSERT_TRUE(helicopter->IsCrashing()) << "another client's copy at no hit points";
    // 0.25 is a value neither call below would produce: the corner to the right asks for a full
    // turn, and the second call passes only 0.5 and -0.5. Finding it unchanged therefore shows
    // that both left the axis alone.
    brain->botXAxisControl = 0.25F;
    brain->Move(true);
    brain->Move(0.5F, -0.5F);
    EXPECT_FLOAT_EQ(brain->XAxisControl(), 0.25F) << "nothing changes while it falls";
}

TEST_F(HelicopterBotAIUnderRotorQuarrel,
       InDeathmatchATargetBotWithoutThePreferenceForHumansNeverHasAHumanAimed) {
    VehicleController* human = mine;
    for (const bool prefersHumans : {false, true}) {
        brain->CurrentBehaviour()->HumanTargetPreference = prefersHumans;
        // The answer true means that the human is ruled out as a target, so it is the opposite of
        // the preference.
        EXPECT_EQ(brain->CheckIfHumanTargetPreference(human), !prefersHumans);
    }
    GameData::SetMode(GameData::GameMode::Team);
    EXPECT_FALSE(brain->CheckIfHumanTargetPreference(human)) << "a team battle rules out no one";
    // Deathmatch has to be back before the aim checks below, since a team battle rules out no
    // human.
    GameData::SetMode(GameData::GameMode::Deathmatch);

    brain->CurrentBehaviour()->HumanTargetPreference = false;
    brain->SetTarget(human);
    helicopter->SetTarget(human);
    EXPECT_FALSE(brain->BotTargetAimed()) << "a Target bot without the preference never has a human aimed";
    brain->CurrentBehaviour()->HumanTargetPreference = true;
    EXPECT_TRUE(brain->BotTargetAimed());
    // The personality changes first, so that the next line clears the preference on the Fighter's
    // behaviour and not on the Target's.
    brain->SetBotBehaviour(brain->FighterBehaviour());
    brain->CurrentBehaviour()->HumanTargetPreference = false;
    EXPECT_TRUE(brain->BotTargetAimed()) << "only the Target personality asks";
}

TEST_F(HelicopterBotAIUnderRotorQuarrel, ANewTargetDrawsAnAimPointBehindItAndNoTargetKeepsTheOldOne) {
    brain->SetTarget(other);
    const Vector3 correction = brain->targetPositionCorrection;
    EXPECT_NEAR(correction.magnitude(), HelicopterBotAI::AIM_POINT_DISTANCE, 0.01F);
    // North is positive z, so a z of 0 or less in the target's frame puts the point beside or
    // behind it.
    EXPECT_LE(correction.z, 0);
    // With the target turned by 90 degrees, a correction added in world axes would miss the
    // expected point; only one rotated along with the target matches.
    other->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    EXPECT_LT((brain->TargetPosition() -
               (other->transform()->position() + engine::Quaternion::Euler(0, 90, 0) * correction))
                  .magnitude(),
              0.01F)
        << "in the target's own frame";
    brain->SetTarget(nullptr);
    EXPECT_EQ(brain->targetPositionCorrection, correction);
    brain->SetTarget(mine);
    EXPECT_NE(brain->targetPositionCorrection, correction) << "a new target draws a new one";
}

}  // namespace
