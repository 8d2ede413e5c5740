#pragma once

#include "game/battle/bots/TankBotAI.h"

// The tank brain of a client that does not run the bot: it neither plans, drives nor fires, so its outputs
// keep their first values while the copy replays the master's state. A client that becomes master replaces
// it with a full brain.
class DummyTankBotAI final : public TankBotAI {
public:
    using TankBotAI::TankBotAI;

    engine::Vector3 FindRandomPointNearPosition(engine::Vector3 position, int radius) override;
    void Move(bool forwards) override;
    void Move(float speed, float rotSpeed) override;
    void OnStateChange() override;
    bool RotateToWaypoint() override;
    engine::Routine Fire() override;
    engine::Routine PathUpdating() override;
};
