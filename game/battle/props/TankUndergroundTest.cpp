/*
 * Checks that the underground trigger respawns this client's own ship and leaves another player's
 * ship alone. SetUp spawns both ships, builds a spawn point for each team and parks the trigger
 * deep down; the test then moves the trigger onto one ship after the other. The other player's
 * ship comes first, while the log still has no respawn line that could hide a wrong one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/props/TankUnderground.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/data/GameData.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// This client's ship and another player's in one room, two far spawn points of the mode, and the underground
// trigger, a box that the test puts over a ship as if it had slipped below the sea.
class TankUndergroundTest : public battle::testing::TwoShipsInRoom<ShipController> {
protected:
    engine::BoxCollider* underground = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth();
        // A fatal assertion inside SpawnBoth only leaves that function, so SetUp has to stop here
        // itself.
        if (HasFatalFailure())
            return;
        GameObject* registry = GameObject::Create(GameData::IsTeamMode() ? "SpawnPoints_T" : "SpawnPoints_D");
        // Kept inactive until the lists and points exist, so that SpawnPoints wakes with its
        // children in place.
        registry->SetActive(false);
        // Each team has a list named by its index with one point: team 0 at x -400, team 1 at x
        // 400.
        for (int team = 0; team < 2; ++team) {
            GameObject* list = GameObject::Create(std::to_string(team), registry->transform());
            GameObject* point = GameObject::Create("Point01", list->transform());
            point->transform()->SetPosition(Vector3(team == 0 ? -400.0F : 400.0F, 0, 400));
        }
        registry->AddComponent<SpawnPoints>();
        registry->SetActive(true);

        GameObject* trigger = GameObject::Create("Underground");
        // The box is 20 high, so here it spans y -510 to -490, clear of the ships.
        trigger->transform()->SetPosition(Vector3(0, -500, 0));
        underground = trigger->AddComponent<engine::BoxCollider>();
        underground->SetIsTrigger(true);
        underground->SetSize(Vector3(20, 20, 20));
        trigger->AddComponent<TankUnderground>();
        t.Tick();
    }

    void Below(const VehicleController& ship) {
        underground->transform()->SetPosition(ship.transform()->position());
    }
    // Ignores height and takes the nearer team's point, so the test need not know the team. A ship
    // at x -370, z 440 is hypot(30, 40) = 50 away.
    static float FromNearestPoint(const VehicleController& ship) {
        const Vector3 at = ship.transform()->position();
        const auto flat = [&](float x) { return std::hypot(at.x - x, at.z - 400); };
        return std::min(flat(-400), flat(400));
    }
};

TEST_F(TankUndergroundTest, OnlyTheShipThisClientOwnsIsBroughtBackToASpawnPointWithItsHealth) {
    // Both spawned at one place; the own ship sails off, the other's copy keeps to its owner's stream.
    mine->transform()->SetPosition(other->transform()->position() + Vector3(150, 0, 0));
    t.Tick();
    // The trigger reaches 10 from its centre along each axis, so at this distance it cannot touch
    // both ships.
    ASSERT_GT(Vector3::Distance(mine->transform()->position(), other->transform()->position()), 100);
    const Vector3 otherWas = other->transform()->position();
    Below(*other);
    t.Tick(3);
    EXPECT_EQ(Vector3::Distance(other->transform()->position(), otherWas), 0) << "left to its owner";
    EXPECT_FALSE(log.Contains("fell below the map"));

    // Parked again so that the contact with the own ship is a new entry.
    underground->transform()->SetPosition(Vector3(0, -500, 0));
    t.Tick();
    // Halved so that a respawn that refilled the armor would show.
    mine->SetArmor(mine->MaxArmor() / 2);
    const int armor = mine->Armor();
    Below(*mine);
    t.Tick(3);
    EXPECT_TRUE(log.Contains("Vehicle 1 fell below the map")) << log.Text();
    EXPECT_LT(FromNearestPoint(*mine), 80) << "at a spawn point";
    EXPECT_EQ(mine->Armor(), armor) << "its health as it was";
}

}  // namespace
