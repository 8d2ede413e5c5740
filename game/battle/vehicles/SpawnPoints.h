#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Script.h"

class VehicleController;

// The battle scene's places where vehicles appear, per team: the children of the node "0" (team 0) and,
// in team mode, of "1" (team 1), under an object whose name ends in "_T" (team mode) or "_D" (deathmatch).
// A point handed out rests for SPAWN_POINT_CD seconds, and a ship is not placed too close to another.
class SpawnPoints : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;

    static constexpr float SPAWN_POINT_CD = 2.0f;

    static SpawnPoints* Instance();

    // A free point of the team (any list drawn at random in deathmatch); when none is free, a warning
    // and the point the search started from. Null when the team has no points.
    engine::Transform* GetRandomPoint(int teamId);
    // The same, testing the ship's body box at each point: with `isOwnerJoin` the centres of the ships keep
    // their half-lengths plus 10 apart; otherwise the box widened by `boundsCorrect` must touch no ship.
    engine::Transform* GetRandomPointByBounds(int teamId, const engine::Bounds& bounds, bool isOwnerJoin);
    // The same test without a fallback: null, and nothing logged, when no point of the team has room now.
    engine::Transform* FindFreePointByBounds(int teamId, const engine::Bounds& bounds, bool isOwnerJoin);

    // Where a vehicle comes back: in this title a point whose widened box holds no ship in play, at its
    // corrected position and with its rotation. False when the team has no points.
    bool GetRandomPoint(const VehicleController& vehicle, int teamId, engine::Vector3& position,
                        engine::Quaternion& rotation);
    // Where a vehicle comes back after it left the map: the points of every team in turn from a cursor that
    // walks on, each tested without rest times (in this title by the widened box); after a round where
    // none passes, the point the round began with. False when the map has no points.
    bool GetRandomPointForced(const VehicleController& vehicle, int teamId, engine::Vector3& position,
                              engine::Quaternion& rotation);
    engine::Transform* GetForcedRespawnPoint();
    engine::Transform* GetForcedRespawnPointByBounds(const engine::Bounds& bounds);
    // The nearest free point of the team more than FRONT_DISTANCE ahead of the local player's vehicle
    // (any point when none is ahead); the farthest tried when none is free. Null without points.
    engine::Transform* GetNearestFrontPoint(int teamId);
    static constexpr float FRONT_DISTANCE = 100;
    // Free when no vehicle lies within its MinDistanceToVehicleWhenSpawn.
    static bool FastCheckPointAccessibility(const engine::Transform& point);
    // The vehicle layers without the local player's.
    static int OtherTanksMask();

    // Where a vehicle is put at the point (at its own place without one). A ground vehicle is not let down
    // onto the terrain by its bound colliders: those are its hull's, so its wheels would start in the ground.
    static engine::Vector3 GetCorrectPosition(const VehicleController& vehicle,
                                              const engine::Transform* point);

    // When another vehicle lies within SAFE_SPAWN_PROBE metres below the point raised by SAFE_SPAWN_RAISE,
    // raises the point by SAFE_SPAWN_RAISE, warns and answers true. The vehicle at the point is not another.
    static bool CorrectPointForSafeSpawn(engine::Transform& point);
    static constexpr float SAFE_SPAWN_RAISE = 4;
    static constexpr float SAFE_SPAWN_PROBE = 5;

    const std::vector<std::vector<engine::Ref<engine::Transform>>>& Points() const { return points; }

    void Awake() override;
    void OnDestroy() override;

private:
    void CollectPoints();
    bool IsResting(int teamId, int index) const;
    bool CheckPointAccessibility(int teamId, int index);
    bool CheckPointAccessibilityByBounds(int teamId, int index, const engine::Bounds& bounds,
                                         bool isOwnerJoin);
    static bool CheckPointByBounds(const engine::Transform& point, const engine::Bounds& bounds,
                                   bool isOwnerJoin, engine::Vector3 boundsCorrect);
    template <class Test, class Report>
    engine::Transform* Choose(int teamId, Test test, Report noneFree);
    template <class Test>
    engine::Transform* ChooseForced(Test test);
    bool Place(const VehicleController& vehicle, const engine::Transform* point, engine::Vector3& position,
               engine::Quaternion& rotation) const;
    // The team whose list a request reads: drawn at random in deathmatch over several lists.
    int ListOf(int teamId) const;

    std::vector<std::vector<engine::Ref<engine::Transform>>> points;
    std::vector<std::vector<float>> pointsLastUsingTime;
    bool didSpawnForTutorial = false;
    std::size_t currentDebugPointIndex = 0;
    engine::Vector3 boundsCorrect;
};
