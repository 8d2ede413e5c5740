#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMesh.h"
#include "engine/routine/Routine.h"
#include "game/battle/bots/BotAI.h"

class HelicopterController;

// The brain of a helicopter bot: paths on the flight surface's navigation mesh over its two areas, each
// corner turned into a turn, a forward push and a climb towards the corner's height. It fires by itself
// whenever the helicopter's gun can capture its target, and launches a guided missile when the helicopter
// asks for one. Only the master's copy runs it; the helicopter's own physics step flies from the outputs.
class HelicopterBotAI : public BotAI {
public:
    static constexpr const char* WALKABLE_AREA = "Walkable";
    static constexpr const char* LOW_PRIORITY_AREA = "LowPriorityZone";
    static constexpr int SEARCH_RADIUS = 200;
    static constexpr int SAMPLE_ATTEMPTS = 10;
    static constexpr float SAMPLE_DISTANCE = 850;
    // Another vehicle this close makes the path worth planning again.
    static constexpr float CROWD_RADIUS = 25;
    static constexpr float TURN_GAIN = 2;
    static constexpr float CLIMB_GAIN = 0.1F;
    static constexpr float FACING_TOLERANCE = 0.1F;
    static constexpr float AIM_POINT_DISTANCE = 250;

    explicit HelicopterBotAI(VehicleController& vehicle);

    engine::NavMeshPath Path;
    int pathFindingMask = 0;
    int priorityMask = 0;
    // The aim point's offset from the target in the target's own frame; drawn for each new target.
    engine::Vector3 targetPositionCorrection;

    // None when the bot's vehicle is not a helicopter.
    HelicopterController* ThisHelicopter() const;
    // The helicopter's gun can capture the target.
    bool TargetIsInFront() const;
    engine::Vector3 TargetPosition() const;
    // The drive, the strafe and the climb at rest; the turn stays.
    void BrakeAllAxis();

    // A Target bot must also not have its aimed vehicle ruled out by its preference.
    bool BotTargetAimed() const override;
    engine::Routine CheckingIfStuck() override;
    // In deathmatch a bot that prefers humans rules out bots, one that does not rules out humans.
    bool CheckIfHumanTargetPreference(const VehicleController* vehicle) const override;
    engine::Routine Shooting() override;
    engine::Routine FindingPosition() override;
    // The fire button is kept across state changes.
    void OnStateChange() override {}
    engine::Vector3 FindRandomPointNearPosition(engine::Vector3 position, int radius) override;
    void Move(bool forwards) override;
    void Move(float speed, float rotSpeed) override;
    engine::Routine NormalStateUpdating() override;
    engine::Routine OneShotStateUpdating() override;
    engine::Routine RevengeStateUpdating() override;
    engine::Routine StopStateUpdating() override;
    engine::Routine StuckStateUpdating() override;
    engine::Routine TakingBonusStateUpdating() override;
    engine::Routine PathUpdating() override;
    bool RotateToWaypoint() override;
    engine::Routine Fire() override;
    bool FindPath() override;
    // Reload and fire only while the helicopter is in play and not crashing; the lifetime check always.
    void MyBotUpdate() override;
    // The common check, then a guided missile when the helicopter asks for one.
    void CheckIfFireNeed() override;
    void OnTargetChanged(VehicleController* newTarget) override;
    void FindPositionToMove() override;

private:
    bool Crashing() const;

    engine::Ref<HelicopterController> thisHelicopter;
};
