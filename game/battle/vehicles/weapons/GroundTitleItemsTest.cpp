/*
 * Checks the ground titles' shield and landmine variants in a small offline battle. The fixture
 * opens the registry, sets deathmatch mode and fills the catalogue; each test then registers
 * vehicles through Animal, builds an item by hand with the child objects or colliders it needs,
 * and advances the test engine's clock. The expectations cover visibility, lifetime, who the mine
 * spares, how it settles on a slope and when it arms.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/HandMadeItemTestSupport.h"
#include "game/battle/vehicles/weapons/LandmineBQ.h"
#include "game/battle/vehicles/weapons/LandmineNR.h"
#include "game/battle/vehicles/weapons/ShieldItemBQ.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace {

using namespace battle::testing;
using engine::Vector3;

// These ids tie the catalogue entries made in SetUp to the items that the tests create.
constexpr int SHIELD = 6;
constexpr int MINE = 7;

// An offline battle of a ground title: its registry open, the shield (5 s) and the mine in the catalogue.
// Views below 1000 are this client's own offline.
class GroundTitleItems : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        BattleRegistry::Open(engine::GameObject::Create("Battle"), nullptr, 0);
        // The vehicle table has to exist before Animal inserts into it.
        BattleRegistry::Current().allVehicles.emplace();
        // The mine test on the slope puts its ground on this same layer.
        BattleRegistry::Current().terrainMask = engine::LayerMask::GetMask({"Terrain"});
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Deathmatch);
        AddToCatalogue(
            Consumable(SHIELD, "None", false, R"("prefabName": "Shield", "item": {"enabled": true})"));
        // The mine's activationTime of 1 s is what the arming test waits out.
        AddToCatalogue(Consumable(MINE, "None", false,
                                  R"("prefabName": "Landmine", "item": {"enabled": true, "radius": 6,
                                  "activationTime": 1, "activationRadius": 10, "context": "Owner",
                                  "modifier": "Product", "parameter": "Damage", "value": 2.5})"));
    }
    void TearDown() override { Dispatcher::ResetForTests(); }

    // Builds a vehicle with just enough data to be identified, and registers it under its player
    // id. Reusing an id replaces the earlier entry in the table. The clan name matters only to the
    // test about clanmates.
    static TankControllerBQ* Animal(int id, const std::string& clan = "") {
        auto* animal =
            engine::GameObject::Create("Animal_" + std::to_string(id))->AddComponent<TankControllerBQ>();
        animal->data = std::make_shared<TankData>();
        animal->data->playerId = id;
        animal->data->clanName = clan;
        BattleRegistry::AllVehicles()->insert_or_assign(id, engine::Ref<VehicleController>(animal));
        return animal;
    }
};

class AnimalItemsUnderBeastQuarrels : public GroundTitleItems {};

// Follows one shield through its life: shown after the first tick, hidden along with its invisible
// carrier, and destroyed when its 5 s are over.
TEST_F(AnimalItemsUnderBeastQuarrels, TheShieldShowsAtOnceWithoutABodyKitAndLastsItsWholeDuration) {
    BattleRegistry::Current().myVehicle = Animal(1);
    TankControllerBQ* enemy = Animal(5);
    // The shield belongs to player 5 while the local vehicle is player 1, so it is seen from an
    // enemy's side. The callback supplies the bubble object whose active state is checked later.
    engine::Ref<ShieldItemBQ> shield = HandMadeItem<ShieldItemBQ>(
        "Shield", 901, 5, SHIELD, 0, Vector3(), [](engine::GameObject& object, ShieldItemBQ& item) {
            item.childGO = engine::GameObject::Create("Bubble", object.transform());
        });
    t.Tick();
    EXPECT_TRUE(shield->IsShown());
    EXPECT_EQ(log.Errors(), 0) << "the title's shield needs no body kit: " << log.Text();
    // Invisibility should hide the bubble without ending the shield, which is why the item itself
    // is still expected alive further down.
    enemy->SetInvisibilityEffect(true);
    t.Tick();
    EXPECT_FALSE(shield->childGO->activeSelf()) << "an enemy in a deathmatch";
    // The two waits bracket the 5 s duration: after 4.8 s plus two ticks the shield must still
    // exist, and another 0.3 s takes the total past 5 s.
    t.TickSeconds(4.8);
    EXPECT_TRUE(shield);
    t.TickSeconds(0.3);
    EXPECT_FALSE(shield) << "gone after the consumable's 5 s";
}

// The mine's layer and another vehicle share a clan name, yet only the layer may be spared in this
// mode.
TEST_F(AnimalItemsUnderBeastQuarrels, InADeathmatchClanmatesAreNoFriendsOfTheMine) {
    TankControllerBQ* layer = Animal(1, "Wolves");
    BattleRegistry::Current().myVehicle = layer;
    // The local player is made the mine's owner, as the last check, on the circle that marks it,
    // looks at the layer's own view.
    BattleRegistry::Current().myPlayerId = 1;
    TankControllerBQ* clanmate = Animal(2, "Wolves");
    LandmineBQ* mine = HandMadeItem<LandmineBQ>(
        "Landmine", 902, 1, MINE, 0, Vector3(0, 50, 0), [](engine::GameObject& object, LandmineBQ& item) {
            object.AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
            item.identifiCircle = engine::GameObject::Create("Circle", object.transform())
                                      ->AddComponent<engine::ParticleSystem>();
        });
    // True means the mine ignores that vehicle, so the false expected for the clanmate means it
    // can be hit.
    EXPECT_TRUE(mine->ExcludeVehicle(layer));
    EXPECT_FALSE(mine->ExcludeVehicle(clanmate)) << "the title has no clan friends";
    EXPECT_TRUE(mine->identifiCircle->gameObject()->activeSelf()) << "marked for its layer";
}

class NovaMineUnderNovaRidge : public GroundTitleItems {};

// Places a mine above tilted ground and checks its orientation, its resting point and the delay
// before its trigger is switched on.
TEST_F(NovaMineUnderNovaRidge, SettlesOnTheGroundBelowFacingItsSlopeAndArmsByItsTrigger) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    // A tilt of 20 degrees turns the ground's up axis to about (-0.34, 0.94, 0), so a mine that
    // merely stayed upright would fail the check below.
    ground->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 20));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(40, 2, 40));
    t.Tick();
    // Directly under the start point the tilted face lies at a height of about 1.06, so a mine
    // starting at 2 has to drop to reach it.
    LandmineNR* mine = HandMadeItem<LandmineNR>(
        "Landmine", 903, 1, MINE, 0, Vector3(0, 2, 0), [](engine::GameObject& object, LandmineNR&) {
            auto* trigger = object.AddComponent<engine::SphereCollider>();
            trigger->SetIsTrigger(true);
            // The trigger starts disabled so that its later enabling can be put down to the mine
            // arming itself.
            trigger->SetEnabled(false);
        });
    const Vector3 normal = ground->transform()->up();
    EXPECT_NEAR((mine->transform()->up() - normal).magnitude(), 0, 1e-4F)
        << "its up axis on the slope's normal";
    // The box is 2 thick and centred on its transform, so its upper face lies 1 from the centre
    // along the normal. Measuring along the normal leaves the result independent of where on the
    // face the mine rests.
    EXPECT_NEAR(Vector3::Dot(mine->transform()->position() - ground->transform()->position(), normal), 1,
                1e-3F)
        << "on the slope's face";
    EXPECT_FALSE(mine->sphereCollider->enabled());
    // Slightly more than the 1 s activation time, so the check doesn't hang on the exact tick at
    // which the mine arms.
    t.TickSeconds(1.1);
    EXPECT_TRUE(mine->sphereCollider->enabled()) << "armed";
}

}  // namespace
