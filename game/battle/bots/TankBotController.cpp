#include "game/battle/bots/TankBotController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/BotEffects.h"
#include "game/battle/bots/DummyTankBotAI.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/battle/bots/TankBotSpawn.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

ENGINE_REGISTER_COMPONENT(TankBotController, "TankBotController");

namespace {

float Uniform(float from, float to) {
    return from + static_cast<float>(MiscTools::random->NextDouble()) * (to - from);
}

}  // namespace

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
    if (!HasLoadout())
        return;
    const std::vector<HV::Bots::BotBehaviourType>& loadouts = HV::Bots::BotBehaviourType::Records();
    const auto personality =
        static_cast<std::size_t>(std::clamp(static_cast<int>(TankBotParts::Personality(*this)), 0, 2));
    if (personality < loadouts.size()) {
        botBehaviourType = loadouts[personality];
        consumablesDic = botBehaviourType.GetRandomConsumables();
        InitConsumables(std::map<int, int>(consumablesDic.begin(), consumablesDic.end()));
        turretRotation = botBehaviourType.turretRotation;
    }
    if (ProfileInfo::IsBattleTutorial())
        consumablesCooling = true;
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
        StartCoroutine(DelayedConsumableAttempt(Uniform(MIN_CONSUMABLE_DELAY, MAX_CONSUMABLE_DELAY)));
}

engine::Routine TankBotController::DelayedConsumableAttempt(float delay) {
    co_yield engine::WaitForSeconds(delay);
    TryToUseConsumable();
}

engine::Routine TankBotController::CoolDown(float seconds) {
    co_yield engine::WaitForSeconds(seconds);
    consumablesCooling = false;
}

engine::Routine TankBotController::DelayedSuperWeapon(std::int32_t consumableId, float delay) {
    co_yield engine::WaitForSeconds(delay);
    if (BattleConsumable* weapon = GetConsumable(consumableId))
        TryToUseSuperWeapon(*weapon);
}

void TankBotController::TryToUseConsumable() {
    if (consumablesCooling || !IsAvailable())
        return;
    std::vector<BattleConsumable*> ready;
    for (const auto& [id, uses] : consumablesDic)
        if (BattleConsumable* consumable = GetConsumable(id);
            consumable != nullptr && consumable->ReadyForUse())
            ready.push_back(consumable);
    consumablesCooling = true;
    cooldownRoutine = StartCoroutine(CoolDown(static_cast<float>(botBehaviourType.periodOfUse)));
    if (ready.empty())
        return;
    BattleConsumable* chosen =
        ready[static_cast<std::size_t>(MiscTools::random->Next(0, static_cast<int>(ready.size())))];
    const ConsumableInfo& info = chosen->Info();
    if (info.IsSuperWeapon()) {
        if (tankBotAI)
            tankBotAI->SetTarget(tankBotAI->ClosestEnemyVehicle());
        StartCoroutine(DelayedSuperWeapon(info.id, Uniform(MIN_SUPER_WEAPON_DELAY, MAX_SUPER_WEAPON_DELAY)));
        return;
    }
    if (!chosen->Use())
        return;
    auto entry = consumablesDic.find(info.id);
    if (entry == consumablesDic.end() || --entry->second > 0)
        return;
    consumablesDic.erase(entry);
    if (consumablesDic.empty() && cooldownRoutine) {
        StopCoroutine(cooldownRoutine);
        cooldownRoutine = {};
    }
}

void TankBotController::TryToUseSuperWeapon(BattleConsumable& weapon) {
    if (IsAvailable() && !(tankBotAI && tankBotAI->BotTargetAimed()))
        weapon.Use();
}
