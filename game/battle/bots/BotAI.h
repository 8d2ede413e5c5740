#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMesh.h"
#include "engine/routine/Routine.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/vehicles/VehicleBrain.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"

class BotBehaviour;
class BotSettings;
class BotState;
class CoroutineController;
namespace BonusItem {
class BonusItem;
}

// The brain of one bot vehicle: what it is after, nine pausable routines that refresh it and shoot, six
// states with a stack for the temporary ones, and the current personality. Only the master runs it; on the
// other clients it replays the received state. Movement, paths and being stuck belong to the kind brains.
class BotAI : public VehicleBrain {
public:
    // The nine pausable routines, in the order a state entry sets them.
    enum class RoutineSlot {
        GettingClosestBonus,
        GettingClosestVehicle,
        FindingOneShotEnemy,
        CheckingIfStuck,
        FindingTarget,
        FindingPosition,
        PathUpdating,
        Aiming,
        Shooting,
    };
    static constexpr std::size_t ROUTINE_COUNT = 9;
    static constexpr float START_DELAY = 1;
    static constexpr int DIRECTIONS_RADIUS = 10;

    // Removes a bot from the battle; generationDelay delays the making of the next bot. Until the bot
    // population answers it, the bot stays and a warning says so.
    static inline core::Hook<void(VehicleController& bot, bool generationDelay)> removeBot{
        "BotAI::removeBot"};

    explicit BotAI(VehicleController& vehicle);
    virtual ~BotAI();
    BotAI(const BotAI&) = delete;
    BotAI& operator=(const BotAI&) = delete;

    engine::Event<VehicleController*> TargetChanged;
    // Pick-ups the bot failed to reach; the bonus search skips them.
    std::vector<engine::Ref<BonusItem::BonusItem>> inaccessibleBonuses;
    float stuckTime = 0;
    float botXAxisControl = 0;
    float botYAxisControl = 0;
    float botXAxisAltControl = 0;
    float botYAxisAltControl = 0;
    bool botFireButtonPressed = false;
    float botTurretAxisControl = 0;
    std::vector<BotState*> botStateStack;
    engine::Vector3 positionToMove;

    // False, with an error, without the bot tunables: such a brain never starts.
    virtual bool Init(BotBehaviours botBehaviour);
    bool Initialized() const { return currentBehaviour != nullptr; }

    VehicleController* Target() const { return target.get(); }
    virtual void SetTarget(VehicleController* value);
    virtual bool BotTargetAimed() const;
    VehicleController* ThisVehicle() const { return thisVehicle.get(); }
    VehicleController* ClosestEnemyVehicle() const { return closestEnemyVehicle.get(); }
    BonusItem::BonusItem* ClosestBonus() const;
    void SetClosestBonus(BonusItem::BonusItem* bonus);
    float StopSqrDistanceToOtherVehicles() const { return stopSqrDistanceToOtherVehicles; }

    // Read from the vehicle.
    const TankData* VehicleData() const;
    float WeaponReloadingProgress() const;
    const VehicleController::AimPointInfo* AimPoint() const;

    // Outputs for the bot controllers.
    float XAxisControl() const { return botXAxisControl; }
    float YAxisControl() const { return botYAxisControl; }
    float XAxisAltControl() const { return botXAxisAltControl; }
    float YAxisAltControl() const { return botYAxisAltControl; }
    bool FireButtonPressed() const { return botFireButtonPressed; }
    float TurretAxisControl() const { return botTurretAxisControl; }
    void SetTurretAxisControl(float value) { botTurretAxisControl = value; }
    void SetSpeed(float value) { botYAxisControl = value; }
    void SetRotation(float value) { botXAxisControl = value; }

    BotState* CurrentState() const { return currentState; }
    BotState* NormalState() const { return states[0].get(); }
    BotState* StuckState() const { return states[1].get(); }
    BotState* StopState() const { return states[2].get(); }
    BotState* TakingBonusState() const { return states[3].get(); }
    BotState* RevengeState() const { return states[4].get(); }
    BotState* OneShotKillState() const { return states[5].get(); }
    BotBehaviour* CurrentBehaviour() const { return currentBehaviour; }
    BotBehaviour* TargetBehaviour() const { return behaviours[0].get(); }
    BotBehaviour* FighterBehaviour() const { return behaviours[1].get(); }
    BotBehaviour* AgressorBehaviour() const { return behaviours[2].get(); }
    BotBehaviour* TutorialBehaviour() const { return behaviours[3].get(); }
    void SetBotBehaviour(BotBehaviour* behaviour) { currentBehaviour = behaviour; }
    CoroutineController* Controller(RoutineSlot slot) const;
    int CurrentWaypoint() const { return currentWaypoint; }
    void SetCurrentWaypoint(int value) { currentWaypoint = value; }
    engine::Vector3 CurrentWaypointPos() const { return currentWaypointPos; }
    void SetCurrentWaypointPos(engine::Vector3 value) { currentWaypointPos = value; }

    // The bot start on the owner: handlers subscribed, the first state entry a second later and the nine
    // routines started; a second start replaces what the first started.
    void StartBot() override;
    void StartBotAICoroutines();
    // Ends the nine routines, the state routine and the delayed start.
    void StopBotAICoroutines();
    // This client no longer runs the bot: handlers removed and routines ended, so a copy that only follows
    // the stream neither aims nor fires for it.
    void StopBot() override;
    // Told to the current personality.
    void OnCritHit(VehicleController& attacker) override;
    ::BotAI& Bot() override { return *this; }
    engine::Routine DelayAndStartBot();
    void SubscribeEvents();
    // Removes the four event handlers.
    void OnBotDestroy();

    virtual void SetState(BotState* newState, bool saveCurrentState);
    // Stops the running state routine and starts the given one on the vehicle.
    void ResetUpdatingCoroutine(engine::Routine routine);
    bool UpdatingRoutineRunning() const { return updatingRoutine.IsRunning(); }

    virtual VehicleController* GetClosestEnemyVehicle();
    virtual VehicleController* FindWeakestEnemyVehicle();
    // True when the vehicle must be skipped as a target.
    virtual bool CheckIfHumanTargetPreference(const VehicleController* vehicle) const;
    virtual BonusItem::BonusItem* GetClosestBonus();
    // The target must be set.
    virtual void GetDirectionsToTarget();
    void TakeBonus(BonusItem::BonusType bonusType, int amount);

    virtual void MyBotUpdate();
    void OthersBotUpdate();
    virtual void CheckIfFireNeed();
    // True while the bot may stay; the master explodes and removes a bot past its time, once.
    bool CheckBotLifetime();

    void OnBotBehaviourVehicleKilled(EventInfo_III& info);
    void OnBotBehaviourTakesDamage(EventInfo_U& info);
    void OnBotBehaviourVehicleLeft(EventInfo_I& info);
    void OnBotBehaviourBonusDestroyed(EventInfo_II& info);
    // The damage bookkeeping of the kinds whose vehicles do not announce their own kills.
    void OnBotTakesDamage(EventInfo_U& info);

    // The routines every kind shares.
    engine::Routine Aiming();
    engine::Routine GettingClosestVehicle();
    virtual engine::Routine GettingClosestBonus();
    virtual engine::Routine FindingOneShotEnemyVehicle();
    virtual engine::Routine FindingTarget();
    virtual engine::Routine Shooting();

    // What the kind brains fill in.
    virtual engine::Routine CheckingIfStuck() = 0;
    virtual engine::Routine FindingPosition() = 0;
    virtual void OnStateChange() = 0;
    virtual engine::Vector3 FindRandomPointNearPosition(engine::Vector3 position, int radius) = 0;
    virtual void Move(bool forwards) = 0;
    virtual void Move(float speed, float rotSpeed) = 0;
    virtual engine::Routine NormalStateUpdating() = 0;
    virtual engine::Routine OneShotStateUpdating() = 0;
    virtual engine::Routine RevengeStateUpdating() = 0;
    virtual engine::Routine StopStateUpdating() = 0;
    virtual engine::Routine StuckStateUpdating() = 0;
    virtual engine::Routine TakingBonusStateUpdating() = 0;
    virtual engine::Routine PathUpdating() = 0;
    virtual bool RotateToWaypoint() = 0;
    virtual engine::Routine Fire() = 0;
    virtual bool FindPath() = 0;
    virtual void OnTargetChanged(VehicleController* /*newTarget*/) {}
    virtual void FindPositionToMove() = 0;

protected:
    // Frames the own obstacle stays off before and after a replanning query.
    static constexpr int OBSTACLE_OFF_FRAMES = 2;
    // The path-keeping routine of the kinds that follow the navigation mesh: a bot crowded by others or
    // without a path looks for one, its own cut in the mesh lifted meanwhile (it would hold its start).
    engine::Routine KeepingAPath(const engine::NavMeshPath& path, float crowdRadius);
    // The stuck check those kinds share: a bot that has neither moved nor turned enough in `stuckTime`
    // seconds is stuck.
    engine::Routine WatchingForStuck();
    // The state bodies of the kinds whose frame is one forward move: moving on while the vehicle is there,
    // and a revenge that chases for its drawn time, then forgets its target.
    engine::Routine MovingForward();
    engine::Routine RevengingForward();
    // The target without the change notification.
    void StoreTarget(VehicleController* value) { target = value; }
    void SetStopSqrDistanceToOtherVehicles(float value) { stopSqrDistanceToOtherVehicles = value; }
    // Makes the state current and runs its entry.
    void EnterState(BotState* state);
    // Skipped by every target search: missing, itself, a friend, a bro of the current personality.
    bool IsExcludedCandidate(const VehicleController* vehicle) const;
    // A whole number of tenths from 5.0 to 9.9 s.
    static float LongSearchDelay();
    // The loaded tunables; a brain without them is a fault of the battle's start.
    static const BotSettings& Settings();
    static float Sign(float value) { return value >= 0 ? 1.0F : -1.0F; }
    static bool Finite(engine::Vector3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    // A random whole number from `from` to `to` - 1, from the battle's numbers.
    static float Draw(int from, int to);

private:
    void OnTargetChangedHandler(VehicleController* newTarget) { OnTargetChanged(newTarget); }

    engine::Ref<VehicleController> thisVehicle;
    engine::Ref<VehicleController> target;
    engine::Ref<VehicleController> closestEnemyVehicle;
    engine::Ref<BonusItem::BonusItem> closestBonus;
    float stopSqrDistanceToOtherVehicles = 0;
    int currentWaypoint = 0;
    engine::Vector3 currentWaypointPos;
    // Normal, Stuck, Stop, TakingBonus, Revenge, OneShotKill.
    std::array<std::unique_ptr<BotState>, 6> states;
    BotState* currentState = nullptr;
    // Target, Fighter, Agressor, Tutorial.
    std::array<std::unique_ptr<BotBehaviour>, 4> behaviours;
    BotBehaviour* currentBehaviour = nullptr;
    std::array<std::shared_ptr<CoroutineController>, ROUTINE_COUNT> controllers;
    std::array<engine::Coroutine, ROUTINE_COUNT> routineHandles;
    engine::Coroutine updatingRoutine;
    engine::Coroutine delayedStart;
    bool subscribed = false;
    bool lifetimeEnded = false;
};
