/*
 * Lets a brain stand in for the player of a cinder tank: spawning joins it with a brain, Update
 * runs that brain as owner or as copy, and the control queries pass its answers on. While there is
 * no brain, the axes read zero, the trigger is released and the turret is left alone.
 */
#include "game/battle/bots/TankBotControllerCV.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/TankBotParts.h"

ENGINE_REGISTER_COMPONENT(TankBotControllerCV, "TankBotControllerCV");

TankBotControllerCV::TankBotControllerCV() {
    UsePart(std::make_unique<BotEffects>(*this));
    needShowRespawnEffect = true;
}

void TankBotControllerCV::Spawned() {
    TankBotParts::JoinWithBrain(*this, tankBotAI);
}

void TankBotControllerCV::ReanimateBot() {
    TankBotParts::ReanimateWithFullBrain(*this, tankBotAI);
}

void TankBotControllerCV::OnDestroy() {
    TankBotParts::DropBrain(*this, tankBotAI);
    TankControllerCV::OnDestroy();
}

void TankBotControllerCV::Update() {
    // Placed before the checks, so the effect does not depend on a network view or a brain.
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
    return TankBotParts::FireInstantShot(*this);
}
