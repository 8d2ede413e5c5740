#include "game/battle/bots/TankBotControllerVM.h"

#include <utility>

#include "engine/loop/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(TankBotControllerVM, "TankBotControllerVM");

namespace {

// After the vehicle's own intake, which writes the damage after its ratio into the payload.
constexpr int DAMAGE_PRIORITY = 3;

}  // namespace

TankBotControllerVM::TankBotControllerVM() {
    UsePart(std::make_unique<BotEffects>(*this));
}

void TankBotControllerVM::ReplaceBrain(std::unique_ptr<TankBotAI> brain) {
    // The brain it replaces ends its routines, its state routine and its handlers as it goes.
    tankBotAI = std::move(brain);
    SetBotAI(tankBotAI.get());
}

void TankBotControllerVM::Spawned() {
    // The vehicle's spawn leaves the bot start to the bot: the owner's brain drives, the others replay.
    if (IsMine())
        ReanimateBot();
    else
        ReplaceBrain(TankBotParts::MakeBrain(*this, false));
    if (hearsDamage)
        return;
    hearsDamage = true;
    Dispatcher::Subscribe<EventId::TankTakesDamage, &TankBotControllerVM::OnBotTakesDamage>(this,
                                                                                            DAMAGE_PRIORITY);
}

void TankBotControllerVM::ReanimateBot() {
    ReplaceBrain(TankBotParts::MakeBrain(*this, true));
    VehicleController::ReanimateBot();
    BotDispatcher::RegisterBotAI(tankBotAI.get());
}

void TankBotControllerVM::OnDestroy() {
    BotSpawnEvent::RaiseRemoval(*this);
    if (tankBotAI)
        tankBotAI->OnBotDestroy();
    ReplaceBrain(nullptr);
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
    if (FreezMoveClone > 0) {
        FreezMoveClone -= engine::Time::deltaTime();
        return;
    }
    tankBotAI->OthersBotUpdate();
}

void TankBotControllerVM::OnSwitchMasterFromMe(EventInfo_SimpleEvent& info) {
    TankControllerVM::OnSwitchMasterFromMe(info);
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
    const bool mine =
        !info.objects.empty() && info.objects[0].IsInt() && info.objects[0].AsInt() == PlayerId();
    if (mine && tankBotAI)
        tankBotAI->OnBotTakesDamage(info);
}
