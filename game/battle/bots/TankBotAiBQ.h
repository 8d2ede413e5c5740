#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/battle/base/MapZones.h"
#include "game/battle/bots/TankBotAI.h"
#include "game/data/VariablesCollectionEnums.h"

namespace engine {
class Transform;
}

// The brain of the animal title's bot, whose vehicle is steered from above by a world direction: its outputs
// are that direction's x and z. Paths start a little ahead of the vehicle, goals come from the map's typed
// zones unless the target wins the personality's draw, a revenge ends once enough damage was dealt, and a
// bot helps a teammate under fire. Tunables come from the bots' variables collections. A tutorial bot stays
// off paths, heading straight for its zone, until the tutorial's super-weapon lesson.
class TankBotAiBQ final : public TankBotAI {
public:
    // The lessons of the title's battle tutorial that change how its bots drive.
    static constexpr int LESSON_USE_SUPER_WEAPON = 11;
    static constexpr int LESSON_MOVE_TO_MAP_ZONE = 12;
    static constexpr float HELP_SQR_DISTANCE = 625;
    static constexpr float STUCK_BOX_HALF_SIZE = 1.2F;
    static constexpr float STUCK_PUSH = 3;
    static constexpr float FREE_DRIVE_POWER = 0.25F;
    static constexpr int BONUS_LOST_RADIUS = 10;
    static constexpr float REVENGE_REPLAN_SQR_DISTANCE = 50;
    static constexpr float REVENGE_REPLAN_DELAY = 2;
    static constexpr float TUTORIAL_STOP_DELAY = 0.1F;

    explicit TankBotAiBQ(VehicleController& vehicle);

    engine::Vector3 lastDirection;
    // The waypoints followed: where the vehicle stood when the path was made, then the path's corners.
    std::vector<engine::Vector3> path;
    // Dealt to the current target since it became the target.
    float damageByTarget = 0;
    float pathUpdatePeriod = 0;

    // A target dropped during a revenge ends it; no change notification is raised.
    void SetTarget(VehicleController* value) override;
    bool IsRevengeState() const { return CurrentState() == RevengeState(); }
    bool IsTutorBehaviour() const {
        return CurrentBehaviour() != nullptr && CurrentBehaviour() == TutorialBehaviour();
    }

    bool Init(BotBehaviours botBehaviour) override;
    void SetState(BotState* newState, bool saveCurrentState) override;
    // The outputs as the direction's x and z; with the check, a direction shorter than 1 changes nothing.
    void SetAxisControl(engine::Vector3 direction, bool checkMagnitude);
    // True when, without waypoints, it steered straight for the revenge target or towards the goal.
    bool MoveWithoutPath();
    void SetPositionToMoveByZone(MapZoneEnum zoneType);
    void TargetTakesDamage(int victimId, int attackerId, float damage);
    void TeammateTakesDamage(int victimId, int attackerId);
    void RevengeStateApply(int attackerId, bool runAway);

    VehicleController* GetClosestEnemyVehicle() override;
    VehicleController* FindWeakestEnemyVehicle() override;
    void GetDirectionsToTarget() override;
    engine::Routine GettingClosestBonus() override;
    engine::Routine FindingOneShotEnemyVehicle() override;
    engine::Routine FindingTarget() override;
    engine::Routine FindingPosition() override;
    engine::Routine CheckingIfStuck() override;
    void Move(bool forwards) override;
    void Move(float speed, float rotSpeed) override;
    engine::Routine NormalStateUpdating() override;
    engine::Routine RevengeStateUpdating() override;
    engine::Routine StopStateUpdating() override;
    engine::Routine StuckStateUpdating() override;
    engine::Routine PathUpdating() override;
    bool RotateToWaypoint() override { return false; }
    bool FindPath() override;
    void FindPositionToMove() override;

    // The title's battle tutorial runs and is in that lesson.
    static bool IsSuperWeaponLesson();
    static bool IsMoveToMapZoneLesson();

private:
    // A tutorial bot before the super-weapon lesson: no paths, straight for its goal.
    bool HoldsOffPaths() const { return IsTutorBehaviour() && !IsSuperWeaponLesson(); }
    void SetOutputs(float x, float z);
    // Humans by the personality's draw, else bots.
    bool DrawHumanTargets() const;
    MapZoneEnum ChooseZone(int draw) const;
    float PersonalityFloat(VariablesCollectionFloatEnum key, float defaultValue) const;
    bool PersonalityBool(VariablesCollectionBoolEnum key, bool defaultValue) const;
    static float SharedFloat(VariablesCollectionFloatEnum key, float fallback);
    static float SharedDraw(VariablesCollectionRangeEnum key, float fallback);
    static VehicleController* VehicleInBattle(int playerId);

    engine::Ref<engine::Transform> cachedTransform;
};
