/*
 * Makes a shield answer the hits on its user. Once the base item is set up, it looks up the
 * ShieldCollision among its children and subscribes to TankTakesDamage. A hit whose victim is the
 * shield's owner is turned into the position of the attacker's gun, found through the battle
 * registry, and handed to the collision for its sparkle.
 */
#include "game/battle/vehicles/weapons/ShieldItemNR.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ShieldCollision.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(ShieldItemNR, "ShieldItemNR");

void ShieldItemNR::OnInstantiate(double timestamp) {
    ShieldItem::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    shieldCollision = gameObject()->GetComponentInChildren<ShieldCollision>(true);
    Dispatcher::Subscribe<EventId::TankTakesDamage, &ShieldItemNR::OnTankTakesDamage>(this, EVENT_PRIORITY);
    subscribed = true;
}

void ShieldItemNR::OnTankTakesDamage(EventInfo_U& info) {
    // The payload is an untyped array, so size and types are checked before reading: victim at 0,
    // attacker at 2.
    if (!instantiationData || info.objects.size() < 3 || !info.objects[0].IsInt() ||
        !info.objects[2].IsInt() || info.objects[0].AsInt() != instantiationData->OwnerId)
        return;
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    const VehicleController* attacker = nullptr;
    if (vehicles != nullptr)
        if (auto found = vehicles->find(info.objects[2].AsInt()); found != vehicles->end())
            attacker = found->second.get();
    // An attacker without a gun has nowhere for the sparkle to face.
    const engine::Transform* gun = attacker ? attacker->ShotPoint() : nullptr;
    if (ShieldCollision* sparkle = shieldCollision.get(); sparkle != nullptr && gun != nullptr)
        sparkle->OnTakeDamage(gun->position());
}

void ShieldItemNR::OnDestroy() {
    ShieldItem::OnDestroy();
    // An item whose set-up failed never subscribed.
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &ShieldItemNR::OnTankTakesDamage>(this);
    subscribed = false;
}
