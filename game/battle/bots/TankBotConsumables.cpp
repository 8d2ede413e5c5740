/*
 * Runs a bot's consumables as a chain of coroutines on the vehicle: a hit schedules an attempt,
 * the attempt picks one ready consumable at random and starts the cooldown, and a super weapon
 * waits through a second delay before it fires. TakeLoadout fills both the vehicle's slots and the
 * local count of uses, so it has to run before an attempt can find anything. The flag
 * consumablesCooling gates the attempts, and the cooldown routine clears it.
 */
#include "game/battle/bots/TankBotConsumables.h"

#include <algorithm>
#include <vector>

#include "game/battle/bots/BotAI.h"
#include "game/battle/bots/TankBotParts.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ProfileInfo.h"

namespace {

// A draw of 0.25 between 1 and 3 gives 1.5.
float Uniform(float from, float to) {
    return from + static_cast<float>(MiscTools::random->NextDouble()) * (to - from);
}

}  // namespace

bool TankBotConsumables::TakeLoadout(const std::function<void(const std::map<int, int>&)>& init) {
    const std::vector<HV::Bots::BotBehaviourType>& loadouts = HV::Bots::BotBehaviourType::Records();
    // The clamp comes before the cast to an unsigned index, so a personality of -1 becomes 0 and
    // not a huge number; the size check then covers a table shorter than three.
    const auto personality =
        static_cast<std::size_t>(std::clamp(static_cast<int>(TankBotParts::Personality(vehicle)), 0, 2));
    const bool taken = personality < loadouts.size();
    if (taken) {
        botBehaviourType = loadouts[personality];
        consumablesDic = botBehaviourType.GetRandomConsumables();
        const std::map<int, int> counts(consumablesDic.begin(), consumablesDic.end());
        if (init)
            init(counts);
        else
            vehicle.InitConsumables(counts);
    }
    // No routine is started here to clear the flag, so attempts keep returning early until
    // something else resets it.
    if (ProfileInfo::IsBattleTutorial())
        consumablesCooling = true;
    return taken;
}

void TankBotConsumables::AttemptLater() {
    vehicle.StartCoroutine(DelayedConsumableAttempt(Uniform(MIN_CONSUMABLE_DELAY, MAX_CONSUMABLE_DELAY)));
}

engine::Routine TankBotConsumables::DelayedConsumableAttempt(float delay) {
    co_yield engine::WaitForSeconds(delay);
    TryToUseConsumable();
}

engine::Routine TankBotConsumables::CoolDown(float seconds) {
    co_yield engine::WaitForSeconds(seconds);
    consumablesCooling = false;
}

engine::Routine TankBotConsumables::DelayedSuperWeapon(std::int32_t consumableId, float delay) {
    co_yield engine::WaitForSeconds(delay);
    // Looked up again by id, because a pointer held across the wait could outlive the consumable.
    if (BattleConsumable* weapon = vehicle.GetConsumable(consumableId))
        TryToUseSuperWeapon(*weapon);
}

void TankBotConsumables::TryToUseConsumable() {
    if (consumablesCooling || !vehicle.IsAvailable() || vehicle.IsCrashing())
        return;
    std::vector<BattleConsumable*> ready;
    for (const auto& [id, uses] : consumablesDic)
        if (BattleConsumable* consumable = vehicle.GetConsumable(id);
            consumable != nullptr && consumable->ReadyForUse())
            ready.push_back(consumable);
    // Cooling starts before the check for an empty list, so an attempt that finds nothing ready
    // still costs a whole period.
    consumablesCooling = true;
    cooldownRoutine = vehicle.StartCoroutine(CoolDown(static_cast<float>(botBehaviourType.periodOfUse)));
    if (ready.empty())
        return;
    BattleConsumable* chosen =
        ready[static_cast<std::size_t>(MiscTools::random->Next(0, static_cast<int>(ready.size())))];
    const ConsumableInfo& info = chosen->Info();
    if (info.IsSuperWeapon()) {
        if (BotAI* brain = vehicle.BotAI())
            brain->SetTarget(brain->ClosestEnemyVehicle());
        vehicle.StartCoroutine(
            DelayedSuperWeapon(info.id, Uniform(MIN_SUPER_WEAPON_DELAY, MAX_SUPER_WEAPON_DELAY)));
        return;
    }
    if (!chosen->Use())
        return;
    auto entry = consumablesDic.find(info.id);
    // With 2 uses left the entry drops to 1 and stays; with 1 left it reaches 0 and is erased.
    if (entry == consumablesDic.end() || --entry->second > 0)
        return;
    consumablesDic.erase(entry);
    // Stopping the routine leaves consumablesCooling set, so once the last use is spent later hits
    // return at the first check.
    if (consumablesDic.empty() && cooldownRoutine) {
        vehicle.StopCoroutine(cooldownRoutine);
        cooldownRoutine = {};
    }
}

void TankBotConsumables::TryToUseSuperWeapon(BattleConsumable& weapon) {
    const BotAI* brain = vehicle.BotAI();
    if (vehicle.IsAvailable() && !vehicle.IsCrashing() && !(brain != nullptr && brain->BotTargetAimed()))
        weapon.Use();
}
