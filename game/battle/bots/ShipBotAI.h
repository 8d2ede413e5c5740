#pragma once

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/fwd.h"
#include "engine/routine/Routine.h"
#include "game/battle/bots/BotAI.h"

namespace engine {
class Transform;
}
class ShipController;

// The brain of a bot ship: goals on the water of the map's navigation mesh, paths turned into helm and
// throttle, the six state routines, a short firing pulse, and collisions in place of a timed stuck check.
// Every client holds one; only the master's runs its routines.
class ShipBotAI final : public BotAI {
public:
    static constexpr const char* WALKABLE_AREA = "Walkable";
    static constexpr float SAMPLE_DISTANCE = 3000;
    static constexpr int SAMPLE_ATTEMPTS = 10;
    static constexpr int TARGET_RADIUS = 1000;
    static constexpr int DEATHMATCH_RADIUS = 2000;
    static constexpr float STOP_THROTTLE = -0.2F;
    // Contacts this far ahead of the ship's position (in its own frame) count as in front.
    static constexpr float BOW_CONTACT_MARGIN = 10;

    explicit ShipBotAI(VehicleController& vehicle);

    int walkableMask = 0;
    engine::NavMeshPath Path;

    // The ship keeps no stack: the asked state is entered, whatever the flag.
    void SetState(BotState* newState, bool saveCurrentState) override;
    bool FindPath() override;
    void FindPositionToMove() override;
    engine::Vector3 FindRandomPointNearPosition(engine::Vector3 position, int radius) override;
    void Move(bool forwards) override;
    void Move(float speed, float rotSpeed) override;
    bool RotateToWaypoint() override;
    void MyBotUpdate() override;
    void OnStateChange() override;
    // The bot ship's every collision.
    void OnCollision(const engine::Collision& collision);

    engine::Routine CheckingIfStuck() override;
    engine::Routine FindingPosition() override;
    engine::Routine PathUpdating() override;
    engine::Routine Fire() override;
    engine::Routine NormalStateUpdating() override;
    engine::Routine OneShotStateUpdating() override;
    engine::Routine RevengeStateUpdating() override;
    engine::Routine StopStateUpdating() override;
    engine::Routine StuckStateUpdating() override;
    engine::Routine TakingBonusStateUpdating() override;

private:
    ShipController* Ship() const;
    // The body bounds, in the ship's own frame.
    engine::Bounds Body() const;
    engine::Vector3 Bow() const;
    // Every frame: a step along the path forwards and the turret towards the target.
    engine::Routine Sailing();
    void TurretStep();

    engine::Ref<engine::Transform> thisVehicleTransform;
};
