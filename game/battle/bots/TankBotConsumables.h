#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/routine/Routine.h"
#include "game/battle/bots/BotBehaviourType.h"

class BattleConsumable;
class VehicleController;

// A bot's consumables, alike in every title whose bot tanks and helicopters take them: the personality's
// loadout, an attempt a moment after each hit, the loadout's period of cooling after each attempt, and a
// super weapon fired a little later unless the brain's target is already aimed at. Nothing is used while the
// vehicle crashes. The brain is the vehicle's.
class TankBotConsumables {
public:
    static constexpr float MIN_CONSUMABLE_DELAY = 1;
    static constexpr float MAX_CONSUMABLE_DELAY = 3;
    static constexpr float MIN_SUPER_WEAPON_DELAY = 3;
    static constexpr float MAX_SUPER_WEAPON_DELAY = 5;

    // The routines run on the vehicle, which holds this.
    explicit TankBotConsumables(VehicleController& vehicle) : vehicle(vehicle) {}

    // Consumable ids with their uses left in this battle.
    std::map<std::int32_t, std::int32_t> consumablesDic;
    bool consumablesCooling = false;
    HV::Bots::BotBehaviourType botBehaviourType;

    // The loadout of the bot's personality, given to the vehicle (through `init` when its kind sets up more
    // than the slots); false, with none taken, for a personality without one. The battle tutorial's bot
    // starts cooling.
    bool TakeLoadout(const std::function<void(const std::map<int, int>&)>& init = {});
    // An attempt after a random delay.
    void AttemptLater();
    void TryToUseConsumable();
    void TryToUseSuperWeapon(BattleConsumable& weapon);

private:
    engine::Routine DelayedConsumableAttempt(float delay);
    engine::Routine DelayedSuperWeapon(std::int32_t consumableId, float delay);
    engine::Routine CoolDown(float seconds);

    VehicleController& vehicle;
    engine::Coroutine cooldownRoutine;
};
