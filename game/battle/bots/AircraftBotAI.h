#pragma once

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/battle/bots/BotAI.h"

class AircraftController;

// The brain of a warplane bot. It plans no paths: it flies straight at a destination inside the map's
// warning box, or at an aim point behind its target, with a turn, a pitch and a throttle, and shoots when the
// target lies close ahead. Only the master's copy runs it; the aircraft's own physics step flies from the
// outputs.
class AircraftBotAI : public BotAI {
public:
    static constexpr float TURN_GAIN = 0.5F;
    static constexpr float UP_DOWN_GAIN = -0.5F;
    static constexpr float FULL_THROTTLE_DISTANCE = 1000;
    static constexpr int EPICENTER_RADIUS = 150;
    // Share of the warning box's half-size that deathmatch destinations keep to.
    static constexpr float DEATHMATCH_SHARE = 0.66F;
    static constexpr float AIM_POINT_DISTANCE = 300;

    explicit AircraftBotAI(VehicleController& vehicle);

    // 0..1.
    float botThrottleLevelInputAxis = 0;
    // Towards the target's aim point, as of the last step that had a target.
    engine::Vector3 dirToTargetNormalized;
    // The aim point's offset from the target, in the world; drawn for each new target.
    engine::Vector3 targetPositionOffset;

    float ThrottleLevelInputLevelInputAxis() const { return botThrottleLevelInputAxis; }
    // None when the bot's vehicle is not a warplane.
    AircraftController* ThisAircraft() const;
    bool TargetIsInFront() const;
    // The target's aim point, kept inside the warning box.
    engine::Vector3 TargetPosition() const;
    // A whole-numbered offset within `accuracy` of the box's half-size on each axis from its centre.
    engine::Vector3 FindRandomPointInsideCollider(const engine::Bounds& box, float accuracy);
    void FireLessonMove();

    engine::Routine CheckingIfStuck() override;
    engine::Routine Shooting() override;
    engine::Routine FindingPosition() override;
    void OnStateChange() override {}
    // Whole-numbered offsets on the three axes, kept inside the warning box.
    engine::Vector3 FindRandomPointNearPosition(engine::Vector3 position, int radius) override;
    void Move(bool forwards) override;
    void Move(float /*speed*/, float /*rotSpeed*/) override {}
    engine::Routine NormalStateUpdating() override;
    engine::Routine OneShotStateUpdating() override;
    engine::Routine RevengeStateUpdating() override;
    engine::Routine StopStateUpdating() override;
    engine::Routine StuckStateUpdating() override;
    engine::Routine TakingBonusStateUpdating() override;
    engine::Routine PathUpdating() override;
    bool RotateToWaypoint() override { return false; }
    engine::Routine Fire() override;
    bool FindPath() override { return true; }
    // The common check, then a guided missile once the aircraft's lock asks for it.
    void CheckIfFireNeed() override;
    void OnTargetChanged(VehicleController* newTarget) override;
    void FindPositionToMove() override;

private:

    engine::Ref<AircraftController> thisAircraft;
};

// The brain of a space-ship bot: the warplane's, except that it fires on every frame in which its aim point
// lies just ahead, and never in the battle tutorial.
class SpaceshipBotAI : public AircraftBotAI {
public:
    static constexpr float MAX_FIRE_ANGLE = 4;

    using AircraftBotAI::AircraftBotAI;

    engine::Routine Shooting() override;
};
