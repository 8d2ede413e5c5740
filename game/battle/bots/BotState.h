#pragma once

#include <array>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "game/battle/bots/BotAI.h"

class VehicleController;

// One of a bot brain's six states. Its entry decides which of the brain's nine routines run and starts the
// state's driving routine; the brain keeps one object per state for its whole life.
class BotState {
public:
    // Resumed (true) or paused, in the order of BotAI::RoutineSlot.
    using RoutinePattern = std::array<bool, BotAI::ROUTINE_COUNT>;

    explicit BotState(BotAI& botAI);
    virtual ~BotState() = default;
    BotState(const BotState&) = delete;
    BotState& operator=(const BotState&) = delete;

    virtual void OnStart();

protected:
    void ApplyPattern(const RoutinePattern& pattern);

    BotAI& botAI;
    engine::Ref<VehicleController> thisVehicle;
};

class NormalState final : public BotState {
public:
    using BotState::BotState;
    void OnStart() override;
};

class RevengeState final : public BotState {
public:
    using BotState::BotState;
    void OnStart() override;
};

class TakingBonusState final : public BotState {
public:
    using BotState::BotState;
    void OnStart() override;
};

class StopState final : public BotState {
public:
    using BotState::BotState;
    void OnStart() override;
};

class StuckState final : public BotState {
public:
    using BotState::BotState;
    void OnStart() override;
};

class OneShotKillState final : public BotState {
public:
    using BotState::BotState;
    void OnStart() override;
};
