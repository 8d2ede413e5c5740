#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace battle::testing {

constexpr int GUIDED_MISSILE = 20;
constexpr int TORPEDO = 11;
// A fixed power, so that the damage a test reads is the record's.
constexpr int MISSILE_POWER = 120;
constexpr int TORPEDO_POWER = 200;

// The catalogue's two guided items with fixed powers: the missile flies 70 m/s for 300 m, the torpedo
// 25 m/s for 500 m.
inline void AddGuidedItemsToCatalogue() {
    AddToCatalogue(Consumable(GUIDED_MISSILE, "Enemy", true,
                              R"("prefabName": "Missile", "item": {"enabled": true, "context": "Owner",
                              "modifier": "Fixed", "parameter": "None", "value": 120,
                              "flightDistance": 300, "flightSpeed": 70})"));
    AddToCatalogue(Consumable(TORPEDO, "Enemy", false,
                              R"("prefabName": "Torpedo", "item": {"enabled": true, "context": "Owner",
                              "modifier": "Fixed", "parameter": "None", "value": 200,
                              "flightDistance": 500, "flightSpeed": 25})"));
}

// A solid box of the scene on a named layer.
inline engine::BoxCollider* Solid(const std::string& name, engine::Vector3 center, engine::Vector3 size,
                                  const char* layer) {
    auto* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer(layer));
    object->transform()->SetPosition(center);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

// The effect shown last under the effect pool whose template name starts with `name`; null when none.
inline engine::GameObject* ShownEffect(const std::string& name) {
    engine::Transform* pool = EffectPoolDispatcher::GetEffectsParent();
    if (pool == nullptr)
        return nullptr;
    engine::GameObject* found = nullptr;
    for (int i = 0; i < pool->childCount(); ++i) {
        engine::GameObject* effect = pool->GetChild(i)->gameObject();
        if (effect->activeSelf() && effect->name().starts_with(name))
            found = effect;
    }
    return found;
}

// The project's layers, my ship (player 1, this client's) and Bob's (player 2, another client's copy) in an enemy team, the
// guided items in the catalogue. Bob's copy is held where a test puts it: its stream does not move it.
class GuidedItemsInRoom : public TwoShipsInRoom<ShipController> {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        AddGuidedItemsToCatalogue();
        SpawnBoth(0, 1);
        mine->SetAimingController(nullptr);
        other->SetEnabled(false);
        Place(*mine, engine::Vector3(0, 0, 0));
        Place(*other, engine::Vector3(0, 0, 150));
    }

    static void Place(VehicleController& ship, engine::Vector3 at, float yaw = 0) {
        ship.transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
    }

    // The spawn record of a weapon aimed at `target` (its local aim point) from `ownerId`.
    static engine::rooms::Array Record(int consumableId, int ownerId, int targetId, engine::Vector3 aim,
                                       bool super) {
        if (super)
            return InstantiationDataSuperWeapon::Create(ownerId, consumableId, targetId, aim, 0)
                ->GetObjectArray();
        return InstantiationDataConsumableWeapon::Create(ownerId, consumableId, targetId, aim, 0)
            ->GetObjectArray();
    }

    // Spawns the template through the room's item spawn, as every client builds it, and waits until it is
    // set up; null (with a failure) when it is not.
    template <class Item>
    Item* Launch(const std::string& prefabName, engine::rooms::Array record, int viewId,
                 const VehicleController& from) {
        controller->BattleItemSpawn(prefabName, from.transform()->position(), from.transform()->rotation(),
                                    viewId, std::move(record));
        Item* item = nullptr;
        const bool made = t.TickUntil(
            [&] {
                engine::rooms::NetworkView* view = device->views->Find(viewId);
                item = view ? view->gameObject()->GetComponent<Item>() : nullptr;
                return item != nullptr && item->IsSetUp();
            },
            60);
        EXPECT_TRUE(made) << log.Text();
        return made ? item : nullptr;
    }

    bool Gone(int viewId) const { return device->views->Find(viewId) == nullptr; }
};

}  // namespace battle::testing
