#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Vector.h"
#include "engine/object/Script.h"

class EventInfo_II;
class EventInfo_III;
class EventInfo_U;

namespace deepreign {

// The player's own tally of a battle, read from the bus's announcements alone, so that it counts whatever
// sends them: salvos fired, hits and damage dealt, damage taken, kills and deaths, and the distance the own
// ship sailed.
class BattleCounts : public engine::Script {
public:
    // The player whose tally this is; the own ship's player once it is in the battle, none before.
    std::optional<int> playerId;

    double sailed = 0;
    int64_t salvos = 0;
    int64_t hits = 0;
    int64_t damageDealt = 0;
    int64_t damageTaken = 0;
    int64_t kills = 0;
    // Of them, the bots the player sank.
    int64_t botKills = 0;
    int64_t deaths = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnBurstFire(EventInfo_II& info);
    void OnDamageApplied(EventInfo_U& info);
    void OnKilled(EventInfo_III& info);

    // Where the own ship was last frame; none while it is out of play, so a respawn's jump is not sailed.
    std::optional<engine::Vector3> lastPosition_;
};

}  // namespace deepreign
