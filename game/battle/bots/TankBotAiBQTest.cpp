/*
 * Sets up a small battle, a field with a navigation mesh and typed zones, and checks which goals,
 * targets, states and steering outputs the bot's brain produces on it. The tests mostly call the
 * brain's single steps directly, such as planning a goal, moving or reporting damage, and only the
 * tutorial test lets time run to see a delayed stop. Tunables reach the brain through two
 * collections the fixture owns, and a test rewrites them just before the step that depends on
 * them. Chances of 0 or 100 and ranges with equal ends take the luck out of the draws. Brain,
 * vehicle and settings refer to one another by plain pointers or references, so the order of
 * building up and tearing down matters.
 */
#include "game/battle/bots/TankBotAiBQ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Bounds.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/base/MapZones.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/data/GameData.h"
#include "game/data/VariablesCollectionData.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A flat field 100 x 100 round (-40, 0, -40) with its ground navigation mesh, its typed zones and, on it, an
// animal bot of team 0 at the field's middle facing north (+z); the room's two ships (the local player's of
// team 0, the other of team 1) stand off the field. The client is the room's master.
class TankBotAiBQUnderBeastQuarrels : public battle::testing::TwoShipsInRoom<> {
protected:
    const Vector3 at{-40, 0, -40};
    BotSettings* settings = nullptr;
    TankControllerBQ* tank = nullptr;
    // Owned here, while the vehicle gets only a plain pointer to it through SetBotAI; the brain in
    // turn refers to the vehicle.
    std::unique_ptr<TankBotAiBQ> brain;
    // The settings component holds plain pointers to both collections, so they have to outlive its
    // use. Keeping them in the fixture also lets a test swap the arrays between two calls on the
    // same brain.
    std::unique_ptr<VariablesCollectionData> shared = std::make_unique<VariablesCollectionData>("AllBot");
    std::unique_ptr<VariablesCollectionData> personality =
        std::make_unique<VariablesCollectionData>("TargetBot");
    // The lesson source is shared by the whole program, so the one found at the start is kept and
    // put back in TearDown.
    std::function<std::optional<int>()> savedLesson;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth(0, 1);
        // A fatal assertion inside SpawnBoth leaves only that function; without this check the
        // set-up would go on with ships that may not exist.
        if (HasFatalFailure())
            return;
        // The ships stand beside the field with no block of it beneath them; without gravity they
        // keep their height while frames pass.
        for (VehicleController* ship : {static_cast<VehicleController*>(mine), other})
            ship->CachedRigidbody()->SetUseGravity(false);
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Team);
        savedLesson = VehicleLinks::battleTutorialLessonBQ.Get();
        settings = GameObject::Create("BotSettings")->AddComponent<BotSettings>();
        settings->allBotVCD = shared.get();
        settings->targetBotVCD = personality.get();
        // The waypoint distance is squared: a waypoint counts as reached within 1 unit. At (9.5,
        // 0.5) from the field's middle the corner (10, 0) is 0.25 + 0.25 = 0.5 away in squared
        // units, so it is passed.
        shared->floatsArray = {{VariablesCollectionFloatEnum::BotClearWaypointSqrDistance, 1},
                               {VariablesCollectionFloatEnum::BotDistanceForBeginPath, 2}};
        // Both ends of each range are equal, so a draw can give one value only and the tests don't
        // depend on chance. The first is a squared distance: 400 stands for 20 units.
        shared->rangesArray = {{VariablesCollectionRangeEnum::BotStopSqrDistanceToOtherVehicles, {400, 400}},
                               {VariablesCollectionRangeEnum::BotTimesToStuck, {3, 3}},
                               {VariablesCollectionRangeEnum::BotPathUpdateDelays, {1, 1}}};

        // The block is 1 high and centred half a unit down, which puts its top at height 0, where
        // the bot is placed. It has to stand before the navigation mesh is built from the scene.
        Block("Field", "Terrain", at + Vector3(0, -0.5F, 0), Vector3(100, 1, 100));
        const std::map<std::string, engine::Bounds> animals{
            {"13_BQ_bot", engine::Bounds(Vector3(), Vector3(2, 1.5F, 3))}};
        ASSERT_TRUE(MapNavMesh::Build(*engine::SceneManager::GetActiveScene(), animals, Game::BeastQuarrels));
        zones = GameObject::Create("MapZones")->AddComponent<MapZones>();
        // The boxes leave gaps between them: the centre ends 20 from the middle, the hiding and
        // tutorial zones begin at 24 and the team sides at 25. A goal can therefore be told to
        // belong to one zone, and a bot 25 south of the middle is outside the centre.
        zones->SetZones({Zone(MapZoneEnum::Center, Vector3(0, 0, 0), 20),
                         Zone(MapZoneEnum::Team0, Vector3(0, 0, -35), 10),
                         Zone(MapZoneEnum::Team1, Vector3(0, 0, 35), 10),
                         Zone(MapZoneEnum::Invisible, Vector3(30, 0, 0), 6),
                         Zone(MapZoneEnum::Tutorial, Vector3(-30, 0, 0), 6)});

        auto* object = GameObject::Create("Animal");
        const int layer = engine::LayerMask::NameToLayer("Bot1");
        object->SetLayer(layer);
        object->transform()->SetPosition(at);
        tank = object->AddComponent<TankControllerBQ>();
        tank->data = std::make_shared<TankData>();
        tank->data->playerId = 905;
        tank->data->teamId = 0;
        tank->SetOwnLayer(layer);
        // Comes last, when the vehicle has its data and layer and the settings, mesh and zones are
        // in the scene.
        brain = MakeBrain(BotBehaviours::Target);
        t.Tick();
    }
    void TearDown() override {
        // The brain goes first because it refers to the vehicle, which belongs to the scene the
        // base class takes down at the end.
        brain.reset();
        // The tutorial test installs a function that captures one of its local variables by
        // reference; left in place, it would read a dead variable in a later test.
        VehicleLinks::battleTutorialLessonBQ = savedLesson;
        // Navigation data is held globally, not by the fixture, so a mesh left here would still be
        // there when the next test builds its own.
        engine::NavMesh::RemoveAllNavMeshData();
        TwoShipsInRoom::TearDown();
    }

    std::unique_ptr<TankBotAiBQ> MakeBrain(BotBehaviours personalityKind) {
        auto made = std::make_unique<TankBotAiBQ>(*tank);
        // EXPECT rather than ASSERT, since a fatal assertion can be used only in functions that
        // return nothing.
        EXPECT_TRUE(made->Init(personalityKind));
        tank->SetBotAI(made.get());
        return made;
    }
    // A zone of the field, `half` each way round its centre's offset from the field's middle.
    MapZone Zone(MapZoneEnum type, Vector3 offset, float half) const {
        // The box takes full sizes, hence the doubling: a half of 20 gives 40 x 4 x 40, reaching 2
        // above and 2 below the ground.
        return MapZone(type, engine::Bounds(at + offset, Vector3(2 * half, 4, 2 * half)));
    }
    static GameObject* Block(const std::string& name, const char* layer, Vector3 centre, Vector3 size) {
        auto* object = GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }
    // Within the zone's box grown by the shift and the mesh's snap of the goal's search.
    bool InZone(MapZoneEnum type, Vector3 point) const {
        for (const MapZone& zone : zones->Zones()) {
            if (zone.ZoneType() != type)
                continue;
            engine::Bounds grown = zone.ZoneBounds();
            // Extents are half sizes, so 1.5 is added on each side. The centre then reaches 21.5
            // and the hiding zone starts at 22.5, so even the grown boxes don't overlap and a goal
            // can't pass for two zones.
            grown.SetExtents(grown.extents() + Vector3(1.5F, 4, 1.5F));
            if (grown.Contains(point))
                return true;
        }
        return false;
    }
    ::testing::AssertionResult Axes(float x, float z) const {
        // Compares with a small tolerance because the outputs come from float arithmetic.
        // Returning an AssertionResult lets a failed check print the actual outputs beside the
        // expected ones.
        if (std::abs(brain->XAxisControl() - x) < 0.02F && std::abs(brain->YAxisControl() - z) < 0.02F)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "axes " << brain->XAxisControl() << ", "
                                             << brain->YAxisControl() << " for " << x << ", " << z;
    }

    MapZones* zones = nullptr;
};

TEST_F(TankBotAiBQUnderBeastQuarrels, WithoutATargetTheGoalIsInTheZoneTheSideAndThePersonalityChoose) {
    struct Case {
        const char* what;
        GameData::GameMode mode;
        Vector3 standsAt;
        bool invisibleZones;
        MapZoneEnum expected;
    };
    // The local player is of team 0 and a friend of the bot: in the centre the bot heads for team 1's side.
    for (const Case& c : {Case{"deathmatch: the centre",
                               GameData::GameMode::Deathmatch,
                               {0, 0, -25},
                               true,
                               MapZoneEnum::Center},
                          Case{"team battle, off the centre: the centre",
                               GameData::GameMode::Team,
                               {0, 0, -25},
                               false,
                               MapZoneEnum::Center},
                          Case{"team battle, in the centre: the enemies' side",
                               GameData::GameMode::Team,
                               {0, 0, 0},
                               false,
                               MapZoneEnum::Team1},
                          Case{"team battle, the personality hides",
                               GameData::GameMode::Team,
                               {0, 0, 0},
                               true,
                               MapZoneEnum::Invisible}}) {
        SCOPED_TRACE(c.what);
        GameData::SetMode(c.mode);
        // With the chance at 100 the flag alone decides about hiding. The deathmatch case sets the
        // flag too and still expects the centre, so hiding is shown to be a matter of team
        // battles.
        personality->boolsArray = {{VariablesCollectionBoolEnum::BotUseInvisibleZone, c.invisibleZones}};
        personality->floatsArray = {{VariablesCollectionFloatEnum::BotUseInvisibleZoneChance, 100},
                                    {VariablesCollectionFloatEnum::BotMoveToTargetChance, 0}};
        tank->transform()->SetPosition(at + c.standsAt);
        brain->FindPositionToMove();
        EXPECT_TRUE(InZone(c.expected, brain->positionToMove))
            << "goal " << brain->positionToMove.x << ", " << brain->positionToMove.z;
        // Fatal on purpose: taking the front of an empty vector in the next check would be
        // undefined behaviour.
        ASSERT_FALSE(brain->path.empty());
        EXPECT_EQ(brain->path.front(), at + c.standsAt) << "the followed path starts where the bot stood";
    }
}

TEST_F(TankBotAiBQUnderBeastQuarrels, ABotDrivesToItsTargetOnlyWhenThePersonalitysChanceWinsOrInARevenge) {
    tank->transform()->SetPosition(at + Vector3(0, 0, -25));
    // Far from the zones, so that closeness to the target proves the choice: the nearest zone,
    // team 1's side, ends 30 away from this spot, well over the 16 allowed below.
    other->transform()->SetPosition(at + Vector3(40, 0, 45));
    // A chance of 0 must lose the draw and one of 100 must win it, so both outcomes are certain.
    for (const float chance : {0.0F, 100.0F}) {
        SCOPED_TRACE(chance);
        personality->floatsArray = {{VariablesCollectionFloatEnum::BotMoveToTargetChance, chance}};
        brain->SetTarget(other);
        brain->FindPositionToMove();
        const bool towardsTarget = (brain->positionToMove - other->transform()->position()).magnitude() < 16;
        EXPECT_EQ(towardsTarget, chance > 0);
    }
    // Back to a chance that can't win: if the goal is now near the target, the revenge alone
    // brought it there.
    personality->floatsArray = {{VariablesCollectionFloatEnum::BotMoveToTargetChance, 0}};
    brain->RevengeStateApply(other->PlayerId(), false);
    ASSERT_TRUE(brain->IsRevengeState());
    brain->FindPositionToMove();
    EXPECT_LT((brain->positionToMove - other->transform()->position()).magnitude(), 16);
}

TEST_F(TankBotAiBQUnderBeastQuarrels, ARevengeHoldsAgainstOtherStatesAndEndsOnceEnoughDamageWasDealt) {
    // Half of the target's 100 armor makes 50 the damage that ends the revenge.
    personality->floatsArray = {{VariablesCollectionFloatEnum::BotRatioDamageRevengeStop, 0.5F}};
    other->SetMaxArmor(100);
    brain->RevengeStateApply(other->PlayerId(), false);
    ASSERT_TRUE(brain->IsRevengeState());
    EXPECT_EQ(brain->Target(), other);
    brain->SetState(brain->StopState(), true);
    EXPECT_TRUE(brain->IsRevengeState()) << "no other state while the target is there";

    brain->TargetTakesDamage(other->PlayerId(), mine->PlayerId(), 40);
    EXPECT_EQ(brain->damageByTarget, 0) << "another attacker's damage does not count";
    brain->TargetTakesDamage(other->PlayerId(), tank->PlayerId(), 40);
    EXPECT_TRUE(brain->IsRevengeState()) << "40 of 100 is short of the half";
    // 40 + 10 = 50 meets the limit exactly, and that is enough: the target is dropped, and with it
    // the revenge and the count.
    brain->TargetTakesDamage(other->PlayerId(), tank->PlayerId(), 10);
    EXPECT_EQ(brain->Target(), nullptr);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());
    EXPECT_EQ(brain->damageByTarget, 0) << "a new target starts the count again";
}

// The personality's search makes the nearest enemy within the bot's reach (20 here) its target; with none in
// reach the target stays as it was.
TEST_F(TankBotAiBQUnderBeastQuarrels, TheTargetSearchTakesTheNearestEnemyWithinTheBotsReach) {
    BotBehaviour* search = brain->CurrentBehaviour();
    ASSERT_NE(search, nullptr);
    // The other ship is a player's, so the draw between players and bots must fall on players for
    // the search to consider it.
    search->PlayerTargetChance = 100;
    other->transform()->SetPosition(at + Vector3(30, 0, 0));
    search->FindTarget();
    EXPECT_EQ(brain->Target(), nullptr) << "30 is beyond the reach";
    // A teammate serves as a marker: the search looks for enemies and wouldn't pick this ship
    // itself, so finding it afterwards means the target was left alone.
    brain->SetTarget(mine);
    search->FindTarget();
    EXPECT_EQ(brain->Target(), mine) << "no enemy in reach leaves the target";
    other->transform()->SetPosition(at + Vector3(15, 0, 0));
    search->FindTarget();
    EXPECT_EQ(brain->Target(), other);
}

TEST_F(TankBotAiBQUnderBeastQuarrels, ABotHelpsATeammateUnderFireFromNearbyOnlyWhileItHasNoTarget) {
    // The local player's ship is the bot's teammate; the other ship fires at it.
    for (const float distance : {30.0F, 20.0F}) {
        SCOPED_TRACE(distance);
        other->transform()->SetPosition(at + Vector3(distance, 0, 0));
        brain->TeammateTakesDamage(mine->PlayerId(), other->PlayerId());
        EXPECT_EQ(brain->Target() == other, distance < 25);
        EXPECT_EQ(brain->IsRevengeState(), distance < 25);
    }
    // Dropping the target ends the revenge left by the loop. The attacker still stands 20 away, so
    // the target set next is the only thing that keeps the bot from helping.
    brain->SetTarget(nullptr);
    brain->SetTarget(mine);
    brain->TeammateTakesDamage(mine->PlayerId(), other->PlayerId());
    EXPECT_EQ(brain->Target(), mine) << "a bot with a target keeps it";
}

TEST_F(TankBotAiBQUnderBeastQuarrels, TheOutputsAreTheDirectionToTheWaypointAndStayWithinAUnitOfIt) {
    brain->path = {at, at + Vector3(10, 0, 0), at + Vector3(10, 0, 10)};
    // Waypoint 0 is the place the path was made from, so the first one to drive to is 1.
    brain->SetCurrentWaypoint(1);
    brain->Move(true);
    EXPECT_TRUE(Axes(10, 0)) << "world x and z, not normalised";
    // The corner is now (0.5, -0.5) away, about 0.7 long. That is under the unit needed to change
    // the outputs, so the old (10, 0) stays for this call while the waypoint moves on.
    tank->transform()->SetPosition(at + Vector3(9.5F, 0, 0.5F));
    brain->Move(true);
    EXPECT_TRUE(Axes(10, 0)) << "within a unit the last outputs stay";
    EXPECT_EQ(brain->CurrentWaypoint(), 2) << "and the waypoint counts as reached";
    brain->Move(true);
    // From (9.5, 0.5) to the last corner (10, 10).
    EXPECT_TRUE(Axes(0.5F, 9.5F));

    brain->path.clear();
    // Only the goal's bearing matters here: 20 units north become a direction of length 1, scaled
    // by the free drive power of 0.25.
    brain->positionToMove = tank->transform()->position() + Vector3(0, 0, 20);
    brain->Move(true);
    EXPECT_TRUE(Axes(0, 0.25F)) << "without waypoints, slowly towards the goal";
}

TEST_F(TankBotAiBQUnderBeastQuarrels, ATutorialBotHeadsForItsZoneStopsThereAndBacksOutInTheZoneLesson) {
    // The new brain is handed to the vehicle before the assignment destroys the old one, so the
    // vehicle isn't left pointing at a deleted brain.
    brain = MakeBrain(BotBehaviours::Tutorial);
    std::optional<int> lesson;
    // Captured by reference, so setting the variable below changes the lesson the brain sees.
    // While it is empty no lesson runs, and the bot keeps off paths.
    VehicleLinks::battleTutorialLessonBQ = [&] { return lesson; };
    brain->SetPositionToMoveByZone(MapZoneEnum::Tutorial);
    EXPECT_NEAR(brain->positionToMove.x, at.x - 30, 0.01F) << "the zone's centre";
    EXPECT_TRUE(brain->FindPath()) << "no path is planned";
    EXPECT_TRUE(brain->path.empty());
    brain->Move(true);
    // The whole offset to the zone's centre, not the slow quarter power an ordinary bot gets
    // without waypoints.
    EXPECT_TRUE(Axes(-30, 0));
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());

    lesson = TankBotAiBQ::LESSON_MOVE_TO_MAP_ZONE;
    // The tutorial zone spans -36 to -24 along x, so the bot is inside it. Its offset from the
    // centre at (-30, 0) is (3, 1), which is the direction expected to lead it out.
    tank->transform()->SetPosition(at + Vector3(-27, 0, 1));
    brain->Move(true);
    EXPECT_TRUE(Axes(3, 1)) << "out of the zone, the way it came";
    EXPECT_EQ(brain->CurrentState(), brain->StopState());
    // Longer than the stop delay of 0.1, so the outputs must have been zeroed by now.
    t.TickSeconds(0.2);
    EXPECT_TRUE(Axes(0, 0)) << "after a tenth of a second it stands";
    t.TickSeconds(2);
    EXPECT_EQ(brain->CurrentState(), brain->StopState()) << "and stays";
    brain->SetState(brain->RevengeState(), false);
    EXPECT_EQ(brain->CurrentState(), brain->StopState()) << "a tutorial bot takes only Stop and Normal";
}

}  // namespace
