#pragma once

#include <cstdint>

#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"

class VehicleController;

// Turns a vehicle's kill, death or score points into new totals in the room service's properties, and
// keeps the two team scores of a team battle from the score changes that arrive back. Its state is the
// client's and outlives the battle scene, so the hangar reads the finished battle's scores.
class ScoreCounter : public engine::Script {
public:
    struct State;

    static void DeathInto(VehicleController& vehicle, std::int32_t amount);
    static void KillInto(VehicleController& vehicle, std::int32_t amount);
    static void ScoreInto(VehicleController& attacker, std::int32_t amount);
    static void DeathFreeForAll(VehicleController& vehicle, std::int32_t amount);
    static void KillFreeForAll(VehicleController& vehicle, std::int32_t amount);
    static void ScoreFreeForAll(VehicleController& vehicle, std::int32_t amount);
    // A change that arrives before the local vehicle exists waits for it, since only the vehicle tells
    // which team is the own one.
    static void RecalcTeamScore(std::int32_t teamId, std::int32_t scoreDelta);

    static std::int32_t FriendTeamScore();
    static void SetFriendTeamScore(std::int32_t value);
    static std::int32_t EnemyTeamScore();
    static void SetEnemyTeamScore(std::int32_t value);

    // The local team won a team battle only with strictly more points; a draw is a defeat.
    static bool IsFriendTeamWinner() { return FriendTeamScore() > EnemyTeamScore(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
};
