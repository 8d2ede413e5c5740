/*
 * Switches a bot brain between its states by resuming or pausing its routines. Each entry first
 * tells the brain of the change, then applies a fixed pattern over the routine slots, and last
 * replaces the brain's updating routine with the state's own. Taking a bonus can fail on entry and
 * falls back to the normal state.
 */
#include "game/battle/bots/BotState.h"

#include <cstddef>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/rules/BonusItem.h"
#include "game/core/tasks/CoroutineController.h"
#include "game/data/GameData.h"

namespace {

// R resumes a routine and P pauses it; the short names keep each pattern on one row.
constexpr bool R = true;
constexpr bool P = false;

// Bonus, closest vehicle, one-shot, stuck, target, position, path, aiming, shooting.
constexpr BotState::RoutinePattern NORMAL{R, R, R, R, R, R, R, R, R};
constexpr BotState::RoutinePattern REVENGE{P, P, P, R, P, R, R, R, R};
// The top-down animal title's revenge holds the goal and the path too.
constexpr BotState::RoutinePattern REVENGE_ANIMAL{P, P, P, R, P, P, P, R, R};
// Only the position routine is paused, so the goal set on entry stays at the bonus.
constexpr BotState::RoutinePattern TAKING_BONUS{R, R, R, R, R, P, R, R, R};
constexpr BotState::RoutinePattern STOP{P, P, R, P, R, P, P, R, R};
constexpr BotState::RoutinePattern STUCK{P, R, R, R, R, P, P, R, R};
constexpr BotState::RoutinePattern ONE_SHOT_KILL{P, P, P, R, P, R, R, R, R};

}  // namespace

BotState::BotState(BotAI& botAI) : botAI(botAI), thisVehicle(botAI.ThisVehicle()) {}

void BotState::OnStart() {
    botAI.OnStateChange();
}

void BotState::ApplyPattern(const RoutinePattern& pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The index is cast to a slot, so the patterns must keep the order of RoutineSlot. A slot
        // without a controller is skipped.
        CoroutineController* controller = botAI.Controller(static_cast<BotAI::RoutineSlot>(i));
        if (controller == nullptr)
            continue;
        // A routine that ended stays ended.
        if (controller->state() == CoroutineState::Finished)
            continue;
        if (pattern[i])
            controller->Resume();
        else
            controller->Pause();
    }
}

void NormalState::OnStart() {
    BotState::OnStart();
    ApplyPattern(NORMAL);
    botAI.ResetUpdatingCoroutine(botAI.NormalStateUpdating());
}

void RevengeState::OnStart() {
    BotState::OnStart();
    ApplyPattern(GameData::IsGame(Game::BeastQuarrels) ? REVENGE_ANIMAL : REVENGE);
    botAI.ResetUpdatingCoroutine(botAI.RevengeStateUpdating());
}

void TakingBonusState::OnStart() {
    BotState::OnStart();
    BonusItem::BonusItem* bonus = botAI.ClosestBonus();
    // The bonus may be gone by now. The return matters, because the normal state's entry must not
    // be followed by this state's pattern and routine.
    if (bonus == nullptr) {
        botAI.SetState(botAI.NormalState(), false);
        return;
    }
    botAI.positionToMove = bonus->transform()->position();
    ApplyPattern(TAKING_BONUS);
    botAI.ResetUpdatingCoroutine(botAI.TakingBonusStateUpdating());
}

void StopState::OnStart() {
    BotState::OnStart();
    ApplyPattern(STOP);
    botAI.ResetUpdatingCoroutine(botAI.StopStateUpdating());
}

void StuckState::OnStart() {
    BotState::OnStart();
    ApplyPattern(STUCK);
    botAI.ResetUpdatingCoroutine(botAI.StuckStateUpdating());
}

void OneShotKillState::OnStart() {
    BotState::OnStart();
    ApplyPattern(ONE_SHOT_KILL);
    botAI.ResetUpdatingCoroutine(botAI.OneShotStateUpdating());
}
