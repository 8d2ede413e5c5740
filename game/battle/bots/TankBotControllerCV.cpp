#include "game/battle/bots/TankBotControllerCV.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/battle/vehicles/BotSpawnEvent.h"

ENGINE_REGISTER_COMPONENT(TankBotControllerCV, "TankBotControllerCV");

TankBotControllerCV::TankBotControllerCV() {
    UsePart(std::make_unique<BotEffects>(*this));
    needShowRespawnEffect = true;
}

void TankBotControllerCV::ReplaceBrain(std::unique_ptr<TankBotAI> brain) {
    // The brain it replaces ends its routines, its state routine and its handlers as it goes.
    tankBotAI = std::move(brain);
    SetBotAI(tankBotAI.get());
}

void TankBotControllerCV::Spawned() {
    // The vehicle's spawn leaves the bot start to the bot: the owner's brain drives, the others replay.
    if (IsMine())
        ReanimateBot();
    else
        ReplaceBrain(TankBotParts::MakeBrain(*this, false));
}

void TankBotControllerCV::ReanimateBot() {
    ReplaceBrain(TankBotParts::MakeBrain(*this, true));
    VehicleController::ReanimateBot();
    BotDispatcher::RegisterBotAI(tankBotAI.get());
}

void TankBotControllerCV::OnDestroy() {
    BotSpawnEvent::RaiseRemoval(*this);
    if (tankBotAI)
        tankBotAI->OnBotDestroy();
    ReplaceBrain(nullptr);
    TankControllerCV::OnDestroy();
}

void TankBotControllerCV::Update() {
    ShowRespawnEffectIfNeed();
    if (PhotonView() == nullptr || !tankBotAI)
        return;
    if (IsMine())
        tankBotAI->MyBotUpdate();
    else
        tankBotAI->OthersBotUpdate();
}

bool TankBotControllerCV::FireButtonPressed() {
    return tankBotAI && tankBotAI->FireButtonPressed();
}

float TankBotControllerCV::XAxisControl() {
    return tankBotAI ? tankBotAI->XAxisControl() : 0.0F;
}

float TankBotControllerCV::YAxisControl() {
    return tankBotAI ? tankBotAI->YAxisControl() : 0.0F;
}

void TankBotControllerCV::TurretRotation() {
    if (tankBotAI)
        TankBotParts::TurnTurret(*this, *tankBotAI, nullptr);
}

bool TankBotControllerCV::PrimaryFire() {
    auto weapon = weapons.find(primaryShellInfo.type);
    if (weapon == weapons.end() || !weapon->second.IsReady() || ShotPoint() == nullptr)
        return false;
    weapon->second.RegisterShot();
    TankBotParts::SendShoot(*this, TankBotParts::AimInstantShot(*this));
    return true;
}
