/*
 * Answers a tank's control queries from a brain: axes, fire button and turret come from tankBotAI,
 * and are neutral while there is none. JoinBattle sets the brain up and, in the titles with a
 * loadout, takes the turret's arc from it. Update then runs the brain as owner or as copy, and a
 * hit schedules a consumable attempt.
 */
#include "game/battle/bots/TankBotController.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/DummyTankBotAI.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/battle/bots/TankBotSpawn.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(TankBotController, "TankBotController");

TankBotController::TankBotController() {
    UsePart(std::make_unique<BotEffects>(*this));
    UsePart(std::make_unique<TankBotSpawn>(*this));
}

bool TankBotController::HasLoadout() {
    return GameData::IsGame(Game::NovaRidge | Game::JollyGrove);
}

void TankBotController::JoinBattle() {
    TankBotParts::JoinWithBrain(*this, tankBotAI);
    // When TakeLoadout returns false, turretRotation stays empty and the turret is held still.
    if (HasLoadout() && consumables.TakeLoadout())
        turretRotation = consumables.botBehaviourType.turretRotation;
}

void TankBotController::ReanimateBot() {
    TankBotParts::ReanimateWithFullBrain(*this, tankBotAI);
}

void TankBotController::OnDestroy() {
    TankBotParts::DropBrain(*this, tankBotAI);
    TankController::OnDestroy();
}

void TankBotController::Update() {
    if (PhotonView() == nullptr || !tankBotAI)
        return;
    // Ownership is asked in each update, so a change of master switches the branch without further
    // notice.
    if (IsMine())
        tankBotAI->MyBotUpdate();
    else
        tankBotAI->OthersBotUpdate();
    UpdateEffects();
}

bool TankBotController::FireButtonPressed() {
    return tankBotAI && tankBotAI->FireButtonPressed();
}

float TankBotController::XAxisControl() {
    return tankBotAI ? tankBotAI->XAxisControl() : 0.0F;
}

float TankBotController::YAxisControl() {
    return tankBotAI ? tankBotAI->YAxisControl() : 0.0F;
}

void TankBotController::TurretRotation() {
    // This return also guards the dereference below: past it, a title with a loadout is sure to
    // have a value in turretRotation.
    if (HasLoadout() && (!turretRotation || !turretRotation->canRotate))
        return;
    if (tankBotAI)
        TankBotParts::TurnTurret(*this, *tankBotAI, HasLoadout() ? &*turretRotation : nullptr);
}

bool TankBotController::PrimaryFire() {
    return TankBotParts::FireInstantShot(*this);
}

void TankBotController::OurVehicleTakeDamage(int attackerId) {
    TankController::OurVehicleTakeDamage(attackerId);
    if (HasLoadout())
        consumables.AttemptLater();
}
