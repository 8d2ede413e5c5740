#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMesh.h"
#include "engine/routine/Routine.h"
#include "game/battle/bots/BotAI.h"

// The brain of a tracked ground bot: goals and paths on the ground's navigation mesh, each path corner turned
// into a turn axis and a throttle, other vehicles beside or ahead cancelling the turn or the throttle, and a
// timed check that backs a stuck bot out and turns it back to its corner. Only the master's copy runs it;
// the tank's own physics step drives from the outputs.
class TankBotAI : public BotAI {
public:
    static constexpr const char* WALKABLE_AREA = "Walkable";
    static constexpr int TARGET_RADIUS = 25;
    static constexpr int EPICENTER_RADIUS = 30;
    static constexpr int DEATHMATCH_RADIUS = 40;
    static constexpr int UNREACHABLE_BONUS_RADIUS = 30;
    static constexpr int NO_DESTINATION_RADIUS = 25;
    static constexpr int SAMPLE_ATTEMPTS = 10;
    static constexpr float SAMPLE_DISTANCE = 60;
    // Another vehicle this close makes the path worth planning again.
    static constexpr float CROWD_RADIUS = 10;
    static constexpr float FACING_TOLERANCE = 0.1F;
    static constexpr int FIRE_HOLD_FRAMES = 2;

    explicit TankBotAI(VehicleController& vehicle);

    int walkableMask = 0;
    engine::NavMeshPath Path;

    engine::Routine CheckingIfStuck() override;
    engine::Routine FindingPosition() override;
    void OnStateChange() override;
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
    void MyBotUpdate() override;
    void FindPositionToMove() override;

protected:
    // The body mesh's box in its own space and the point half its length ahead of its centre, in the world.
    struct Front {
        engine::Vector3 point;
        engine::Vector3 extents;
    };
    Front FrontOfBody() const;
    // One turn of the turret towards the target, as the bot's vehicle turns it.
    void TurretStep();

private:
    // Every frame: a step along the path forwards and the turret step.
    engine::Routine Driving();
};
