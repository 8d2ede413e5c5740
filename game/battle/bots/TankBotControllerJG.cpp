/*
 * Keeps two things for this bot tank: whether it stands on terrain, and a clean start when the bot
 * changes hands. Collision callbacks count the terrain colliders in contact, and the tank is on
 * the ground from the first until the last of them has gone. When the master changes, the handlers
 * of both the gaining and the losing side let the common bot code act first and then take away the
 * shield. ReanimateBot likewise builds on the common start before it writes catalogue values into
 * the battle record.
 */
#include "game/battle/bots/TankBotControllerJG.h"

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/vehicles/weapons/ShieldItem.h"
#include "game/data/GameData.h"
#include "game/data/VehicleInfo.h"

ENGINE_REGISTER_COMPONENT(TankBotControllerJG, "TankBotControllerJG");

namespace {

// Enter and exit share this test, so a contact that was never counted is never taken off the count
// either. A collision without an object is not terrain.
bool OnTerrain(const engine::Collision& collision) {
    return collision.gameObject != nullptr &&
           collision.gameObject->layer() == engine::LayerMask::NameToLayer("Terrain");
}

// The first matching entry wins. A parameter the catalogue does not list gives 0, which
// ReanimateBot then writes as it is.
float BaseParameter(const VehicleInfo& info, VehicleInfo::VehicleParameter parameter) {
    for (const auto& [which, value] : info.baseParams)
        if (which == parameter)
            return value;
    return 0;
}

}  // namespace

TankBotControllerJG::TankBotControllerJG() {
    UsePart(std::make_unique<ConsumableBotEffects>(*this));
}

void TankBotControllerJG::OnCollisionEnter(const engine::Collision& collision) {
    if (!OnTerrain(collision))
        return;
    onGround = true;
    ++terrainContactPoints;
    PlayCollisionSound(collision);
}

void TankBotControllerJG::OnCollisionExit(const engine::Collision& collision) {
    if (!OnTerrain(collision))
        return;
    // With two terrain colliders touched, leaving one takes the count from 2 to 1 and the tank
    // stays on the ground; leaving the other makes it 0.
    if (--terrainContactPoints <= 0)
        onGround = false;
}

// The effects go before the record is written, so the catalogue's values are the last word.
// Without a record only the common start and the cancelling happen; for a vehicle the catalogue
// does not know, the damage ratio is reset but speed and attack stay as they were.
void TankBotControllerJG::ReanimateBot() {
    TankBotController::ReanimateBot();
    CancelAllEffects();
    if (!data)
        return;
    data->takenDamageRatio = 1;
    const auto& infos = GameData::vehicleInfos;
    auto info = infos->find(id);
    if (info == infos->end())
        return;
    data->speed = BaseParameter(info->second, VehicleInfo::VehicleParameter::Speed);
    // The cast drops the fraction: 120.9 becomes 120.
    data->attack = static_cast<int>(BaseParameter(info->second, VehicleInfo::VehicleParameter::Damage));
}

void TankBotControllerJG::OnIamMaster(EventInfo_B& info) {
    TankBotController::OnIamMaster(info);
    DestroyShieldEffect();
}

void TankBotControllerJG::OnSwitchMasterFromMe(EventInfo_SimpleEvent& info) {
    TankBotController::OnSwitchMasterFromMe(info);
    DestroyShieldEffect();
}

void TankBotControllerJG::DestroyShieldEffect() {
    engine::Transform* body = Body();
    if (body == nullptr)
        return;
    // The search includes inactive children, so a hidden shield is found too. The whole object
    // goes, not just its component.
    if (ShieldItem* shield = body->gameObject()->GetComponentInChildren<ShieldItem>(true))
        engine::Object::Destroy(shield->gameObject());
}
