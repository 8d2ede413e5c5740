#include "game/battle/bots/TankBotController.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/DummyTankBotAI.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/battle/bots/TankBotSpawn.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(TankBotController, "TankBotController");

TankBotController::TankBotController() {
    UsePart(std::make_unique<BotEffects>(*this));
    UsePart(std::make_unique<TankBotSpawn>(*this));
}

bool TankBotController::HasLoadout() {
    return GameData::IsGame(Game::NovaRidge | Game::JollyGrove);
}

std::unique_ptr<TankBotAI> TankBotController::MakeBrain(bool full) {
    return TankBotParts::MakeBrain(*this, full);
}

void TankBotController::ReplaceBrain(std::unique_ptr<TankBotAI> brain) {
    // The brain it replaces ends its routines, its state routine and its handlers as it goes.
    tankBotAI = std::move(brain);
    SetBotAI(tankBotAI.get());
}

void TankBotController::JoinBattle() {
    // The vehicle's spawn leaves the bot start to the bot: the owner's brain drives, the others replay.
    if (IsMine())
        ReanimateBot();
    else
        ReplaceBrain(MakeBrain(false));
    if (HasLoadout() && consumables.TakeLoadout())
        turretRotation = consumables.botBehaviourType.turretRotation;
}

void TankBotController::ReanimateBot() {
    ReplaceBrain(MakeBrain(true));
    VehicleController::ReanimateBot();
    BotDispatcher::RegisterBotAI(tankBotAI.get());
}

void TankBotController::OnDestroy() {
    BotSpawnEvent::RaiseRemoval(*this);
    if (tankBotAI)
        tankBotAI->OnBotDestroy();
    ReplaceBrain(nullptr);
    TankController::OnDestroy();
}

void TankBotController::Update() {
    if (PhotonView() == nullptr || !tankBotAI)
        return;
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
    if (HasLoadout() && (!turretRotation || !turretRotation->canRotate))
        return;
    if (tankBotAI)
        TankBotParts::TurnTurret(*this, *tankBotAI, HasLoadout() ? &*turretRotation : nullptr);
}

bool TankBotController::PrimaryFire() {
    auto weapon = weapons.find(primaryShellInfo.type);
    if (weapon == weapons.end() || !weapon->second.IsReady() || ShotPoint() == nullptr)
        return false;
    weapon->second.RegisterShot();
    TankBotParts::SendShoot(*this, TankBotParts::AimInstantShot(*this));
    return true;
}

void TankBotController::OurVehicleTakeDamage(int attackerId) {
    TankController::OurVehicleTakeDamage(attackerId);
    if (HasLoadout())
        consumables.AttemptLater();
}
