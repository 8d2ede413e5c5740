#pragma once

#include <cstdint>

#include "game/data/OrderedMap.h"

// Remembers, per attacker, which victim each shot was first credited to: one salvo's later damage to another
// ship is a repeat, its further damage to the same ship is not. Entries are never removed.
class RepeatedShotFilter {
public:
    // True when the shot already counted for another victim first; records a shot seen for the first time.
    bool IsRepeat(std::int32_t attackerId, std::int32_t victimId, std::int32_t shotId) {
        auto& credited = lastShotId.try_emplace(attackerId).first->second;
        auto& own = credited.try_emplace(victimId, -1).first->second;
        for (const auto& [creditedVictim, creditedShot] : credited)
            if (creditedShot == shotId)
                return creditedVictim != victimId;
        own = shotId;
        return false;
    }

private:
    OrderedMap<std::int32_t, OrderedMap<std::int32_t, std::int32_t>> lastShotId;
};
