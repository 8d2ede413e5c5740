/*
 * Runs a bot tank by handing its frame update, its input axes and its fire button to the brain
 * held in tankBotAI. Spawned fills that slot through TankBotParts and OnDestroy empties it; the
 * input methods answer neutrally while it is empty. Turret, shell and damage work is forwarded to
 * TankBotParts as well.
 */
#include "game/battle/bots/TankBotControllerVM.h"

#include "engine/loop/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(TankBotControllerVM, "TankBotControllerVM");

TankBotControllerVM::TankBotControllerVM() {
    UsePart(std::make_unique<BotEffects>(*this));
}

void TankBotControllerVM::Spawned() {
    TankBotParts::JoinWithBrain(*this, tankBotAI);
    // A repeated Spawned replaces the brain again but must not subscribe the same handler twice.
    if (hearsDamage)
        return;
    hearsDamage = true;
    Dispatcher::Subscribe<EventId::TankTakesDamage, &TankBotControllerVM::OnBotTakesDamage>(
        this, TankBotParts::DAMAGE_PRIORITY);
}

void TankBotControllerVM::ReanimateBot() {
    TankBotParts::ReanimateWithFullBrain(*this, tankBotAI);
}

void TankBotControllerVM::OnDestroy() {
    TankBotParts::DropBrain(*this, tankBotAI);
    if (hearsDamage)
        Dispatcher::Unsubscribe<EventId::TankTakesDamage, &TankBotControllerVM::OnBotTakesDamage>(this);
    hearsDamage = false;
    TankControllerVM::OnDestroy();
}

void TankBotControllerVM::Update() {
    if (PhotonView() == nullptr || !tankBotAI)
        return;
    if (IsMine()) {
        tankBotAI->MyBotUpdate();
        UpdateEffects();
        return;
    }
    // A copy fires its own shell for each of the owner's shots: its gun reloads as the owner's does.
    if (IsAvailable())
        for (auto& [type, weapon] : weapons)
            weapon.UpdateReloadingProgress();
    // The countdown holds back just the brain's replay; reloading above goes on. With frames of
    // 0.25 s, a freeze of 1 lasts four frames and the fifth follows the network again.
    if (FreezMoveClone > 0) {
        FreezMoveClone -= engine::Time::deltaTime();
        return;
    }
    tankBotAI->OthersBotUpdate();
}

void TankBotControllerVM::OnSwitchMasterFromMe(EventInfo_SimpleEvent& info) {
    TankControllerVM::OnSwitchMasterFromMe(info);
    // Refills the countdown that Update spends once this copy is no longer the owner's.
    FreezMoveClone = CLONE_FREEZE_SECONDS;
}

bool TankBotControllerVM::FireButtonPressed() {
    return tankBotAI && tankBotAI->FireButtonPressed();
}

float TankBotControllerVM::XAxisControl() {
    return tankBotAI ? tankBotAI->XAxisControl() : 0.0F;
}

float TankBotControllerVM::YAxisControl() {
    return tankBotAI ? tankBotAI->YAxisControl() : 0.0F;
}

void TankBotControllerVM::TurretRotation() {
    if (tankBotAI)
        TankBotParts::TurnTurret(*this, *tankBotAI, nullptr);
}

bool TankBotControllerVM::PrimaryFire() {
    auto weapon = weapons.find(primaryShellInfo.type);
    // A type without a weapon entry counts as not ready, so nothing is registered or launched.
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    weapon->second.RegisterShot();
    DoFireAsync();
    return true;
}

void TankBotControllerVM::DoFireAsync() {
    TankBotParts::FireShell(*this);
}

void TankBotControllerVM::OnBotTakesDamage(EventInfo_U& info) {
    TankBotParts::HearDamage(*this, tankBotAI.get(), info);
}
