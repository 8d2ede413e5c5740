#include "players/ConsumableRules.h"

#include <algorithm>

#include "game/data/ConsumableInfo.h"

namespace deepreign {

namespace {

constexpr float HALF = 0.5F;
// A mine is laid for a chaser this close behind, within which a lead begun further off brings it while the
// ship turns: from further off a small turn of its helm takes it past.
constexpr float MINE_CHASER_RANGE = 360;
// The share of the mine's trigger that the stern may lie off the chaser's course: the rest is left to the
// chaser's helm on its way to the mine.
constexpr float COURSE_TRIGGER_SHARE = 0.5F;
// A ship closes to this share of its super weapon's reach, so that the weapon bears while it holds the
// enemy abeam.
constexpr float DUEL_REACH_SHARE = 0.9F;
constexpr const char* TORPEDO_PREFAB_NAME = "Torpedo";

bool Within(const std::optional<float>& distance, float reach) {
    return distance && *distance <= reach;
}

std::optional<ConsumableAim> ByKind(const ConsumableInfo& info, const ConsumableSight& sight, float reach) {
    auto aimed = [&]() -> std::optional<ConsumableAim> {
        return Within(sight.aimedDistance, reach) ? std::optional(ConsumableAim::Aimed) : std::nullopt;
    };
    auto self = [](bool when) { return when ? std::optional(ConsumableAim::Self) : std::nullopt; };
    if (info.isSuperWeapon || info.prefabName == TORPEDO_PREFAB_NAME)
        return aimed();
    if (info.IsHealthKit())
        return self(sight.health < HALF);
    switch (info.Type()) {
        case ConsumableType::Extinguisher:
            return self(sight.burning);
        case ConsumableType::Attack:
        case ConsumableType::Reload:
        case ConsumableType::Speed:
            return self(Within(sight.enemyDistance, sight.gunRange));
        case ConsumableType::Shield:
            return self(sight.justHit && !sight.leadToCome);
        case ConsumableType::Landmine:
            return (Within(sight.chaserMiss, info.activationRadius * COURSE_TRIGGER_SHARE) ||
                    sight.enemyAsternAfterLead) &&
                           Within(sight.enemyDistance, MINE_CHASER_RANGE)
                       ? std::optional(ConsumableAim::Nearest)
                       : std::nullopt;
        case ConsumableType::Drone:
            return !sight.droneLaunched && Within(sight.enemyDistance, reach)
                       ? std::optional(ConsumableAim::Nearest)
                       : std::nullopt;
        case ConsumableType::Rocket:
            return aimed();
        default:
            return std::nullopt;
    }
}

}  // namespace

float DuelRange(const ConsumableInfo* superWeapon, float gunDuelRange) {
    if (superWeapon == nullptr || superWeapon->range <= 0)
        return gunDuelRange;
    return std::min(gunDuelRange, superWeapon->range * DUEL_REACH_SHARE);
}

float ReachOf(const ConsumableInfo& info, float gunRange) {
    return info.range > 0 ? info.range : gunRange;
}

std::optional<ConsumableAim> WhenToUse(const ConsumableInfo& info, const ConsumableSight& sight) {
    // The slot serves only on the kind of ship under the gunsight that its target type names, and the
    // player aims only at enemies.
    if (info.targetType == ConsumableTargetType::Friend)
        return std::nullopt;
    const bool needsAim = info.isSuperWeapon || info.targetType == ConsumableTargetType::Enemy;
    if (needsAim && !sight.aimedDistance)
        return std::nullopt;
    return ByKind(info, sight, ReachOf(info, sight.gunRange));
}

}  // namespace deepreign
