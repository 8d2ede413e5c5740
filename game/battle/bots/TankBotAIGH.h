#pragma once

#include "engine/base/Object.h"
#include "engine/physics/fwd.h"
#include "game/battle/bots/TankBotAI.h"

class BotSettingsGH;

// The brain of the wheeled title's bot: the tank brain's goals and paths, steered by throttle levels that
// depend on where the corner lies and how steep the way is; a corner close beside the car is pushed ahead
// once, since the car cannot turn on it; and a bump ahead or behind starts a short detour away from it.
// Its vehicle advances its own guns; the brain only decides to fire and when the bot's time is up.
class TankBotAIGH : public TankBotAI {
public:
    static constexpr float OBSTACLE_RAY_LIFT = 1.5F;
    static constexpr float OBSTACLE_RAY_LENGTH = 4;
    // A corner within this box of the car's own space is pushed ahead.
    static constexpr float CORRECTION_SIDE = 7;
    static constexpr float CORRECTION_BEHIND = -4;
    static constexpr float CORRECTION_AHEAD = 3;
    static constexpr float CORRECTION_SHIFT = 10;
    // Degrees of the contact from the car's right: within 20 of straight ahead or behind.
    static constexpr float REVERSE_MIN_ANGLE = 70;
    static constexpr float REVERSE_MAX_ANGLE = 110;
    static constexpr float REVERSE_AXIS = 0.75F;
    static constexpr float DETOUR_SIDE = 5;
    static constexpr float DETOUR_LENGTH = 10;

    explicit TankBotAIGH(VehicleController& vehicle);

    // A detour is being driven: the steps along the path leave the outputs alone.
    bool isReverseMoved = false;
    // The current corner has already been pushed ahead.
    bool isWaypointCorrection = false;

    // False, with an error, unless the loaded tunables are the wheeled title's.
    bool Init(BotBehaviours botBehaviour) override;
    void MyBotUpdate() override;
    void Move(bool forwards) override;
    bool IsWaypointReached() const;
    void WaypointCorrection();
    // Starts a detour from a bump within 20 degrees of straight ahead or behind while a path is followed;
    // true when it did.
    bool ReverseApply(const engine::Collision& collision);

private:
    engine::Ref<BotSettingsGH> botSettings;
};
