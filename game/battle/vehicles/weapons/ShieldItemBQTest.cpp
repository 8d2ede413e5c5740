/*
 * Checks when an animal vehicle's shield is seen, from the view of Ann's ship on team 0. Animal
 * adds bare vehicles to the table, Raise puts a shield with a visible child on one of them, and
 * each tick lets LateUpdate react to a changed state. The tests end within a few ticks, so no
 * shield runs out by time.
 */
#include "game/battle/vehicles/weapons/ShieldItemBQ.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/HandMadeItemTestSupport.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"

namespace {

using namespace battle::testing;
using engine::Vector3;

// Shared by the catalogue record and the raised items, which have to agree.
constexpr int SHIELD = 6;

// Ann's own ship (player 1, team 0) in a team battle, and animal vehicles of other players beside it.
class ShieldItemBQTest : public TwoShipsInRoom<VehicleController> {
protected:
    // Answers that each vehicle has a body kit, as these bare animals have no model to show a
    // shield on.
    core::HookSwap<decltype(ShieldItem::bodykitShowShield)> bodykit{
        ShieldItem::bodykitShowShield, [](VehicleController&, bool, float) { return true; }};
    // Each raised shield takes the next number, so two in one test never share a view id.
    int nextView = 1070;

    void SetUp() override {
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        // Team mode is chosen before anything spawns, as the tests need teamId to separate friends
        // from enemies.
        GameData::SetMode(GameData::GameMode::Team);
        AddToCatalogue(
            Consumable(SHIELD, "None", false, R"("prefabName": "Shield", "item": {"enabled": true})"));
        SpawnBoth(0, 1);
    }

    TankControllerBQ* Animal(int id, int team) {
        auto* object = engine::GameObject::Create("Animal_" + std::to_string(id));
        auto* animal = object->AddComponent<TankControllerBQ>();
        animal->data = std::make_shared<TankData>();
        animal->data->playerId = id;
        animal->data->teamId = team;
        // The shield finds its user through this table, so the animal must be entered before Raise
        // is called with its id.
        BattleController::AllVehicles()->insert_or_assign(id, engine::Ref<VehicleController>(animal));
        return animal;
    }
    // The shield of the animal title on player `ownerId`, shown by its child.
    engine::Ref<ShieldItemBQ> Raise(int ownerId) {
        return HandMadeItem<ShieldItemBQ>("Shield", nextView++, ownerId, SHIELD, 0, Vector3(),
                                          [](engine::GameObject& object, ShieldItemBQ& shield) {
                                              // The bubble is a child of the shield's object, so
                                              // it can be hidden alone while the shield keeps
                                              // running.
                                              shield.childGO =
                                                  engine::GameObject::Create("Bubble", object.transform());
                                          });
    }
    static bool Shown(const ShieldItemBQ& shield) { return shield.childGO->activeSelf(); }
};

TEST_F(ShieldItemBQTest, AnEnemysShieldHidesWhileItsUserIsInvisibleAndAFriendsStaysInSight) {
    // Player 5 on team 1 is an enemy of Ann's, and player 6 on team 0 is a friend.
    TankControllerBQ* enemy = Animal(5, 1);
    TankControllerBQ* friendly = Animal(6, 0);
    engine::Ref<ShieldItemBQ> enemys = Raise(5);
    engine::Ref<ShieldItemBQ> friends = Raise(6);
    t.Tick();
    ASSERT_TRUE(Shown(*enemys) && Shown(*friends));

    enemy->SetInvisibilityEffect(true);
    // Both users become invisible together, so the team is the only difference left between the
    // two shields.
    friendly->SetInvisibilityEffect(true);
    t.Tick();
    EXPECT_FALSE(Shown(*enemys));
    EXPECT_TRUE(Shown(*friends)) << "a friend is seen whatever hides it";
    enemy->SetInvisibilityEffect(false);
    t.Tick();
    EXPECT_TRUE(Shown(*enemys)) << "seen again";
    // Hiding must not end a shield: both items still exist after the enemy's was out of sight.
    EXPECT_TRUE(enemys && friends);
}

TEST_F(ShieldItemBQTest, AShieldWhoseUserIsOutOfPlayGoes) {
    TankControllerBQ* enemy = Animal(5, 1);
    engine::Ref<ShieldItemBQ> shield = Raise(5);
    t.Tick();
    // The user leaves play without a kill event, so only the check in LateUpdate can end the
    // shield.
    enemy->SetIsAvailable(false);
    // The first tick hides the child and requests the destruction; the second leaves time for it
    // to happen before the Ref is tested.
    t.Tick();
    t.Tick();
    EXPECT_FALSE(shield);
}

}  // namespace
